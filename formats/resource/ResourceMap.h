// The resources of one language, by id, in the order their ids first came.
#pragma once

#include <string>
#include <unordered_map>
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
    // Locale, properties and every resource copied.
    vexa::P<CResourceMap> clone();

private:
    vexa::P<CLocale> locale;
    std::vector<vexa::String> idOrder;
    vexa::P<vexa::CVariantMap> properties;
    // By the id's UTF-16 units: a lookup in a map of a hundred thousand ids
    // hashes the id once instead of comparing it with a dozen others. Only
    // the id order is ever enumerated.
    std::unordered_map<std::u16string, vexa::P<IResource>> resources;
    // Re-entrant: assign holds it while it calls clone, clear and add.
    vexa::P<vexa::IMutex> mutex;
};

}  // namespace parlavo::resource
