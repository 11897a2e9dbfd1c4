// The texts of a chunked language file as objects: a resource has an id, a
// comment and a property map; a string resource holds one text, a string
// array an ordered list of string resources.
#pragma once

#include <cstdint>

#include "framework/core/String.h"
#include "framework/services/Variant.h"

namespace parlavo::resource {

class CResourceLocationList;

// What getKind answers; constant per class.
enum EResourceKind : int32_t {
    ResourceKindString = 0,
    ResourceKindStringArray = 1,
};

// Flags of an entry, kept on its property map. An absent key reads as the
// default given beside it.
inline constexpr char visibleProperty[] = "orvlang.resource.visible";  // true when absent
inline constexpr char revisitProperty[] = "orvlang.resource.revisit";  // false when absent
// The same flags as the file keeps them for a whole string array.
inline constexpr char arrayVisibleProperty[] = "resource.property.visible";          // true when absent
inline constexpr char arrayRevisitProperty[] = "orvlang.resource.property.revisit";  // false when absent

class IResource : public virtual vexa::IBase {
public:
    virtual vexa::String getId() = 0;
    virtual vexa::String getComment() = 0;
    virtual void setComment(const vexa::String& comment) = 0;
    virtual int32_t getKind() = 0;
    virtual vexa::P<CResourceLocationList> getLocations() = 0;
    // The map itself: changes through it change the resource.
    virtual vexa::P<vexa::CVariantMap> getProperties() = 0;
    // False while the resource has no property map yet (every property reads
    // as its default): a file's entries rarely carry any, so the map is made
    // on first use.
    virtual bool hasProperties() = 0;
    // Deep copies: nothing but the location objects is shared with this one.
    virtual vexa::P<IResource> clone() = 0;
    // A copy whose texts (every element's text, for an array) are empty.
    virtual vexa::P<IResource> cloneEmpty() = 0;
    // A string: its text is empty. An array: one of its elements is empty
    // (so an array without elements is not).
    virtual bool isEmpty() = 0;
};

class IStringResource : public virtual IResource {
public:
    virtual vexa::String getString() = 0;
    virtual void setString(const vexa::String& text) = 0;
};

class IStringArrayResource : public virtual IResource {
public:
    virtual int32_t getCount() = 0;
    // Null for an index outside 0 to getCount() - 1.
    virtual IStringResource* getAt(int32_t index) = 0;
};

}  // namespace parlavo::resource
