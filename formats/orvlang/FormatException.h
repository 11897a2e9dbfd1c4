// Errors of the language-file documents: files that are not in the format,
// and locations that cannot be written.
#pragma once

#include "framework/core/Exception.h"

namespace parlavo::format {

class CFormatException : public vexa::CException {
public:
    CFormatException(const vexa::String& message, const vexa::String& name);
    VEXA_EXCEPTION_CLONE(CFormatException)
};

class CFormatNotSupportedException : public CFormatException {
public:
    // The message is localised at once; a null or empty reason gives the
    // text without reason.
    CFormatNotSupportedException(const vexa::String& reason, const vexa::String& name);
    vexa::String getReason() const { return reason; }
    VEXA_EXCEPTION_CLONE(CFormatNotSupportedException)

private:
    vexa::String reason;
};

}  // namespace parlavo::format
