// The enumerations through which every framework list of objects or names is
// read, and the empty enumeration that stands for an empty result.
#pragma once

#include <cstdint>

#include "framework/core/Create.h"
#include "framework/core/IString.h"

namespace vexa {

class IConstEnum : public virtual IBase {
public:
    virtual bool hasMoreElements() = 0;
    // The number of elements the enumeration delivers in all (not the number
    // left); -1 when it cannot tell.
    virtual int32_t getCount() = 0;
    // Raises CEndOfEnumError past the end; the enumeration then stays where it was.
    virtual PC<IBase> nextConstElement() = 0;
    virtual void reset() = 0;
};

class IEnum : public virtual IConstEnum {
public:
    virtual P<IBase> nextElement() = 0;
};

class CEmptyEnum : public CObject, public IEnum {
public:
    bool hasMoreElements() override { return false; }
    int32_t getCount() override { return 0; }
    PC<IBase> nextConstElement() override;
    P<IBase> nextElement() override;
    void reset() override {}
};

P<IEnum> createEmptyEnum();

// The next element as a string, null when it is no string; CEndOfEnumError past
// the end. Strings are immutable, so the constant element is handed out as is.
P<IString> enumNextString(IConstEnum* enumeration);
P<IString> nextString(IEnum* enumeration);

}  // namespace vexa
