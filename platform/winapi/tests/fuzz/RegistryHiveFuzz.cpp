// Arbitrary bytes as a hive file. Whatever loads must print as a file that
// loads again without loss, and prints the same the second time.
#include <string>
#include <string_view>

#include "platform/winapi/RegistryHive.h"
#include "testsupport/FuzzTarget.h"

PLV_FUZZ_TARGET(RegistryHive) {
    using plv::winapi::RegistryKey;
    RegistryKey first(u"", 0);
    plv::winapi::parseRegistryHive(std::string_view(reinterpret_cast<const char*>(data), size), first);
    std::string printed = plv::winapi::printRegistryHive(first, "fuzz");

    RegistryKey second(u"", 0);
    if (!plv::winapi::parseRegistryHive(printed, second)) __builtin_trap();
    if (plv::winapi::printRegistryHive(second, "fuzz") != printed) __builtin_trap();
}
