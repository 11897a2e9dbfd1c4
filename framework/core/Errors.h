// The framework's error classes beyond the root of the tree.
#pragma once

#include "framework/core/Exception.h"

namespace vexa {

class CInvalidArgError : public CObjectError {
public:
    CInvalidArgError(const String& argument, const String& method, IBase* object = nullptr,
                     const std::type_info* type = nullptr);
    String getMethod() const { return method; }
    String getArgument() const { return argument; }
    VEXA_EXCEPTION_CLONE(CInvalidArgError)

private:
    String method;
    String argument;
};

class CInvalidObjectStateError : public CObjectError {
public:
    CInvalidObjectStateError(const String& text, IBase* object = nullptr, const std::type_info* type = nullptr);
    String getText() const { return text; }
    VEXA_EXCEPTION_CLONE(CInvalidObjectStateError)

private:
    String text;
};

class CMethodNotImplementedError : public CObjectError {
public:
    explicit CMethodNotImplementedError(const String& method, IBase* object = nullptr,
                                        const std::type_info* type = nullptr);
    String getMethod() const { return method; }
    VEXA_EXCEPTION_CLONE(CMethodNotImplementedError)

private:
    String method;
};

}  // namespace vexa
