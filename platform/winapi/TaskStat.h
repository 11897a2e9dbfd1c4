#pragma once

// What /proc tells about a thread of this process, in Windows time units.

#include "platform/winapi/WinApi.h"

#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace plv::winapi {

struct TaskStat {
    std::uint64_t startTicks = 0;  // clock ticks after boot; tells apart threads that reuse an id
    std::uint64_t creation = 0;    // 100 ns units since 1601-01-01
    std::uint64_t user = 0;        // 100 ns units
    std::uint64_t kernel = 0;      // 100 ns units
};

// Null when the id is not a live thread of this process.
std::optional<TaskStat> readTaskStat(pid_t tid);

// The wall-clock time now, in 100 ns units since 1601-01-01.
std::uint64_t fileTimeNow();

inline FILETIME toFileTime(std::uint64_t value) {
    return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFFu), static_cast<DWORD>(value >> 32)};
}

}  // namespace plv::winapi
