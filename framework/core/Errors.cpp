#include "framework/core/Errors.h"

namespace vexa {

namespace {
String orDefault(const String& text, const char* fallback) {
    return text->isEmpty() ? String(fallback) : text;
}
}  // namespace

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

CMethodNotImplementedError::CMethodNotImplementedError(const String& method, IBase* object, const std::type_info* type)
    : CObjectError(object, type,
                   String("Method not implemented (%OBJECTDESC%): ") + orDefault(method, "unspecified method") + "."),
      method(method) {}

}  // namespace vexa
