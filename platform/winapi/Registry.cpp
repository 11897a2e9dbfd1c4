// The registry calls over one file-backed hive per base key. Each hive has its
// own mutex; the table of open handles has another, always taken after a
// hive's when both are needed.

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/winapi/RegistryHive.h"
#include "platform/winapi/Utf16.h"
#include "platform/winapi/WinApi.h"

namespace plv::winapi {

namespace {

// One base key's tree and the state of its file. `loaded` turns true on first use, `writable` is
// settled by that load, and `dirty` is set by each change and cleared only by a save that
// succeeded.
struct Hive {
    std::mutex mutex;
    std::string title;
    // Empty for a hive that lives in memory only.
    std::string file;
    // The file with a link resolved, so that a save replaces what the link
    // names and keeps the link.
    std::string savePath;
    // Made empty by ensureLoaded and then filled from the file; every handle on this hive reaches
    // its keys from here.
    std::shared_ptr<RegistryKey> root;
    bool loaded = false;
    // Stays false until ensureLoaded shows that the file, or the folder where a missing file would
    // go, may be written. While it is false, open and create with write rights and every change
    // are refused.
    bool writable = false;
    bool dirty = false;
    // The file held lines the load had to skip; the first save keeps the old
    // file beside the new one, so that nothing is lost without a trace.
    bool keepDamaged = false;
};

// What an HKEY stands for: the hive, the key node and the rights it was opened with. Handles share
// the hive through shared_ptr, so the hive outlives its table slot while a handle is still open.
struct KeyHandle {
    std::shared_ptr<Hive> hive;
    // Null for a base key: the root of whatever the hive holds when used.
    std::shared_ptr<RegistryKey> key;
    // Holds the rights asked for at open, without the WOW64 view bits. Base-key handles get
    // KEY_ALL_ACCESS, so only opened sub-handles can be narrower.
    REGSAM access = 0;
    // Whether anything changed through this handle; under the hive's mutex.
    bool changed = false;
};

// Indexes into Registry::hives and baseKeyNames; baseKeyCount sizes both arrays.
enum BaseKey { classesRoot, currentUser, localMachine, users, baseKeyCount };

const char* const baseKeyNames[baseKeyCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                                "HKEY_USERS"};

// Rights that need a writable hive. Asking for either one on a read-only hive makes open and
// create fail with ERROR_ACCESS_DENIED.
constexpr REGSAM writeRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

// Process-wide table of open handles and the four hives, guarded by `mutex`. resolve makes each
// hive lazily, on the first use of its base key.
struct Registry {
    std::mutex mutex;
    // Keyed by the HKEY value itself. Base keys never enter this table; baseKeyOf recognises them
    // instead.
    std::unordered_map<std::uintptr_t, std::shared_ptr<KeyHandle>> handles;
    // openHandle hands ids out in steps of 4, so the first handle is 0x1000 and the next 0x1004;
    // ids are not reused within a run.
    std::uintptr_t nextHandle = 0x1000;
    std::shared_ptr<Hive> hives[baseKeyCount];
    // Keeps the exit hook to a single registration, however many hives get created.
    bool saveAtExitInstalled = false;
};

// Never destroyed: the hives are saved at exit, when static objects may
// already be gone.
Registry& registry() {
    static Registry* instance = new Registry;
    return *instance;
}

// ---- where the hives live -------------------------------------------------------------------

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A non-empty HOME wins; otherwise the password database entry of the real user id is asked. An
// empty result leaves the user hive without a file.
std::string homeFolder() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    passwd entry{};
    passwd* found = nullptr;
    // Holds the strings getpwuid_r fills in; if they do not fit, the call fails and the result is
    // empty.
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

// Order of choice: PARLAVO_REGISTRY_USER as given, then $XDG_CONFIG_HOME/parlavo/registry, then
// HOME/.config/parlavo/registry. For example, HOME=/home/a with no XDG setting gives
// /home/a/.config/parlavo/registry.
std::string userFolder() {
    std::string folder = environment("PARLAVO_REGISTRY_USER");
    if (!folder.empty()) return folder;
    std::string config = environment("XDG_CONFIG_HOME");
    // A relative XDG path is invalid and to be ignored.
    if (config.empty() || config[0] != '/') {
        std::string home = homeFolder();
        if (home.empty()) return {};
        config = home + "/.config";
    }
    return config + "/parlavo/registry";
}

std::string machineFolder() {
    std::string folder = environment("PARLAVO_REGISTRY_MACHINE");
    return folder.empty() ? "/etc/parlavo/registry" : folder;
}

// Only the current-user and local-machine hives get a file. The classes-root and users hives, and
// a user hive with no home folder, stay in memory. Nothing is read here; ensureLoaded does that on
// first use.
std::shared_ptr<Hive> makeHive(int base) {
    auto hive = std::make_shared<Hive>();
    hive->title = baseKeyNames[base];
    std::string folder;
    if (base == currentUser) {
        folder = userFolder();
        if (!folder.empty()) hive->file = folder + "/user.hive";
    } else if (base == localMachine) {
        hive->file = machineFolder() + "/machine.hive";
    }
    return hive;
}

// ---- files -----------------------------------------------------------------------------------

std::string folderOf(const std::string& path) {
    // Examples: "a/b" gives "a", "/b" gives "/", and "b" gives ".".
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string resolveLink(const std::string& path) {
    struct stat info {};
    // Only a link at the path itself is followed. When realpath fails, for example on a dangling
    // link, the path comes back unchanged.
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Whether a file could be created in the folder, or in the folders that
// would have to be created for it.
bool canCreateIn(std::string folder) {
    // Walks up from the folder until one exists; the answer is whether that nearest existing
    // folder is a directory this process may write and search. Any stat error other than ENOENT,
    // or reaching the top without finding a folder, gives false.
    for (;;) {
        struct stat info {};
        if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode) && access(folder.c_str(), W_OK | X_OK) == 0;
        if (errno != ENOENT) return false;
        std::string parent = folderOf(folder);
        if (parent == folder) return false;
        folder = parent;
    }
}

// Creates the missing parents first, recursively. An existing non-folder on the way fails with
// ENOTDIR, and EEXIST is accepted, so a folder that appears meanwhile is no failure.
bool makeFolders(const std::string& folder) {
    struct stat info {};
    if (stat(folder.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return true;
        errno = ENOTDIR;
        return false;
    }
    if (errno != ENOENT) return false;
    std::string parent = folderOf(folder);
    if (parent != folder && !makeFolders(parent)) return false;
    // Settings are the user's own business.
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Appends to `text`. On failure `text` may hold part of the file, but ensureLoaded then does not
// parse it.
bool readAll(int fd, std::string& text) {
    struct stat info {};
    // A hive that is no plain file (a folder, a pipe someone put there) is
    // not read, and never replaced either.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        text.append(buffer, size_t(n));
    }
}

// Loops because write may take fewer bytes than asked. A write of zero bytes is taken as a full
// disk, so the loop cannot spin.
bool writeAll(int fd, const std::string& text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        left -= size_t(n);
    }
    return true;
}

// The new content goes to a temporary file beside the target, reaches the
// disk, and only then replaces the target, so that a crash leaves either the
// old hive or the new one.
DWORD writeAtomically(const std::string& path, const std::string& text, bool keepOld) {
    std::string folder = folderOf(path);
    if (!makeFolders(folder)) return winapiErrorFromErrno(errno);
    struct stat existing {};
    bool replacing = stat(path.c_str(), &existing) == 0;
    if (replacing && !S_ISREG(existing.st_mode)) return ERROR_ACCESS_DENIED;

    // The temporary name is hidden by a leading dot, and mkostemp fills in the six X's. For
    // example, machine.hive becomes .machine.hive.AbC123 in the same folder, so the rename stays
    // within one file system.
    std::string temporary = folder + "/." + path.substr(path.find_last_of('/') + 1) + ".XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return winapiErrorFromErrno(errno);
    int error = 0;
    // The first failing step records errno. The permission bits of a file being replaced are
    // copied, so a save leaves its access as it was; a new file keeps mkostemp's owner-only mode.
    if (!writeAll(fd, text) || fsync(fd) != 0 || (replacing && fchmod(fd, existing.st_mode & 07777) != 0))
        error = errno;
    // close can report a delayed write error, so its error counts when nothing failed before.
    if (close(fd) != 0 && error == 0) error = errno;
    // The old file is hard-linked as name.damaged before the rename, so the damaged text survives
    // under that name afterwards. A failed link does not stop the save.
    if (error == 0 && keepOld && replacing) {
        // Best effort: the lines it holds could not be read anyway.
        std::string aside = path + ".damaged";
        unlink(aside.c_str());
        (void)link(path.c_str(), aside.c_str());
    }
    if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    // On any failure the temporary file is removed and the target is left as it was.
    if (error != 0) {
        unlink(temporary.c_str());
        return winapiErrorFromErrno(error);
    }
    int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        // Makes the rename durable sooner; the data is already safe.
        (void)fsync(folderFd);
        close(folderFd);
    }
    return ERROR_SUCCESS;
}

// ---- loading and saving ------------------------------------------------------------------------

void ensureLoaded(Hive& hive) {
    // Runs once per hive, under its mutex. `loaded` is set first, so a failed read is not retried
    // and the hive stays empty. A hive without a file stays empty and never writable, so changes
    // to it are refused.
    if (hive.loaded) return;
    hive.loaded = true;
    hive.root = std::make_shared<RegistryKey>(std::u16string(), 0);
    if (hive.file.empty()) return;
    hive.savePath = resolveLink(hive.file);
    // O_NONBLOCK keeps the open from hanging on a FIFO at the path; readAll then refuses anything
    // that is not a regular file.
    int fd = open(hive.file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing hive may be made afresh; one that exists but cannot
        // be read must never be overwritten by an empty one.
        hive.writable = errno == ENOENT && canCreateIn(folderOf(hive.savePath));
        return;
    }
    std::string text;
    bool readable = readAll(fd, text);
    close(fd);
    // A file that exists but cannot be read leaves the hive empty and not writable.
    if (!readable) return;
    // Lines that fail to parse do not stop the rest of the tree from loading; the flag makes the
    // next save keep the old file aside.
    hive.keepDamaged = !parseRegistryHive(text, *hive.root);
    // Writing needs the file itself to be writable and its folder too, since a save creates a
    // temporary file there and renames it over the file.
    hive.writable = access(hive.savePath.c_str(), W_OK) == 0 && canCreateIn(folderOf(hive.savePath));
}

DWORD saveHive(Hive& hive) {
    // The caller holds the hive's mutex. A clean hive is not written at all. A dirty hive on a
    // read-only file reports ERROR_ACCESS_DENIED and stays dirty.
    if (!hive.dirty) return ERROR_SUCCESS;
    if (!hive.writable) return ERROR_ACCESS_DENIED;
    // The whole tree is printed and written on each save.
    DWORD result = writeAtomically(hive.savePath, printRegistryHive(*hive.root, hive.title), hive.keepDamaged);
    if (result == ERROR_SUCCESS) {
        // Only a successful write clears the flags, so a later flush, close or exit retries a
        // failed save.
        hive.dirty = false;
        hive.keepDamaged = false;
    }
    return result;
}

void saveAtExit() {
    // Copies the hive pointers under the table mutex and locks each hive only after releasing it.
    // Holding the table mutex while waiting for a hive's would reverse the order this file keeps.
    // Hives never used are skipped.
    std::vector<std::shared_ptr<Hive>> hives;
    {
        std::lock_guard lock(registry().mutex);
        for (const std::shared_ptr<Hive>& hive : registry().hives)
            if (hive) hives.push_back(hive);
    }
    for (const std::shared_ptr<Hive>& hive : hives) {
        std::lock_guard lock(hive->mutex);
        if (!hive->loaded) continue;
        const DWORD result = saveHive(*hive);
        if (result == ERROR_SUCCESS) continue;
        // Nobody is left to ask at exit, so the lost settings are told on the
        // error stream, which outlives the program's own log.
        WCHAR text[256] = {};
        std::string reason;
        if (FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, result, 0, text, 256, nullptr) != 0)
            reason = utf8Of(std::u16string_view(text));
        while (!reason.empty() && std::strchr(" .\r\n", reason.back())) reason.pop_back();
        std::fprintf(stderr, "Settings could not be saved to '%s': %s (error %u).\n", hive->savePath.c_str(),
                     reason.c_str(), unsigned(result));
        std::fflush(stderr);
    }
}

// ---- handles -----------------------------------------------------------------------------------

int baseKeyOf(HKEY key) {
    if (key == HKEY_CLASSES_ROOT) return classesRoot;
    if (key == HKEY_CURRENT_USER) return currentUser;
    if (key == HKEY_LOCAL_MACHINE) return localMachine;
    if (key == HKEY_USERS) return users;
    return -1;
}

std::shared_ptr<KeyHandle> resolve(HKEY key) {
    // Base keys get a fresh KeyHandle on each call, with full rights and no key of their own (so
    // the hive root), and are never stored. Other values are looked up in the table and give null
    // when unknown or already closed.
    Registry& state = registry();
    std::lock_guard lock(state.mutex);
    int base = baseKeyOf(key);
    if (base >= 0) {
        std::shared_ptr<Hive>& hive = state.hives[base];
        if (!hive) {
            hive = makeHive(base);
            if (!state.saveAtExitInstalled) {
                std::atexit(saveAtExit);
                state.saveAtExitInstalled = true;
            }
        }
        auto handle = std::make_shared<KeyHandle>();
        handle->hive = hive;
        handle->access = KEY_ALL_ACCESS;
        return handle;
    }
    auto found = state.handles.find(reinterpret_cast<std::uintptr_t>(key));
    return found == state.handles.end() ? nullptr : found->second;
}

HKEY openHandle(const std::shared_ptr<Hive>& hive, const std::shared_ptr<RegistryKey>& key, REGSAM access,
                bool changed) {
    // The handle is built before the table mutex is taken. Callers still hold the hive mutex here,
    // which keeps the order of hive lock first, then table lock.
    auto handle = std::make_shared<KeyHandle>();
    handle->hive = hive;
    handle->key = key;
    // The WOW64 view bits are dropped; each hive has a single view.
    handle->access = access & ~(KEY_WOW64_64KEY | KEY_WOW64_32KEY);
    handle->changed = changed;
    Registry& state = registry();
    std::lock_guard lock(state.mutex);
    std::uintptr_t id = state.nextHandle;
    state.nextHandle += 4;
    state.handles.emplace(id, std::move(handle));
    return reinterpret_cast<HKEY>(id);
}

// One call on an open key: the handle with its hive locked and loaded.
class KeyAccess {
public:
    // Resolves the handle, then holds its hive's mutex for the object's whole life, so each
    // registry call reads and changes the tree under one lock. The status is ERROR_INVALID_HANDLE
    // for an unknown HKEY and ERROR_KEY_DELETED for a removed key; callers return it before using
    // key().
    explicit KeyAccess(HKEY key) : handle_(resolve(key)) {
        if (!handle_) {
            status_ = ERROR_INVALID_HANDLE;
            return;
        }
        lock_ = std::unique_lock(handle_->hive->mutex);
        ensureLoaded(*handle_->hive);
        // A base-key handle has no key of its own and works on the hive root.
        key_ = handle_->key ? handle_->key : handle_->hive->root;
        status_ = key_->isDeleted() ? ERROR_KEY_DELETED : ERROR_SUCCESS;
    }

    LSTATUS status() const { return LSTATUS(status_); }
    // Every requested bit must be present. For example, KEY_QUERY_VALUE on a handle opened with
    // KEY_SET_VALUE alone fails.
    bool may(REGSAM rights) const { return (handle_->access & rights) == rights; }
    // Changes need the rights on the handle and a hive that may be written.
    bool mayChange(REGSAM rights) const { return may(rights) && handle_->hive->writable; }
    Hive& hive() const { return *handle_->hive; }
    const std::shared_ptr<Hive>& sharedHive() const { return handle_->hive; }
    const std::shared_ptr<RegistryKey>& key() const { return key_; }
    // Marks the hive for the exit save, and marks the handle so that closing it saves at once.
    void recordChange() {
        handle_->hive->dirty = true;
        handle_->changed = true;
    }

private:
    std::shared_ptr<KeyHandle> handle_;
    // Declared after handle_, so the lock is released before the handle's reference to the hive is
    // dropped.
    std::unique_lock<std::mutex> lock_;
    std::shared_ptr<RegistryKey> key_;
    DWORD status_ = ERROR_SUCCESS;
};

// A null pointer stands for the empty name: the key itself in paths, the default value in value
// calls.
std::u16string_view textOf(LPCWSTR text) {
    return text ? std::u16string_view(text) : std::u16string_view();
}

// The key names of a path; empty names (doubled or outer separators) are
// passed over.
std::vector<std::u16string_view> splitPath(std::u16string_view path) {
    std::vector<std::u16string_view> parts;
    while (!path.empty()) {
        size_t separator = path.find(u'\\');
        std::u16string_view part = path.substr(0, separator);
        if (!part.empty()) parts.push_back(part);
        if (separator == std::u16string_view::npos) break;
        path.remove_prefix(separator + 1);
    }
    return parts;
}

LSTATUS deleteKey(HKEY key, LPCWSTR subKey, bool withSubKeys) {
    // Walks to the parent of the last part and removes the target from it. Removal marks the whole
    // subtree deleted, so handles still open in it get ERROR_KEY_DELETED. RegDeleteKeyW refuses a
    // key that has sub-keys; SHDeleteKeyW takes the subtree.
    KeyAccess at(key);
    if (at.status() != ERROR_SUCCESS) return at.status();
    std::vector<std::u16string_view> parts = splitPath(textOf(subKey));
    // A key never deletes itself through an empty path: that could take a
    // whole hive with it.
    if (parts.empty()) return ERROR_INVALID_PARAMETER;
    std::shared_ptr<RegistryKey> parent = at.key();
    // Stops early when a middle key is missing, leaving parent null.
    for (size_t i = 0; i + 1 < parts.size() && parent; ++i) parent = parent->findChild(parts[i]);
    std::shared_ptr<RegistryKey> target = parent ? parent->findChild(parts.back()) : nullptr;
    if (!target) return ERROR_FILE_NOT_FOUND;
    if (!at.hive().writable || (!withSubKeys && !target->children().empty())) return ERROR_ACCESS_DENIED;
    parent->removeChild(parts.back());
    at.recordChange();
    return ERROR_SUCCESS;
}

}  // namespace

}  // namespace plv::winapi

using plv::winapi::KeyAccess;
using plv::winapi::RegistryKey;
using plv::winapi::RegistryValue;

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result) {
    // Each part is looked up through findChild in any letter case, and nothing is created. *result
    // is cleared first, so every failure leaves null. A missing key reports ERROR_FILE_NOT_FOUND
    // even on a read-only hive, because the rights check comes after the lookup.
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    KeyAccess at(key);
    if (at.status() != ERROR_SUCCESS) return at.status();
    std::shared_ptr<RegistryKey> node = at.key();
    for (std::u16string_view part : plv::winapi::splitPath(plv::winapi::textOf(subKey))) {
        node = node->findChild(part);
        if (!node) return ERROR_FILE_NOT_FOUND;
    }
    // As for a key whose permissions allow reading only.
    if ((access & plv::winapi::writeRights) && !at.hive().writable) return ERROR_ACCESS_DENIED;
    *result = plv::winapi::openHandle(at.sharedHive(), node, access, false);
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM access, void*, PHKEY result,
                        LPDWORD disposition) {
    // Follows the longest existing prefix of the path, then creates the rest. Example: under a key
    // of depth 1 with path a\b\c where only a exists, existing is 1, node is a at depth 2, and the
    // check is 2 + 2 against maxDepth.
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    KeyAccess at(key);
    if (at.status() != ERROR_SUCCESS) return at.status();
    // Write rights on a read-only hive fail even when the key exists already, as in RegOpenKeyExW.
    if ((access & plv::winapi::writeRights) && !at.hive().writable) return ERROR_ACCESS_DENIED;
    std::vector<std::u16string_view> parts = plv::winapi::splitPath(plv::winapi::textOf(subKey));
    std::shared_ptr<RegistryKey> node = at.key();
    size_t existing = 0;
    for (; existing < parts.size(); ++existing) {
        std::shared_ptr<RegistryKey> child = node->findChild(parts[existing]);
        if (!child) break;
        node = std::move(child);
    }
    bool creating = existing < parts.size();
    if (creating) {
        if (!at.mayChange(KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
        // Checked before anything is made, so that a refused path leaves no
        // keys behind.
        for (size_t i = existing; i < parts.size(); ++i)
            if (parts[i].size() > RegistryKey::maxKeyNameLength) return ERROR_INVALID_PARAMETER;
        if (node->depth() + int(parts.size() - existing) > RegistryKey::maxDepth) return ERROR_INVALID_PARAMETER;
        for (size_t i = existing; i < parts.size() && node; ++i) node = node->obtainChild(parts[i]);
        at.recordChange();
        if (!node) return ERROR_INVALID_PARAMETER;
    }
    // A new key's handle saves the hive when it is closed, like the parent's.
    *result = plv::winapi::openHandle(at.sharedHive(), node, access, creating);
    if (disposition) *disposition = creating ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    // The usual size protocol applies. With no data buffer, only the size is reported. With one
    // too small, the needed size comes back with ERROR_MORE_DATA and nothing is copied; for a
    // DWORD, *size 2 gives ERROR_MORE_DATA and *size 4.
    if (data && !size) return ERROR_INVALID_PARAMETER;
    KeyAccess at(key);
    if (at.status() != ERROR_SUCCESS) return at.status();
    if (!at.may(KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    const RegistryValue* value = at.key()->findValue(plv::winapi::textOf(name));
    if (!value) return ERROR_FILE_NOT_FOUND;
    // The type is written before the size check, even when the call then returns ERROR_MORE_DATA.
    if (type) *type = value->type;
    // No size pointer means only the type was asked for.
    if (!size) return ERROR_SUCCESS;
    auto needed = DWORD(value->data.size());
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data && needed) std::memcpy(data, value->data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    // setValue replaces a value of the same name in any letter case and keeps its position; it
    // fails only for an invalid name.
    if (!data && size) return ERROR_INVALID_PARAMETER;
    KeyAccess at(key);
    if (at.status() != ERROR_SUCCESS) return at.status();
    if (!at.mayChange(KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    if (!at.key()->setValue(plv::winapi::textOf(name), type, data, size)) return ERROR_INVALID_PARAMETER;
    at.recordChange();
    return ERROR_SUCCESS;
}

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD, LPWSTR keyClass,
                      LPDWORD classLength, FILETIME* lastWriteTime) {
    // Children are kept sorted by folded name, so index order is that order and shifts when keys
    // are created or deleted between calls. *nameLength counts characters: on input with room for
    // the NUL, on output without it.
    if (!name || !nameLength) return ERROR_INVALID_PARAMETER;
    KeyAccess at(key);
    if (at.status() != ERROR_SUCCESS) return at.status();
    if (!at.may(KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
    const auto& children = at.key()->children();
    if (index >= children.size()) return ERROR_NO_MORE_ITEMS;
    const std::u16string& childName = children[index]->name();
    // A name of 5 characters needs *nameLength of at least 6; the needed length is not reported
    // back.
    if (childName.size() + 1 > *nameLength) return ERROR_MORE_DATA;
    std::memcpy(name, childName.c_str(), (childName.size() + 1) * sizeof(WCHAR));
    *nameLength = DWORD(childName.size());
    // Keys have no class and no recorded time here.
    if (keyClass && classLength && *classLength > 0) keyClass[0] = 0;
    if (classLength) *classLength = 0;
    if (lastWriteTime) *lastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
    // Values come in insertion order, and deleting one moves the later ones down an index. The
    // name room and the data room are both checked before anything is copied.
    if (!name || !nameLength || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    KeyAccess at(key);
    if (at.status() != ERROR_SUCCESS) return at.status();
    if (!at.may(KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    const std::vector<RegistryValue>& values = at.key()->values();
    if (index >= values.size()) return ERROR_NO_MORE_ITEMS;
    const RegistryValue& value = values[index];
    if (value.name.size() + 1 > *nameLength) return ERROR_MORE_DATA;
    auto needed = DWORD(value.data.size());
    if (data && *dataSize < needed) {
        *dataSize = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(name, value.name.c_str(), (value.name.size() + 1) * sizeof(WCHAR));
    *nameLength = DWORD(value.name.size());
    if (type) *type = value.type;
    if (data && needed) std::memcpy(data, value.data.data(), needed);
    if (dataSize) *dataSize = needed;
    return ERROR_SUCCESS;
}

LSTATUS RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classLength, LPDWORD, LPDWORD subKeys,
                         LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                         LPDWORD maxValueLength, LPDWORD securityDescriptor, FILETIME* lastWriteTime) {
    // Names are measured in characters without the NUL and data in bytes, over the key's direct
    // children and values only. Class, security and time are reported as zero.
    KeyAccess at(key);
    if (at.status() != ERROR_SUCCESS) return at.status();
    if (!at.may(KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    const RegistryKey& node = *at.key();
    size_t longestKey = 0, longestName = 0, largestData = 0;
    for (const auto& child : node.children()) longestKey = std::max(longestKey, child->name().size());
    for (const RegistryValue& value : node.values()) {
        longestName = std::max(longestName, value.name.size());
        largestData = std::max(largestData, value.data.size());
    }
    if (keyClass && classLength && *classLength > 0) keyClass[0] = 0;
    if (classLength) *classLength = 0;
    if (subKeys) *subKeys = DWORD(node.children().size());
    if (maxSubKeyLength) *maxSubKeyLength = DWORD(longestKey);
    if (maxClassLength) *maxClassLength = 0;
    if (values) *values = DWORD(node.values().size());
    if (maxValueNameLength) *maxValueNameLength = DWORD(longestName);
    if (maxValueLength) *maxValueLength = DWORD(largestData);
    if (securityDescriptor) *securityDescriptor = 0;
    if (lastWriteTime) *lastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name) {
    KeyAccess at(key);
    if (at.status() != ERROR_SUCCESS) return at.status();
    if (!at.mayChange(KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    // An unknown name, in any letter case, gives ERROR_FILE_NOT_FOUND.
    if (!at.key()->deleteValue(plv::winapi::textOf(name))) return ERROR_FILE_NOT_FOUND;
    at.recordChange();
    return ERROR_SUCCESS;
}

LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
    return plv::winapi::deleteKey(key, subKey, false);
}

LSTATUS SHDeleteKeyW(HKEY key, LPCWSTR subKey) {
    return plv::winapi::deleteKey(key, subKey, true);
}

LSTATUS RegFlushKey(HKEY key) {
    // Saves now, whichever handle made the changes. A base key works too, loading its hive first
    // if needed, which then has nothing dirty to save.
    std::shared_ptr<plv::winapi::KeyHandle> handle = plv::winapi::resolve(key);
    if (!handle) return ERROR_INVALID_HANDLE;
    std::lock_guard lock(handle->hive->mutex);
    plv::winapi::ensureLoaded(*handle->hive);
    return LSTATUS(plv::winapi::saveHive(*handle->hive));
}

LSTATUS RegCloseKey(HKEY key) {
    // Base keys are never in the table, so closing one does nothing.
    if (plv::winapi::baseKeyOf(key) >= 0) return ERROR_SUCCESS;
    std::shared_ptr<plv::winapi::KeyHandle> handle;
    {
        plv::winapi::Registry& state = plv::winapi::registry();
        std::lock_guard lock(state.mutex);
        auto found = state.handles.find(reinterpret_cast<std::uintptr_t>(key));
        if (found == state.handles.end()) return ERROR_INVALID_HANDLE;
        handle = std::move(found->second);
        state.handles.erase(found);
    }
    // Taken after the table lock is released. Saving writes the whole hive, including changes made
    // through other handles.
    std::lock_guard lock(handle->hive->mutex);
    return handle->changed ? LSTATUS(plv::winapi::saveHive(*handle->hive)) : ERROR_SUCCESS;
}

void registryResetForTesting() {
    // Drops handles and hives without saving. The exit hook then finds empty slots, and the next
    // use of a base key reads the files again.
    plv::winapi::Registry& state = plv::winapi::registry();
    std::lock_guard lock(state.mutex);
    state.handles.clear();
    for (std::shared_ptr<plv::winapi::Hive>& hive : state.hives) hive.reset();
}
