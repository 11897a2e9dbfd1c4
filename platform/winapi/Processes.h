#pragma once

// Process snapshots over /proc, reached through CreateToolhelp32Snapshot.

#include "platform/winapi/WinApi.h"

#include <sys/types.h>

#include <optional>
#include <string>

namespace plv::winapi {

struct ProcessRecord {
    DWORD id = 0;
    DWORD parentId = 0;
    DWORD threads = 0;
    std::string name;  // UTF-8, as the kernel keeps it
};

// What /proc says of the process now; null once it has ended (or was never
// there). `procRoot` is the folder of the process entries, /proc normally.
std::optional<ProcessRecord> readProcessRecord(const std::string& procRoot, pid_t pid);

// A snapshot of the processes of /proc; INVALID_HANDLE_VALUE with the last
// error set when /proc cannot be read.
HANDLE createProcessSnapshot();

}  // namespace plv::winapi
