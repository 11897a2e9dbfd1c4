#include "platform/winapi/TaskStat.h"

#include <unistd.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace plv::winapi {

namespace {

// Seconds from 1601-01-01 (the Windows epoch) to 1970-01-01.
constexpr std::uint64_t epochDifference = 11644473600ULL;
constexpr std::uint64_t unitsPerSecond = 10000000ULL;

std::uint64_t ticksPerSecond() {
    static const long ticks = sysconf(_SC_CLK_TCK);
    return ticks > 0 ? static_cast<std::uint64_t>(ticks) : 100;
}

std::uint64_t ticksToUnits(std::uint64_t ticks) {
    const std::uint64_t perSecond = ticksPerSecond();
    return ticks / perSecond * unitsPerSecond + ticks % perSecond * unitsPerSecond / perSecond;
}

// Boot time in seconds since 1970, read once: it does not change while we run.
std::uint64_t bootTime() {
    static const std::uint64_t seconds = [] {
        std::ifstream stat("/proc/stat");
        std::string line;
        while (std::getline(stat, line)) {
            if (line.rfind("btime ", 0) == 0)
                return static_cast<std::uint64_t>(std::strtoull(line.c_str() + 6, nullptr, 10));
        }
        return std::uint64_t{0};
    }();
    return seconds;
}

}  // namespace

std::optional<TaskStat> readTaskStat(pid_t tid) {
    if (tid <= 0) return std::nullopt;
    // /proc/self/task only shows the threads of this process, so a foreign id
    // is not found here.
    std::ifstream file("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string text;
    if (!file || !std::getline(file, text)) return std::nullopt;
    // The command name (field 2) is in parentheses and may hold spaces and
    // parentheses of its own; the fields after the last ')' are plain numbers.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    std::uint64_t user = 0, kernel = 0, start = 0;
    bool complete = false;
    // Fields counted from 3 (the state) on: 14 utime, 15 stime, 22 starttime.
    for (int number = 3; fields >> field; ++number) {
        if (number == 14)
            user = std::strtoull(field.c_str(), nullptr, 10);
        else if (number == 15)
            kernel = std::strtoull(field.c_str(), nullptr, 10);
        else if (number == 22) {
            start = std::strtoull(field.c_str(), nullptr, 10);
            complete = true;
            break;
        }
    }
    if (!complete) return std::nullopt;
    TaskStat stat;
    stat.startTicks = start;
    stat.creation = (bootTime() + epochDifference) * unitsPerSecond + ticksToUnits(start);
    stat.user = ticksToUnits(user);
    stat.kernel = ticksToUnits(kernel);
    return stat;
}

std::uint64_t fileTimeNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return (static_cast<std::uint64_t>(now.tv_sec) + epochDifference) * unitsPerSecond +
           static_cast<std::uint64_t>(now.tv_nsec) / 100;
}

}  // namespace plv::winapi
