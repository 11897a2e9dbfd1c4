#include "framework/win32/SystemError.h"

#include <string>

#include "framework/core/Exception.h"

namespace vexa::win32 {

String getErrorText(DWORD code) {
    return String::fromCPText(("error " + std::to_string(code)).c_str());
}

void throwSystemError(DWORD code, const String& message) {
    throw CError(message.replace(String("%ERRORDESC%"), getErrorText(code)), String(null));
}

}  // namespace vexa::win32
