#include "formats/resource/ResourceMap.h"

#include <algorithm>

#include "formats/resource/ResourceException.h"

namespace parlavo::resource {

namespace {

vexa::P<CLocale> copyOf(CLocale* locale) {
    return locale ? vexa::makeObject<CLocale>(*locale) : nullptr;
}

vexa::P<vexa::CVariantMap> copyOfProperties(vexa::IVariant* properties) {
    if (!properties) return vexa::createVariantMap();
    vexa::P<vexa::IVariant> copy = properties->clone();
    return vexa::interfaceCastOrThrow<vexa::CVariantMap>(copy.get());
}

}  // namespace

CResourceMap::CResourceMap(CLocale* locale) : CResourceMap(locale, nullptr) {}

CResourceMap::CResourceMap(CLocale* locale, vexa::IVariant* properties)
    : locale(copyOf(locale)),
      properties(copyOfProperties(properties)),
      mutex(vexa::createMutex()) {}

void CResourceMap::setLocale(CLocale* value) {
    locale = copyOf(value);
}

vexa::P<IResource> CResourceMap::get(const vexa::String& id) {
    vexa::CMutexLock lock(mutex);
    auto found = resources.find(id.toU16());
    return found == resources.end() ? nullptr : found->second;
}

vexa::P<vexa::IEnum> CResourceMap::getIds() {
    vexa::CMutexLock lock(mutex);
    vexa::P<vexa::IArray> snapshot = vexa::makeObject<vexa::CArray>(int32_t(idOrder.size()) + 1);
    for (const vexa::String& id : idOrder) snapshot->add(id.get());
    return vexa::arrayToEnum(snapshot);
}

void CResourceMap::add(IResource* resource) {
    if (!resource) return;
    vexa::String id = resource->getId();
    if (id->isEmpty()) throw CResourceException(vexa::String("Empty id in resource. Could not add resource to map"));
    vexa::CMutexLock lock(mutex);
    auto [at, inserted] = resources.try_emplace(id.toU16(), resource);
    if (inserted)
        idOrder.push_back(id);
    else
        at->second = resource;
}

void CResourceMap::assign(CResourceMap* other) {
    if (!other || other == this) return;
    vexa::CMutexLock lock(mutex);
    vexa::P<CResourceMap> kept = clone();
    clear();
    vexa::CMutexLock otherLock(other->mutex);
    for (const vexa::String& id : other->idOrder) {
        if (vexa::P<IResource> mine = kept->get(id)) {
            add(mine.get());
        } else {
            vexa::P<IResource> theirs = other->get(id);
            if (theirs) add(theirs->cloneEmpty().get());
        }
    }
}

void CResourceMap::clear() {
    vexa::CMutexLock lock(mutex);
    resources.clear();
    idOrder.clear();
}

vexa::P<CResourceMap> CResourceMap::clone() {
    vexa::CMutexLock lock(mutex);
    auto copy = vexa::makeObject<CResourceMap>(locale.get(), properties.get());
    copy->idOrder.reserve(idOrder.size());
    copy->resources.reserve(resources.size());
    for (const vexa::String& id : idOrder) copy->add(resources.find(id.toU16())->second->clone().get());
    return copy;
}

}  // namespace parlavo::resource
