/*
 * Maps Windows shell calls onto a freedesktop-style Linux desktop. SHGetFolderPathW turns CSIDL
 * folder ids into paths using XDG variables, the password database and user-dirs.dirs.
 * ShellExecuteW hands the file to xdg-open in a spawned child, which a detached thread reaps.
 * AssocQueryStringW guesses a MIME type from the shared globs2 files, follows mimeapps.list and
 * mimeinfo.cache to a desktop entry, and takes the program from its Exec line. No state is kept
 * between calls, so every query rereads the environment and the files.
 */
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/winapi/Utf16.h"
#include "platform/winapi/WinApi.h"

// posix_spawnp is given this environment, so xdg-open inherits the caller's variables.
extern char** environ;

using plv::winapi::utf16Of;
using plv::winapi::utf8Of;

namespace {

// An unset, empty or relative value yields nullopt; only a value starting with '/' is returned.
std::optional<std::string> absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value && value[0] == '/') return std::string(value);
    return std::nullopt;
}

// An absolute HOME wins; otherwise the effective user's password entry is used. If its strings do
// not fit the 16384-byte buffer, getpwuid_r fails and the result is nullopt.
std::optional<std::string> homeFolder() {
    if (auto home = absoluteVariable("HOME")) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return std::string(found->pw_dir);
    return std::nullopt;
}

// The XDG base folders: the variable when it holds an absolute path (a
// relative one is to be ignored), else their place in the home folder.
std::optional<std::string> baseFolder(const char* variable, const char* inHome) {
    // For example, with XDG_DATA_HOME unset and HOME=/home/u, ("XDG_DATA_HOME", "/.local/share")
    // gives "/home/u/.local/share".
    if (auto set = absoluteVariable(variable)) return set;
    if (auto home = homeFolder()) return *home + inHome;
    return std::nullopt;
}

// A lone "/" is kept so the root stays a path: "/a//" becomes "/a" and "/" stays "/".
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A user folder as xdg-user-dirs writes it into user-dirs.dirs:
//   XDG_DOCUMENTS_DIR="$HOME/Documents"
// The value is either relative to the home folder or absolute; a backslash
// takes the next character as it is.
std::optional<std::string> userFolder(const std::string& key) {
    // Both folders are required: the file lives in the config folder, and its values may start
    // with $HOME.
    auto config = baseFolder("XDG_CONFIG_HOME", "/.config");
    auto home = homeFolder();
    if (!config || !home) return std::nullopt;
    // A missing file leaves the stream failed, so the loop never runs and the result is nullopt.
    std::ifstream in(*config + "/user-dirs.dirs");
    std::optional<std::string> found;
    std::string line;
    while (std::getline(in, line)) {
        size_t at = line.find_first_not_of(" \t");
        // The key must be the first non-blank text. A longer name that merely starts with the key
        // fails the '=' test below, because the next character is not a blank or '='.
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
        at = line.find_first_not_of(" \t", at + key.size());
        if (at == std::string::npos || line[at] != '=') continue;
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || line[at] != '"') continue;
        ++at;
        std::string value;
        // "$HOME" is expanded only when a '/' or the closing quote follows it, so "$HOMEX" is not.
        // Parsing then resumes right after it. Any other value must be absolute, or the line is
        // skipped.
        if (line.compare(at, 5, "$HOME") == 0 && (line[at + 5] == '/' || line[at + 5] == '"')) {
            value = *home;
            at += 5;
        } else if (line[at] != '/') {
            continue;
        }
        // Characters are copied up to the closing quote, with a backslash escaping the next one. A
        // line whose quote never closes adds nothing.
        bool closed = false;
        for (; at < line.size(); ++at) {
            if (line[at] == '"') {
                closed = true;
                break;
            }
            if (line[at] == '\\' && at + 1 < line.size()) ++at;
            value += line[at];
        }
        // The last line for a key wins, as when the file is read by a shell.
        if (closed) found = withoutTrailingSlashes(value);
    }
    // A folder set to the home folder itself means the user has none.
    if (found && *found == withoutTrailingSlashes(*home)) return std::nullopt;
    return found;
}

// Only the cases below resolve to a folder. CSIDL_DRIVES, CSIDL_NETWORK and the CSIDL_COMMON_ ids
// are accepted by isKnown but reach the default, so SHGetFolderPathW answers E_FAIL for them.
std::optional<std::string> folderOf(int csidl) {
    switch (csidl) {
        case CSIDL_PROFILE:
            return homeFolder();
        case CSIDL_LOCAL_APPDATA:
            return baseFolder("XDG_DATA_HOME", "/.local/share");
        // The trash's files folder inside the data folder, for example
        // "/home/u/.local/share/Trash/files".
        case CSIDL_BITBUCKET:
            if (auto data = baseFolder("XDG_DATA_HOME", "/.local/share")) return *data + "/Trash/files";
            return std::nullopt;
        case CSIDL_STARTUP:
            if (auto config = baseFolder("XDG_CONFIG_HOME", "/.config")) return *config + "/autostart";
            return std::nullopt;
        case CSIDL_PERSONAL:
            return userFolder("XDG_DOCUMENTS_DIR");
        case CSIDL_MYMUSIC:
            return userFolder("XDG_MUSIC_DIR");
        case CSIDL_MYVIDEO:
            return userFolder("XDG_VIDEOS_DIR");
        case CSIDL_MYPICTURES:
            return userFolder("XDG_PICTURES_DIR");
        case CSIDL_DESKTOPDIRECTORY:
            // Unlike the other user folders, the desktop falls back to "<home>/Desktop" when
            // user-dirs.dirs names none or names the home folder.
            if (auto desktop = userFolder("XDG_DESKTOP_DIR")) return desktop;
            if (auto home = homeFolder()) return *home + "/Desktop";
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// The ids SHGetFolderPathW accepts at all. Any other id gets E_INVALIDARG rather than E_FAIL.
bool isKnown(int csidl) {
    switch (csidl) {
        case CSIDL_PERSONAL:
        case CSIDL_STARTUP:
        case CSIDL_BITBUCKET:
        case CSIDL_MYMUSIC:
        case CSIDL_MYVIDEO:
        case CSIDL_DESKTOPDIRECTORY:
        case CSIDL_DRIVES:
        case CSIDL_NETWORK:
        case CSIDL_LOCAL_APPDATA:
        case CSIDL_MYPICTURES:
        case CSIDL_PROFILE:
        case CSIDL_COMMON_MUSIC:
        case CSIDL_COMMON_PICTURES:
        case CSIDL_COMMON_VIDEO:
            return true;
        default:
            return false;
    }
}

// Splits a colon list; an unset or empty variable uses the fallback. The loop runs until `at`
// passes the end, so the last entry is included. Empty and relative entries are dropped:
// "/a::b:/c" gives "/a" and "/c".
std::vector<std::string> folderList(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    std::string list = value && value[0] ? value : fallback;
    std::vector<std::string> folders;
    for (size_t at = 0; at <= list.size();) {
        size_t end = std::min(list.find(':', at), list.size());
        // Relative entries are to be ignored.
        if (end > at && list[at] == '/') folders.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return folders;
}

// The user's folder first, then the system's, as the desktop reads them.
std::vector<std::string> dataFolders() {
    std::vector<std::string> folders;
    // The user's data folder is added only when it resolves; the system folders follow in list
    // order.
    if (auto home = baseFolder("XDG_DATA_HOME", "/.local/share")) folders.push_back(*home);
    for (const std::string& folder : folderList("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        folders.push_back(folder);
    return folders;
}

// Only ASCII letters change, so the bytes of multibyte UTF-8 characters are left as they are.
std::string lowerASCII(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// The values of `key` in the `section` of a desktop-style file, split at ";".
std::vector<std::string> listedIn(const std::string& file, const std::string& section, const std::string& key) {
    // A section header turns matching on only when it equals "[section]" exactly. The key must be
    // followed directly by '=' with no blanks. The items of every matching line are added in file
    // order, and empty items are skipped. A missing file yields an empty list.
    std::ifstream in(file);
    std::vector<std::string> values;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '[') {
            inSection = line == "[" + section + "]";
            continue;
        }
        if (!inSection || line.compare(0, key.size() + 1, key + "=") != 0) continue;
        std::string list = line.substr(key.size() + 1);
        for (size_t at = 0; at < list.size();) {
            size_t end = std::min(list.find(';', at), list.size());
            if (end > at) values.push_back(list.substr(at, end - at));
            at = end + 1;
        }
    }
    return values;
}

// The MIME type of a file name by the shared MIME globs ("weight:type:glob"
// lines); only patterns that end the name ("*.tar.gz") are used, the heavier
// and then the longer winning.
std::optional<std::string> mimeTypeOf(const std::string& fileName) {
    // Folders are scanned in dataFolders order, and the first folder with any match ends the
    // search, so the user's globs shadow the system's. The name must be strictly longer than the
    // suffix. For "a.tar.gz", the globs "50:application/x-compressed-tar:*.tar.gz" and
    // "50:application/gzip:*.gz" tie on weight, and the longer ".tar.gz" wins.
    const std::string lowered = lowerASCII(fileName);
    std::optional<std::string> best;
    int bestWeight = -1;
    size_t bestLength = 0;
    for (const std::string& folder : dataFolders()) {
        std::ifstream in(folder + "/mime/globs2");
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            size_t first = line.find(':'), second = line.find(':', first + 1);
            if (first == std::string::npos || second == std::string::npos) continue;
            std::string glob = line.substr(second + 1);
            // A ":cs" flag after the glob makes the match case-sensitive. Otherwise the lowered
            // name is compared with the lowered suffix.
            const bool caseSensitive = glob.find(":cs") != std::string::npos;
            glob = glob.substr(0, glob.find(':'));
            if (glob.size() < 2 || glob[0] != '*' || glob.find_first_of("*?[", 1) != std::string::npos) continue;
            const std::string suffix = glob.substr(1);
            const std::string& name = caseSensitive ? fileName : lowered;
            if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(),
                                                             caseSensitive ? suffix : lowerASCII(suffix)) != 0)
                continue;
            // atoi reads the leading number up to the first colon, which is the weight.
            const int weight = std::atoi(line.c_str());
            if (weight > bestWeight || (weight == bestWeight && suffix.size() > bestLength)) {
                best = line.substr(first + 1, second - first - 1);
                bestWeight = weight;
                bestLength = suffix.size();
            }
        }
        if (best) break;
    }
    return best;
}

// The program of a desktop entry: the first word of its Exec line, found in
// PATH unless it names a path.
std::optional<std::string> programOf(const std::string& desktopFile) {
    // Only the first Exec line is used. Quotes toggle quoting, a backslash escapes only inside
    // quotes, and an unquoted blank after a word ends it. For example, Exec="/opt/my app/run" %U
    // gives "/opt/my app/run".
    std::vector<std::string> exec = listedIn(desktopFile, "Desktop Entry", "Exec");
    if (exec.empty()) return std::nullopt;
    const std::string& line = exec.front();
    std::string word;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && (line[i] == ' ' || line[i] == '\t')) {
            if (!word.empty()) break;
            continue;
        }
        if (quoted && line[i] == '\\' && i + 1 < line.size()) ++i;
        word += line[i];
    }
    if (word.empty()) return std::nullopt;
    // A word containing '/' must be absolute and executable, and a relative path is rejected. A
    // bare word is searched in PATH for a regular, executable file.
    if (word.find('/') != std::string::npos) {
        if (word[0] == '/' && ::access(word.c_str(), X_OK) == 0) return word;
        return std::nullopt;
    }
    for (const std::string& folder : folderList("PATH", "/usr/local/bin:/usr/bin:/bin")) {
        std::string candidate = folder + "/" + word;
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

// Candidate ids are gathered in this order: the user's mimeapps.list, those in the config folders,
// those in each data folder's applications folder, then each data folder's mimeinfo.cache. The
// first candidate that yields a program wins.
std::optional<std::string> defaultProgramFor(const std::string& mimeType) {
    std::vector<std::string> lists;
    if (auto config = baseFolder("XDG_CONFIG_HOME", "/.config")) lists.push_back(*config + "/mimeapps.list");
    for (const std::string& folder : folderList("XDG_CONFIG_DIRS", "/etc/xdg"))
        lists.push_back(folder + "/mimeapps.list");
    const std::vector<std::string> data = dataFolders();
    for (const std::string& folder : data) lists.push_back(folder + "/applications/mimeapps.list");

    std::vector<std::string> candidates;
    for (const std::string& list : lists)
        for (const std::string& id : listedIn(list, "Default Applications", mimeType)) candidates.push_back(id);
    for (const std::string& folder : data)
        for (const std::string& id : listedIn(folder + "/applications/mimeinfo.cache", "MIME Cache", mimeType))
            candidates.push_back(id);
    for (const std::string& id : candidates) {
        // Ids with '/' are skipped, so an id cannot point outside the applications folders.
        if (id.find('/') != std::string::npos) continue;
        for (const std::string& folder : data) {
            std::string entry = folder + "/applications/" + id;
            // Only the first readable desktop file for an id is tried. If its program cannot be
            // found, `break` moves on to the next candidate rather than to later data folders.
            if (::access(entry.c_str(), R_OK) != 0) continue;
            if (auto program = programOf(entry)) return program;
            break;
        }
    }
    return std::nullopt;
}

// ShellExecuteW reports through its HINSTANCE: values up to 32 are error codes, and any larger
// value, such as the 42 used below, means success.
HINSTANCE shellResult(std::intptr_t code) {
    return reinterpret_cast<HINSTANCE>(code);
}

}  // namespace

// The caller's buffer is taken to hold MAX_PATH units. It is cleared first, so every failure
// leaves an empty string. The folder must exist as a directory, and a UTF-16 length of MAX_PATH or
// more fails because the NUL needs room.
HRESULT SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD, LPWSTR path) {
    if (!path || !isKnown(csidl)) return E_INVALIDARG;
    path[0] = u'\0';
    std::optional<std::string> folder = folderOf(csidl);
    struct stat info {};
    if (!folder || ::stat(folder->c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return E_FAIL;
    std::u16string text = utf16Of(*folder);
    if (text.size() >= MAX_PATH) return E_FAIL;
    text.copy(path, text.size());
    path[text.size()] = u'\0';
    return S_OK;
}

// Only a null or "open" verb, with no parameters and a non-empty file, is handled; anything else
// gets SE_ERR_NOASSOC.
HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR, int) {
    if ((verb && std::u16string_view(verb) != u"open") || (parameters && parameters[0]) || !file || !file[0])
        return shellResult(SE_ERR_NOASSOC);
    std::string target = utf8Of(file);
    // A name that begins with "-" would be read as an option.
    if (target[0] == '-') target = "./" + target;
    char program[] = "xdg-open";
    char* argv[] = {program, target.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp searches PATH for xdg-open. Success only means the child started, not that
    // anything was opened.
    if (::posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return shellResult(SE_ERR_NOASSOC);
    // The program runs on its own; somebody still has to collect its end.
    std::thread([child] {
        int status = 0;
        // waitpid is retried when a signal interrupts it, so the child is always collected.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return shellResult(42);
}

// Only ASSOCSTR_EXECUTABLE is supported. The MIME type comes from the text after the last '/' in
// the association, or from the whole text when there is none: "/home/u/a.pdf" is looked up as
// "a.pdf".
HRESULT AssocQueryStringW(ASSOCF, ASSOCSTR what, LPCWSTR association, LPCWSTR verb, LPWSTR out, DWORD* size) {
    if (what != ASSOCSTR_EXECUTABLE || !association || !size) return E_INVALIDARG;
    if (verb && std::u16string_view(verb) != u"open") return E_FAIL;
    std::string path = utf8Of(association);
    std::optional<std::string> type = mimeTypeOf(path.substr(path.rfind('/') + 1));
    std::optional<std::string> program = type ? defaultProgramFor(*type) : std::nullopt;
    if (!program) return E_FAIL;
    std::u16string text = utf16Of(*program);
    // *size is in and out. It comes in as the buffer's capacity in WCHARs and goes back as the
    // count needed including the NUL. It is set even when E_POINTER is returned, so the caller can
    // allocate and retry.
    const DWORD available = *size;
    *size = DWORD(text.size() + 1);
    if (!out || available < text.size() + 1) return E_POINTER;
    text.copy(out, text.size());
    out[text.size()] = u'\0';
    return S_OK;
}

void* CoTaskMemAlloc(std::size_t size) {
    // A zero-byte request is raised to one byte, so a successful call returns a usable pointer
    // rather than whatever malloc(0) gives.
    return std::malloc(size ? size : 1);
}

void CoTaskMemFree(void* memory) {
    // Frees memory from CoTaskMemAlloc, including the item-id lists and strings returned by the
    // shell code.
    std::free(memory);
}
