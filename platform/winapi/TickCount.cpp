#include "platform/winapi/WinApi.h"

#include <ctime>

DWORD GetTickCount() {
    // The boot clock goes on while the system sleeps, as the system's tick
    // count does; the monotonic one would stand still.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const std::uint64_t milliseconds =
        static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<DWORD>(milliseconds);
}
