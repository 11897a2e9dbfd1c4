// Failures of platform calls as framework errors.
#pragma once

#include "framework/core/String.h"
#include "platform/winapi/WinApi.h"

namespace vexa::win32 {

// The platform's description of an error code.
String getErrorText(DWORD code);

// Raises the error that fits the code, with "%ERRORDESC%" in the message
// replaced by the code's description.
[[noreturn]] void throwSystemError(DWORD code, const String& message);

}  // namespace vexa::win32
