/*
 * Passes the message to the framework exception and leaves the exception's name empty.
 */
#include "formats/resource/ResourceException.h"

namespace parlavo::resource {

CResourceException::CResourceException(const vexa::String& message) : vexa::CException(message, vexa::String()) {}

}  // namespace parlavo::resource
