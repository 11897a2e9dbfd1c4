// GUIDs: the identifiers of file formats, filters, kinds of translation
// information and string codecs, and the factory that makes them.
#pragma once

#include "framework/core/GlobalObjFactory.h"
#include "framework/core/String.h"

namespace vexa {

// An immutable GUID.
class IGUID : public virtual IBase {
public:
    using IBase::toString;
    // "{6E55EF01-33AD-47B1-8E20-EF3C35205463}": braces and capital digits.
    virtual String toString() = 0;
    // The same 16 bytes; raises CCastError for an object that is no GUID.
    virtual bool equals(IGUID* other) = 0;
    // A new GUID from the text, or null when the text is not a GUID; this
    // object stays as it is.
    virtual P<IGUID>& parse(P<IGUID>& out, const String& text) = 0;
};

class IGUIDFactory : public virtual IBase {
public:
    // A new random GUID.
    virtual P<IGUID>& createGUID(P<IGUID>& out) = 0;
    // The GUID of "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", with or without
    // braces, in either letter case; raises CException "Error create GUID"
    // for any other text.
    virtual P<IGUID>& createGUIDFromString(P<IGUID>& out, const String& text) = 0;
};

template <>
struct Creator<IGUIDFactory> {
    using Type = IGUIDFactory;
    static P<IGUIDFactory>& create(P<IGUIDFactory>& out);
};

}  // namespace vexa
