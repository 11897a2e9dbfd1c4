/*
 * Implements the root of the error tree. CException keeps a name, a message and a narrow copy of
 * the message for what(), and CError supplies default texts. CObjectError describes the object at
 * fault and puts that description into the message, and CCastError names both types of a failed
 * cast. Derived constructors change name or message through the protected setters once the base
 * constructor has run.
 */
#include "framework/core/Exception.h"

namespace vexa {

CException::CException(const String& message, const String& name) : name(name) {
    setMessage(message);
}

CException::CException(const CException& other)
    : std::exception(other), CObject(other), name(other.name), message(other.message), whatText(other.whatText) {}

CException::~CException() = default;

void CException::setMessage(const String& text) {
    message = text;
    // The narrow copy is rebuilt on every change, so what() always matches the current message.
    whatText = toCPStringTerminated(text);
}

const char* CException::what() const noexcept {
    return static_cast<const char*>(whatText->getData());
}

String& CException::getName(String& out) const {
    out = name;
    return out;
}

String& CException::getMessage(String& out) const {
    out = message;
    return out;
}

P<CException>& CException::clone(P<CException>& out) const {
    // This base version copies as a CException; every subclass overrides it through
    // VEXA_EXCEPTION_CLONE to keep its class.
    return createObject(out, *this);
}

CError::CError(const String& message, const String& name) : CException(message, name) {
    // The base constructor stored the raw texts; these calls overwrite nulls, so a null name
    // becomes "Error".
    setName(name->isNull() ? String("Error") : name);
    setMessage(message->isNull() ? String("Unspecified error") : message);
}

String CObjectError::describe(IBase* object, const std::type_info* type) {
    if (object) {
        String text;
        object->toString(text);
        return String("object: ") + text;
    }
    if (type) return String("object class: ") + String::fromCPText(typeName(*type).c_str());
    return String("unknown object");
}

CObjectError::CObjectError(IBase* object, const std::type_info* type, const String& message)
    : CError(String(""), String("Object error")), objectDescription(describe(object, type)) {
    if (message->isNull())
        setMessage(objectDescription);
    else
        setMessage(message.replace(String("%OBJECTDESC%"), objectDescription));
}

String& CObjectError::getObjectDescription(String& out) const {
    out = objectDescription;
    return out;
}

namespace {
String castMessage(IBase* object, const std::type_info& wanted) {
    return String::fromCPText(
        ("Error casting a '" + typeNameOf(object) + "' object to '" + typeName(wanted) + "'.").c_str());
}
}  // namespace

CCastError::CCastError(IBase* object, const std::type_info& wanted)
    : CObjectError(object, nullptr, castMessage(object, wanted)) {
    // Overrides the "Object error" name set by CObjectError.
    setName(String("Cast error"));
}

}  // namespace vexa
