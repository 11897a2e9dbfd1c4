#include "platform/winapi/Processes.h"

#include <dirent.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <mutex>
#include <new>
#include <sstream>
#include <vector>

#include "platform/winapi/Handle.h"
#include "platform/winapi/Utf16.h"

namespace plv::winapi {

namespace {

// The kernel keeps at most this many bytes of a process name.
constexpr std::size_t kernelNameLimit = 15;
// Normal priority class, what a process that never asked for another has.
constexpr LONG normalPriorityClass = 8;

// A process may end while its files are read: the read then fails (the
// stream library throws for it), and the process counts as gone.
std::string readWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    try {
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return {};
    }
}

// The kernel cuts the name of every process at 15 bytes; the file name the
// process was started from still holds the whole name when it begins with
// the cut one. A process that renamed itself keeps its own name.
std::string completeName(const std::string& procRoot, pid_t pid, std::string name) {
    if (name.size() < kernelNameLimit) return name;
    const std::string commandLine = readWhole(procRoot + "/" + std::to_string(pid) + "/cmdline");
    const std::string program = commandLine.substr(0, commandLine.find('\0'));
    const std::size_t slash = program.rfind('/');
    std::string file = slash == std::string::npos ? program : program.substr(slash + 1);
    return file.size() > name.size() && file.compare(0, name.size(), name) == 0 ? file : name;
}

class ProcessSnapshot final : public HandleObject {
public:
    explicit ProcessSnapshot(std::vector<ProcessRecord> processes) : processes_(std::move(processes)) {}

    BOOL entry(PROCESSENTRY32W* entry, bool first) {
        if (!entry || entry->dwSize < sizeof(PROCESSENTRY32W)) {
            SetLastError(ERROR_BAD_LENGTH);
            return FALSE;
        }
        std::lock_guard lock(mutex_);
        if (first) next_ = 0;
        if (next_ >= processes_.size()) {
            SetLastError(ERROR_NO_MORE_FILES);
            return FALSE;
        }
        const ProcessRecord& process = processes_[next_++];
        entry->cntUsage = 0;
        entry->th32ProcessID = process.id;
        entry->th32DefaultHeapID = 0;
        entry->th32ModuleID = 0;
        entry->cntThreads = process.threads;
        entry->th32ParentProcessID = process.parentId;
        entry->pcPriClassBase = normalPriorityClass;
        entry->dwFlags = 0;
        // A name never reaches the record's size (the kernel's names are
        // shorter), but a cut one must not end in half a surrogate pair.
        std::u16string name = utf16Of(process.name);
        constexpr std::size_t room = sizeof(PROCESSENTRY32W::szExeFile) / sizeof(WCHAR) - 1;
        if (name.size() > room) {
            name.resize(room);
            if (name.back() >= 0xD800 && name.back() <= 0xDBFF) name.pop_back();
        }
        name.copy(entry->szExeFile, name.size());
        entry->szExeFile[name.size()] = u'\0';
        return TRUE;
    }

private:
    const std::vector<ProcessRecord> processes_;
    std::mutex mutex_;
    std::size_t next_ = 0;
};

}  // namespace

std::optional<ProcessRecord> readProcessRecord(const std::string& procRoot, pid_t pid) {
    // One read of the stat file: the process may end at any moment, and the
    // fields must all come from the same moment.
    const std::string text = readWhole(procRoot + "/" + std::to_string(pid) + "/stat");
    // The name (field 2) is in parentheses and may itself hold spaces and
    // parentheses; the fields after the last ')' are plain numbers.
    const std::size_t open = text.find('(');
    const std::size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
    std::istringstream fields(text.substr(close + 1));
    std::string state, parent, field;
    if (!(fields >> state >> parent)) return std::nullopt;
    // Fields counted from 3 (the state) on: 4 the parent, 20 the thread count.
    unsigned long threads = 0;
    for (int number = 5; fields >> field; ++number) {
        if (number == 20) {
            threads = std::strtoul(field.c_str(), nullptr, 10);
            break;
        }
    }
    ProcessRecord record;
    record.id = static_cast<DWORD>(pid);
    record.parentId = static_cast<DWORD>(std::strtoul(parent.c_str(), nullptr, 10));
    record.threads = static_cast<DWORD>(threads);
    record.name = completeName(procRoot, pid, text.substr(open + 1, close - open - 1));
    return record;
}

HANDLE createProcessSnapshot() {
    DIR* folder = opendir("/proc");
    if (!folder) {
        setLastErrorFromErrno(errno);
        return INVALID_HANDLE_VALUE;
    }
    std::vector<pid_t> ids;
    while (const dirent* item = readdir(folder)) {
        char* end = nullptr;
        const unsigned long id = std::strtoul(item->d_name, &end, 10);
        if (end != item->d_name && *end == '\0' && id != 0) ids.push_back(static_cast<pid_t>(id));
    }
    closedir(folder);
    std::vector<ProcessRecord> processes;
    processes.reserve(ids.size());
    for (pid_t id : ids)
        if (std::optional<ProcessRecord> record = readProcessRecord("/proc", id)) processes.push_back(*record);
    auto* snapshot = new (std::nothrow) ProcessSnapshot(std::move(processes));
    if (!snapshot) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    return openHandle(snapshot);
}

}  // namespace plv::winapi

using namespace plv::winapi;

BOOL Process32FirstW(HANDLE handle, PROCESSENTRY32W* entry) {
    Ref<ProcessSnapshot> snapshot = lookupHandleAs<ProcessSnapshot>(handle);
    return snapshot ? snapshot->entry(entry, true) : FALSE;
}

BOOL Process32NextW(HANDLE handle, PROCESSENTRY32W* entry) {
    Ref<ProcessSnapshot> snapshot = lookupHandleAs<ProcessSnapshot>(handle);
    return snapshot ? snapshot->entry(entry, false) : FALSE;
}
