#include "platform/winapi/WinApi.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/winapi/Utf16.h"

namespace {

// A debugger that traces the process shows up in its status as a non-zero
// tracer id.
bool debuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0) return std::strtoul(line.c_str() + 10, nullptr, 10) != 0;
    return false;
}

}  // namespace

void OutputDebugStringW(LPCWSTR text) {
    if (!text || !debuggerAttached()) return;
    const std::string line = plv::winapi::utf8Of(std::u16string_view(text));
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}
