// Raised when a resource cannot be put into a resource map.
#pragma once

#include "framework/core/Exception.h"

namespace parlavo::resource {

class CResourceException : public vexa::CException {
public:
    // The message is English and final; the name stays empty.
    explicit CResourceException(const vexa::String& message);
    VEXA_EXCEPTION_CLONE(CResourceException)
};

}  // namespace parlavo::resource
