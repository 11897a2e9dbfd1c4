/*
 * Turns platform failures into framework exceptions. getErrorText gets a code's message from the
 * system, and throwSystemError builds its CError text from it, except for missing files and paths,
 * which become CFileNotFoundError instead. isLinkLoop probes a path with stat, and
 * throwLinkLoopError raises the localized loop error for a URI.
 */
#include "framework/win32/SystemError.h"

#include <sys/stat.h>

#include <cerrno>

#include "framework/core/Exception.h"
#include "framework/core/URIErrors.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/URI.h"

namespace vexa::win32 {

String getErrorText(DWORD code) {
    WCHAR* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // buffer, hence the cast of &buffer and the LocalFree below; n counts characters without the
    // terminator.
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, code, 0,
                             reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    // An unknown code gives the empty string, so "%ERRORDESC%" is then replaced by nothing.
    if (n == 0 || !buffer) return String();
    // Only one line break goes: the text is the system's, the break is its framing.
    if (n >= 2 && buffer[n - 2] == u'\r' && buffer[n - 1] == u'\n')
        n -= 2;
    else if (n >= 1 && buffer[n - 1] == u'\n')
        n -= 1;
    String text = String::fromWCharText(buffer, int32_t(n));
    LocalFree(buffer);
    return text;
}

void throwSystemError(DWORD code, const String& message, IBase* object) {
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
        IURI* uri = interfaceCast<IURI>(object);
        bool noText = message->isNull() || message->isEmpty();
        if (uri) {
            if (noText) throw CFileNotFoundError(uri);
            throw CFileNotFoundError(message, uri);
        }
        if (noText) throw CFileNotFoundError();
        throw CFileNotFoundError(message);
    }
    String description = getErrorText(code);
    String text = message->isNull() ? description : message.replace(String("%ERRORDESC%"), description);
    throw CError(text, String(null));
}

bool isLinkLoop(const std::string& path) {
    struct stat info {};
    // errno is read only after stat has failed, since a successful call need not touch it; any
    // other failure gives false.
    return ::stat(path.c_str(), &info) != 0 && errno == ELOOP;
}

void throwLinkLoopError(IURI* uri) {
    throw CFileError(localize(String("vexa.win32.SymbolicLinkLoop"),
                              String("The path of '%URI%' runs through a loop of symbolic links.")),
                     uri);
}

}  // namespace vexa::win32
