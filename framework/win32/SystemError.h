// Failures of platform calls as framework errors.
#pragma once

#include <string>

#include "framework/core/String.h"
#include "platform/winapi/WinApi.h"

namespace vexa {
class IURI;
}  // namespace vexa

namespace vexa::win32 {

// The platform's description of an error code without its line break; empty
// when the platform has none.
String getErrorText(DWORD code);

// Raises the error that fits the code. A missing file or path (codes 2 and 3)
// is CFileNotFoundError, naming the file when `object` is its URI; the message
// is then used as an extra text, unchanged. Any other code is CError whose
// message is the template with every "%ERRORDESC%" replaced by the code's
// description (the description alone for the null template).
[[noreturn]] void throwSystemError(DWORD code, const String& message, IBase* object = nullptr);

// Whether the path runs through a loop of symbolic links (or through more
// links than the system follows): the platform's code for that says only
// that a device is not functioning.
bool isLinkLoop(const std::string& path);
// Raises CFileError saying that the URI's path runs through a loop of links.
[[noreturn]] void throwLinkLoopError(IURI* uri);

}  // namespace vexa::win32
