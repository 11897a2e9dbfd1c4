// The resources of one language, by id, in the order their ids first came.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/resource/IResource.h"
#include "formats/resource/Locale.h"
#include "framework/core/Array.h"
#include "framework/core/Mutex.h"
#include "framework/services/Variant.h"

namespace parlavo::resource {

class CResourceMap : public vexa::CObject {
public:
    // The locale is copied (null stays null); the property map starts empty.
    explicit CResourceMap(CLocale* locale);
    // The properties are copied through the variant copy; anything but a
    // variant map raises CCastError.
    CResourceMap(CLocale* locale, vexa::IVariant* properties);
    CResourceMap(const CResourceMap&) = delete;
    CResourceMap& operator=(const CResourceMap&) = delete;

    vexa::P<CLocale> getLocale() { return locale; }
    void setLocale(CLocale* value);

    // Null when no resource has the id.
    vexa::P<IResource> get(const vexa::String& id);
    // The resources in id order, by position: walking two maps of one file
    // side by side needs no lookup while their orders agree.
    int32_t getCount();
    // Null for a position outside 0 to getCount() - 1.
    vexa::P<IResource> getAt(int32_t index);
    // The ids as they are now, in insertion order; later changes to the map
    // do not show in the enumeration.
    vexa::P<vexa::IEnum> getIds();
    // The map itself, not a copy.
    vexa::P<vexa::CVariantMap> getProperties() { return properties; }

    // Keeps the object, not a copy. A new id goes to the end of the order; a
    // resource with an id already present replaces that one in its place. A
    // null resource is ignored; an empty id raises CResourceException.
    void add(IResource* resource);
    // Takes over the other map's ids in its order: resources this map already
    // has for them are kept (as copies), the others come as empty-text
    // copies of the other map's. Locale and properties stay.
    void assign(CResourceMap* other);
    // Every resource; locale and properties stay.
    void clear();
    // Room for this many resources, so that filling the map from a file
    // moves nothing.
    void reserve(size_t count);
    // Locale, properties and every resource copied.
    vexa::P<CResourceMap> clone();

private:
    // One resource under its id, kept as UTF-16 so that lookups compare and
    // hash the units where they are; the units are found through the id
    // only when hash and length agree, so an entry takes 24 bytes.
    struct Entry {
        vexa::String id;
        uint32_t hash;
        uint32_t length;
        vexa::P<IResource> resource;
    };

    // The position of the id in `entries`, or -1.
    int32_t find(std::u16string_view units, uint32_t hash) const;
    void rebuildIndex(size_t slotCount);

    vexa::P<CLocale> locale;
    vexa::P<vexa::CVariantMap> properties;
    // In the order the ids first came.
    std::vector<Entry> entries;
    // Open addressing over `entries`: a slot holds a position plus one (0 is
    // free). A map of a hundred thousand ids costs four bytes a slot, and a
    // lookup touches one slot and the id it names.
    std::vector<uint32_t> slots;
    // Re-entrant: assign holds it while it calls clone, clear and add.
    vexa::P<vexa::IMutex> mutex;
};

}  // namespace parlavo::resource
