#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/winapi/Utf16.h"
#include "platform/winapi/WinApi.h"

namespace {

// Files here carry no version resource: a file that exists answers that it
// has none, a missing one that it is missing.
DWORD noResource(LPCWSTR fileName) {
    if (!fileName || !*fileName) return ERROR_INVALID_PARAMETER;
    std::string path = plv::winapi::utf8Of(std::u16string_view(fileName));
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return winapiErrorFromErrno(errno);
    return ERROR_RESOURCE_TYPE_NOT_FOUND;
}

}  // namespace

DWORD GetFileVersionInfoSizeW(LPCWSTR fileName, DWORD* handle) {
    if (handle) *handle = 0;
    SetLastError(noResource(fileName));
    return 0;
}

BOOL GetFileVersionInfoW(LPCWSTR fileName, DWORD handle, DWORD length, void* data) {
    SetLastError(noResource(fileName));
    return FALSE;
}

BOOL VerQueryValueW(const void* block, LPCWSTR subBlock, void** buffer, UINT* length) {
    // No block can have been read, so there is nothing to find in one.
    if (buffer) *buffer = nullptr;
    if (length) *length = 0;
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
}
