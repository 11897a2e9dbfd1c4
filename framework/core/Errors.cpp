/*
 * Builds the messages of the framework's error classes from fixed English phrases, localized texts
 * or the caller's text, and passes each with a name to CError, CException or CObjectError. Object
 * errors keep a %OBJECTDESC% placeholder, which CObjectError fills with the object's description.
 */
#include "framework/core/Errors.h"

#include "framework/services/StringLocalizer.h"

namespace vexa {

namespace {

// Tests isEmpty, unlike orDefaultIfNull below, which tests isNull.
String orDefault(const String& text, const char* fallback) {
    return text->isEmpty() ? String(fallback) : text;
}

String orDefaultIfNull(const String& text, const char* fallback) {
    return text->isNull() ? String(fallback) : text;
}

}  // namespace

// Example: argument "size" and method "resize" give "An invalid argument was passed to method
// 'resize' of '%OBJECTDESC%': size", and the placeholder is then replaced.
CInvalidArgError::CInvalidArgError(const String& argument, const String& method, IBase* object,
                                   const std::type_info* type)
    : CObjectError(object, type,
                   String("An invalid argument was passed to method '") + orDefault(method, "unspecified method") +
                       "' of '%OBJECTDESC%': " + orDefault(argument, "unspecified argument")),
      method(method),
      argument(argument) {}

CInvalidObjectStateError::CInvalidObjectStateError(const String& text, IBase* object, const std::type_info* type)
    : CObjectError(object, type, String("The object is in an invalid state (%OBJECTDESC%): ") + text + "."),
      text(text) {}

CEndOfEnumError::CEndOfEnumError(IBase* object)
    : CInvalidObjectStateError(localize("vexa.CEndOfEnumError.desc", "end of enumeration already reached"), object) {}

CMethodNotImplementedError::CMethodNotImplementedError(const String& method, IBase* object, const std::type_info* type)
    : CObjectError(object, type,
                   String("Method not implemented (%OBJECTDESC%): ") + orDefault(method, "unspecified method") + "."),
      method(method) {}

CInvalidVolumeIDError::CInvalidVolumeIDError(const String& volumeID)
    : CError(String("Invalid volume id: ") + volumeID, String("Invalid Volume ID Error")), volumeID(volumeID) {}

// The null name lets CError pick "Error"; a null message picks the localized general text.
CNoSuchObjectError::CNoSuchObjectError(const String& message)
    : CError(message->isNull() ? localize("vexa.CNoSuchObjectError.desc", "No such object.") : message, String(null)) {}

CParseError::CParseError(const String& message) : CError(message, String("Parse error")) {}

// The localized template's %DESC% is replaced by the caller's description, so a translation may
// put the name anywhere.
CReadOnlyError::CReadOnlyError(const String& description)
    : CError(localize("vexa.readOnlyErrorObjectDesc", "The object (%DESC%) is read-only and cannot be changed.")
                 .replace(String("%DESC%"), description),
             String(null)),
      description(description) {}

// Only a null message is replaced; the name is always "OutOfMemory".
COutOfmemoryException::COutOfmemoryException(const String& message, size_t size)
    : CException(orDefaultIfNull(message, "Unspecified error"), String("OutOfMemory")), size(size) {}

}  // namespace vexa
