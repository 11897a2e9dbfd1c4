// The languages of one language file: a resource map per locale, and which
// of them is the source and which the target language.
#pragma once

#include <map>

#include "formats/resource/Locale.h"
#include "formats/resource/ResourceMap.h"
#include "framework/services/Variant.h"

namespace parlavo::resource {

class CResourceCollection : public vexa::CObject {
public:
    // No locales, no maps.
    CResourceCollection();
    CResourceCollection(const CResourceCollection&) = delete;
    CResourceCollection& operator=(const CResourceCollection&) = delete;

    // The setters keep copies of the locales.
    vexa::P<CLocale> getSourceLocale() { return sourceLocale; }
    void setSourceLocale(CLocale* locale);
    vexa::P<CLocale> getTargetLocale() { return targetLocale; }
    void setTargetLocale(CLocale* locale);

    // Maps are filed under the text form of their locale, so two locales
    // with the same text share one map.
    vexa::P<CResourceMap> getMap(CLocale* locale);
    // Null when the locale is unset or has no map.
    vexa::P<CResourceMap> getSourceMap() { return getMap(sourceLocale.get()); }
    vexa::P<CResourceMap> getTargetMap() { return getMap(targetLocale.get()); }
    // Replaces a map filed under the same text; a null map or one without
    // locale is ignored.
    void addMap(CResourceMap* map);

    vexa::P<vexa::CVariantMap> getProperties() { return properties; }

    // Every map and every resource copied, the locales too.
    vexa::P<CResourceCollection> clone();

private:
    vexa::P<CLocale> sourceLocale;
    vexa::P<CLocale> targetLocale;
    vexa::P<vexa::CVariantMap> properties;
    std::map<vexa::String, vexa::P<CResourceMap>> maps;
};

}  // namespace parlavo::resource
