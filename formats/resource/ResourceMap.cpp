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

// Surrogates stand for code points above every other unit, so they move
// past the units from U+E000 on.
char16_t codePointRank(char16_t unit) {
    if (unit >= 0xE000) return char16_t(unit - 0x800);
    if (unit >= 0xD800) return char16_t(unit + 0x2000);
    return unit;
}

}  // namespace

bool CResourceMap::CodePointLess::operator()(const std::u16string& a, const std::u16string& b) const {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return codePointRank(a[i]) < codePointRank(b[i]);
    return a.size() < b.size();
}

CResourceMap::CResourceMap(CLocale* locale) : CResourceMap(locale, nullptr) {}

CResourceMap::CResourceMap(CLocale* locale, vexa::IVariant* properties)
    : locale(copyOf(locale)),
      idOrder(vexa::makeObject<vexa::CArray>(10)),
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
    vexa::P<vexa::IArray> snapshot = vexa::makeObject<vexa::CArray>(idOrder->getCount() + 1);
    snapshot->addAll(idOrder.get());
    return vexa::arrayToEnum(snapshot);
}

void CResourceMap::add(IResource* resource) {
    if (!resource) return;
    vexa::String id = resource->getId();
    if (id->isEmpty()) throw CResourceException(vexa::String("Empty id in resource. Could not add resource to map"));
    vexa::CMutexLock lock(mutex);
    auto [at, inserted] = resources.try_emplace(id.toU16(), resource);
    if (inserted)
        idOrder->add(id.get());
    else
        at->second = resource;
}

void CResourceMap::assign(CResourceMap* other) {
    if (!other || other == this) return;
    vexa::CMutexLock lock(mutex);
    vexa::P<CResourceMap> kept = clone();
    clear();
    vexa::CMutexLock otherLock(other->mutex);
    for (int32_t i = 0, n = other->idOrder->getCount(); i < n; ++i) {
        vexa::String id(vexa::interfaceCast<vexa::IString>(other->idOrder->get(i)));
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
    idOrder->clear();
}

vexa::P<CResourceMap> CResourceMap::clone() {
    vexa::CMutexLock lock(mutex);
    auto copy = vexa::makeObject<CResourceMap>(locale.get(), properties.get());
    for (int32_t i = 0, n = idOrder->getCount(); i < n; ++i) {
        vexa::String id(vexa::interfaceCast<vexa::IString>(idOrder->get(i)));
        copy->add(resources.find(id.toU16())->second->clone().get());
    }
    return copy;
}

}  // namespace parlavo::resource
