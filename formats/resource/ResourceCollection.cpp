/*
 * Keeps a collection's maps under the text form of each map's locale and holds its own copies of
 * the source and target locales, which are new objects separate from the caller's.
 */
#include "formats/resource/ResourceCollection.h"

namespace parlavo::resource {

namespace {

// Null stays null; otherwise a new CLocale made by its copy constructor, which looks the codes up
// again.
vexa::P<CLocale> copyOf(CLocale* locale) {
    return locale ? vexa::makeObject<CLocale>(*locale) : nullptr;
}

}  // namespace

CResourceCollection::CResourceCollection() : properties(vexa::createVariantMap()) {}

void CResourceCollection::setSourceLocale(CLocale* locale) {
    sourceLocale = copyOf(locale);
}

void CResourceCollection::setTargetLocale(CLocale* locale) {
    targetLocale = copyOf(locale);
}

vexa::P<CResourceMap> CResourceCollection::getMap(CLocale* locale) {
    if (!locale) return nullptr;
    // Lookup goes by text, so a separately built "de-DE" locale finds the map filed under another
    // "de-DE" locale object.
    auto found = maps.find(locale->toString());
    return found == maps.end() ? nullptr : found->second;
}

void CResourceCollection::addMap(CResourceMap* map) {
    if (!map) return;
    vexa::P<CLocale> locale = map->getLocale();
    if (!locale) return;
    maps[locale->toString()] = map;
}

vexa::P<CResourceCollection> CResourceCollection::clone() {
    auto copy = vexa::makeObject<CResourceCollection>();
    // Each map is cloned under its existing key. The property map is copied into a new map, and
    // the setters copy the locales again.
    for (const auto& [key, map] : maps) copy->maps.emplace(key, map->clone());
    copy->properties = vexa::createVariantMapFrom(properties.get());
    copy->setSourceLocale(sourceLocale.get());
    copy->setTargetLocale(targetLocale.get());
    return copy;
}

}  // namespace parlavo::resource
