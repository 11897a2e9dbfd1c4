/*
 * Serves FormatMessageW for system error codes only, looking the code up in a fixed table of
 * English texts. The text is copied into the caller's buffer, or into a malloc'd block when
 * FORMAT_MESSAGE_ALLOCATE_BUFFER is set. LocalFree releases such a block with free. Source,
 * language and arguments are never read, so no inserts are expanded.
 */
#include <cstdlib>
#include <cstring>

#include "platform/winapi/WinApi.h"

namespace {

// One table entry, pairing an error code with its NUL-terminated UTF-16 text.
struct ErrorText {
    DWORD code;
    const char16_t* text;
};

// The system's own sentences, each ending in a line break as the system's do.
const ErrorText errorTexts[] = {
    {ERROR_SUCCESS, u"The operation completed successfully.\r\n"},
    {ERROR_FILE_NOT_FOUND, u"The system cannot find the file specified.\r\n"},
    {ERROR_PATH_NOT_FOUND, u"The system cannot find the path specified.\r\n"},
    {ERROR_ACCESS_DENIED, u"Access is denied.\r\n"},
    {ERROR_INVALID_HANDLE, u"The handle is invalid.\r\n"},
    {ERROR_NOT_ENOUGH_MEMORY, u"Not enough memory resources are available to process this command.\r\n"},
    {ERROR_NO_MORE_FILES, u"There are no more files.\r\n"},
    {ERROR_WRITE_PROTECT, u"The media is write protected.\r\n"},
    {ERROR_GEN_FAILURE, u"A device attached to the system is not functioning.\r\n"},
    {ERROR_SHARING_VIOLATION, u"The process cannot access the file because it is being used by another process.\r\n"},
    {ERROR_HANDLE_EOF, u"Reached the end of the file.\r\n"},
    {ERROR_NOT_SUPPORTED, u"The request is not supported.\r\n"},
    {ERROR_FILE_EXISTS, u"The file exists.\r\n"},
    {ERROR_INVALID_PARAMETER, u"The parameter is incorrect.\r\n"},
    {ERROR_DISK_FULL, u"There is not enough space on the disk.\r\n"},
    {ERROR_INSUFFICIENT_BUFFER, u"The data area passed to a system call is too small.\r\n"},
    {ERROR_INVALID_NAME, u"The filename, directory name, or volume label syntax is incorrect.\r\n"},
    {ERROR_NEGATIVE_SEEK, u"An attempt was made to move the file pointer before the beginning of the file.\r\n"},
    {ERROR_DIR_NOT_EMPTY, u"The directory is not empty.\r\n"},
    {ERROR_ALREADY_EXISTS, u"Cannot create a file when that file already exists.\r\n"},
    {ERROR_FILENAME_EXCED_RANGE, u"The filename or extension is too long.\r\n"},
    {ERROR_NOT_OWNER, u"Attempt to release mutex not owned by caller.\r\n"},
    {ERROR_INVALID_FLAGS, u"Invalid flags.\r\n"},
    {ERROR_REQUEST_ABORTED, u"The request was aborted.\r\n"},
    {ERROR_MORE_DATA, u"More data is available.\r\n"},
    {ERROR_NO_MORE_ITEMS, u"No more data is available.\r\n"},
    {ERROR_KEY_DELETED, u"Illegal operation attempted on a registry key that has been marked for deletion.\r\n"},
    {ERROR_TIMEOUT, u"This operation returned because the timeout period expired.\r\n"},
};

// Linear search in which the first entry with the code wins; an unknown code gives null.
const char16_t* findText(DWORD code) {
    for (const ErrorText& entry : errorTexts)
        if (entry.code == code) return entry.text;
    return nullptr;
}

// Counts UTF-16 units before the NUL, which every table text has.
DWORD lengthOf(const char16_t* text) {
    DWORD n = 0;
    while (text[n]) ++n;
    return n;
}

}  // namespace

DWORD FormatMessageW(DWORD flags, const void* source, DWORD messageId, DWORD languageId, LPWSTR buffer, DWORD size,
                     void* arguments) {
    // buffer must be non-null even when allocating, because it then holds the address that
    // receives the pointer.
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char16_t* text = findText(messageId);
    if (!text) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    DWORD n = lengthOf(text);
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        // One extra unit for the NUL: "Access is denied.\r\n" is 19 units, so 40 bytes.
        auto* copy = static_cast<WCHAR*>(std::malloc((n + 1) * sizeof(WCHAR)));
        if (!copy) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        std::memcpy(copy, text, (n + 1) * sizeof(WCHAR));
        *reinterpret_cast<LPWSTR*>(buffer) = copy;
        // The length returned excludes the NUL, in both the allocating and the copying path.
        return n;
    }
    // size counts WCHARs and must leave room for the NUL; a 19-unit text needs at least 20.
    if (size < n + 1) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text, (n + 1) * sizeof(WCHAR));
    return n;
}

// Pairs with the malloc in FormatMessageW and returns null to signal success.
HLOCAL LocalFree(HLOCAL memory) {
    std::free(memory);
    return nullptr;
}
