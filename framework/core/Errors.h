// The framework's error classes beyond the root of the tree (the URI and
// stream family lives in URIErrors.h).
#pragma once

#include <cstddef>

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

// Reading past the end of an enumeration.
class CEndOfEnumError : public CInvalidObjectStateError {
public:
    explicit CEndOfEnumError(IBase* object = nullptr);
    VEXA_EXCEPTION_CLONE(CEndOfEnumError)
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

class CInvalidVolumeIDError : public CError {
public:
    explicit CInvalidVolumeIDError(const String& volumeID);
    String getVolumeID() const { return volumeID; }
    VEXA_EXCEPTION_CLONE(CInvalidVolumeIDError)

private:
    String volumeID;
};

// A looked-up object that does not exist; a null message gives the general text.
class CNoSuchObjectError : public CError {
public:
    explicit CNoSuchObjectError(const String& message = String(null));
    VEXA_EXCEPTION_CLONE(CNoSuchObjectError)
};

class CParseError : public CError {
public:
    explicit CParseError(const String& message);
    VEXA_EXCEPTION_CLONE(CParseError)
};

// An attempt to change an object that cannot be changed; the description
// names the object.
class CReadOnlyError : public CError {
public:
    explicit CReadOnlyError(const String& description);
    String getDescription() const { return description; }
    VEXA_EXCEPTION_CLONE(CReadOnlyError)

private:
    String description;
};

// An allocation that failed; `size` is the number of bytes asked for.
class COutOfmemoryException : public CException {
public:
    explicit COutOfmemoryException(const String& message, size_t size = 0);
    size_t getSize() const { return size; }
    VEXA_EXCEPTION_CLONE(COutOfmemoryException)

private:
    size_t size;
};

}  // namespace vexa
