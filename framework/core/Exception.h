// The root of the error tree: every error is at once a standard exception and a
// framework object; errors are thrown by value.
#pragma once

#include <exception>
#include <typeinfo>

#include "framework/core/Create.h"
#include "framework/core/String.h"

namespace vexa {

// Gives an exception class a clone of its own class.
#define VEXA_EXCEPTION_CLONE(Class)                                                           \
    ::vexa::P<::vexa::CException>& clone(::vexa::P<::vexa::CException>& out) const override { \
        ::vexa::P<Class> copy;                                                                \
        ::vexa::createObject(copy, *this);                                                    \
        out = std::move(copy);                                                                \
        return out;                                                                           \
    }

class CException : public std::exception, public CObject {
public:
    CException(const String& message, const String& name);
    CException(const CException& other);
    CException& operator=(const CException&) = delete;
    ~CException() override;

    // The message as NUL-terminated text in the code page; valid as long as the
    // exception lives.
    const char* what() const noexcept override;
    String& getName(String& out) const;
    String& getMessage(String& out) const;
    String getName() const { return name; }
    String getMessage() const { return message; }
    // A new exception of the same class carrying the same texts.
    virtual P<CException>& clone(P<CException>& out) const;

protected:
    void setName(const String& text) { name = text; }
    void setMessage(const String& text);

private:
    String name;
    String message;
    // Each exception keeps its own narrow text, so that what() of one error
    // never overwrites the text another caller still reads.
    String whatText;
};

class CError : public CException {
public:
    // A null name selects "Error", a null message "Unspecified error".
    CError(const String& message, const String& name);
    VEXA_EXCEPTION_CLONE(CError)
};

class CObjectError : public CError {
public:
    // The object (or, without one, its type) is described in the message, which
    // replaces every "%OBJECTDESC%" by that description.
    CObjectError(IBase* object, const std::type_info* type, const String& message);
    String& getObjectDescription(String& out) const;
    String getObjectDescription() const { return objectDescription; }
    VEXA_EXCEPTION_CLONE(CObjectError)

protected:
    static String describe(IBase* object, const std::type_info* type);

private:
    String objectDescription;
};

class CCastError : public CObjectError {
public:
    CCastError(IBase* object, const std::type_info& wanted);
    VEXA_EXCEPTION_CLONE(CCastError)
};

}  // namespace vexa
