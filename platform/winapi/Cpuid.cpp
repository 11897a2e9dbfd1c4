#include "platform/winapi/WinApi.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace plv::winapi {

bool identifyProcessor(DWORD leaf, DWORD subLeaf, DWORD registers[4]) {
    registers[0] = registers[1] = registers[2] = registers[3] = 0;
#if defined(__i386__) || defined(__x86_64__)
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    // Refuses leaves above the highest one of their range: the processor would
    // answer those with the data of another leaf.
    if (!__get_cpuid_count(leaf, subLeaf, &eax, &ebx, &ecx, &edx)) return false;
    registers[0] = eax;
    registers[1] = ebx;
    registers[2] = ecx;
    registers[3] = edx;
    return true;
#else
    (void)leaf;
    (void)subLeaf;
    return false;
#endif
}

}  // namespace plv::winapi

void GetNativeSystemInfo(SYSTEM_INFO* info) {
    GetSystemInfo(info);
}
