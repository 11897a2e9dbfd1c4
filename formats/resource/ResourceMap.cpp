/*
 * Keeps resources in a vector in the order their ids first came, and finds them through an
 * open-addressing table of positions, probed linearly from a 32-bit hash of the id's UTF-16 units.
 * Both get and add convert the id to a wide string before hashing, so one id matches in any
 * encoding it arrives in. Once any slot exists, the slot count is a power of two of at least 16,
 * and add keeps the table at most half full, so find stops at a free slot. Every public method
 * takes the map's mutex, and clone and assign go through add, so they build their index anew.
 */
#include "formats/resource/ResourceMap.h"

#include <algorithm>
#include <functional>

#include "formats/resource/ResourceException.h"

namespace parlavo::resource {

namespace {

// A null locale stays null; otherwise the map holds its own copy, so later changes to the caller's
// locale do not reach it.
vexa::P<CLocale> copyOf(CLocale* locale) {
    return locale ? vexa::makeObject<CLocale>(*locale) : nullptr;
}

vexa::P<vexa::CVariantMap> copyOfProperties(vexa::IVariant* properties) {
    if (!properties) return vexa::createVariantMap();
    vexa::P<vexa::IVariant> copy = properties->clone();
    return vexa::interfaceCastOrThrow<vexa::CVariantMap>(copy.get());
}

// The view points into the buffer of `wide`, so it is valid only while that string lives; the byte
// length halved gives the number of UTF-16 units.
std::u16string_view unitsOf(const vexa::String& wide) {
    return {static_cast<const char16_t*>(wide->getData()), size_t(wide->getByteLength() / 2)};
}

// Folds the library's size_t hash to 32 bits by xoring its upper half into the lower one, which is
// what Entry stores.
uint32_t hashOf(std::u16string_view units) {
    size_t hash = std::hash<std::u16string_view>()(units);
    return uint32_t(hash ^ (hash >> 32));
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
    vexa::String wide = vexa::toWCharString(id);
    std::u16string_view units = unitsOf(wide);
    vexa::CMutexLock lock(mutex);
    int32_t at = find(units, hashOf(units));
    return at < 0 ? nullptr : entries[size_t(at)].resource;
}

int32_t CResourceMap::getCount() {
    vexa::CMutexLock lock(mutex);
    return int32_t(entries.size());
}

vexa::P<IResource> CResourceMap::getAt(int32_t index) {
    vexa::CMutexLock lock(mutex);
    if (index < 0 || size_t(index) >= entries.size()) return nullptr;
    return entries[size_t(index)].resource;
}

vexa::P<vexa::IEnum> CResourceMap::getIds() {
    vexa::CMutexLock lock(mutex);
    vexa::P<vexa::IArray> snapshot = vexa::makeObject<vexa::CArray>(int32_t(entries.size()) + 1);
    for (const Entry& entry : entries) snapshot->add(entry.id.get());
    return vexa::arrayToEnum(snapshot);
}

// An empty table, on a new or cleared map, finds nothing. Otherwise probing starts at hash & mask
// and wraps forward to the first free slot; hash and length are compared first, so units are read
// only for likely matches.
int32_t CResourceMap::find(std::u16string_view units, uint32_t hash) const {
    if (slots.empty()) return -1;
    size_t mask = slots.size() - 1;
    for (size_t i = hash & mask; slots[i] != 0; i = (i + 1) & mask) {
        const Entry& entry = entries[slots[i] - 1];
        if (entry.hash == hash && entry.length == units.size() && unitsOf(entry.id) == units)
            return int32_t(slots[i] - 1);
    }
    return -1;
}

// Places every entry anew at the first free slot from its hash; slotCount must be a power of two
// for the mask. Example: hash 0x25 with 16 slots starts at slot 5.
void CResourceMap::rebuildIndex(size_t slotCount) {
    slots.assign(slotCount, 0);
    size_t mask = slotCount - 1;
    for (size_t at = 0; at < entries.size(); ++at) {
        size_t i = entries[at].hash & mask;
        while (slots[i] != 0) i = (i + 1) & mask;
        slots[i] = uint32_t(at + 1);
    }
}

void CResourceMap::add(IResource* resource) {
    if (!resource) return;
    vexa::String id = resource->getId();
    // This check comes before the lock, so a refused resource leaves the map untouched.
    if (id->isEmpty()) throw CResourceException(vexa::String("Empty id in resource. Could not add resource to map"));
    vexa::String wide = vexa::toWCharString(id);
    std::u16string_view units = unitsOf(wide);
    uint32_t hash = hashOf(units);
    vexa::CMutexLock lock(mutex);
    int32_t at = find(units, hash);
    if (at >= 0) {
        entries[size_t(at)].resource = resource;
        return;
    }
    // Kept at most half full, so that a search ends at a free slot soon.
    if ((entries.size() + 1) * 2 > slots.size()) rebuildIndex(std::max<size_t>(16, slots.size() * 2));
    entries.push_back({wide, hash, uint32_t(units.size()), resource});
    size_t mask = slots.size() - 1;
    size_t i = hash & mask;
    while (slots[i] != 0) i = (i + 1) & mask;
    // The slot holds the new position plus one, which after push_back equals entries.size().
    slots[i] = uint32_t(entries.size());
}

void CResourceMap::reserve(size_t count) {
    vexa::CMutexLock lock(mutex);
    // A count no larger than what is present does nothing. Otherwise the table gets the smallest
    // power of two from 16 that is at least twice the count: 3 gives 16 and 5000 gives 16384. It
    // never shrinks.
    if (count <= entries.size()) return;
    entries.reserve(count);
    size_t wanted = 16;
    while (wanted < count * 2) wanted *= 2;
    if (wanted > slots.size()) rebuildIndex(wanted);
}

void CResourceMap::assign(CResourceMap* other) {
    if (!other || other == this) return;
    vexa::CMutexLock lock(mutex);
    // The copy is taken before clearing, so kept resources come back as copies, not as the old
    // objects.
    vexa::P<CResourceMap> kept = clone();
    clear();
    vexa::CMutexLock otherLock(other->mutex);
    reserve(other->entries.size());
    for (const Entry& entry : other->entries) {
        // This map's resource under the id wins. Otherwise the other's comes as an empty-text
        // copy, and the result follows the other's order.
        if (vexa::P<IResource> mine = kept->get(entry.id))
            add(mine.get());
        else if (entry.resource)
            add(entry.resource->cloneEmpty().get());
    }
}

void CResourceMap::clear() {
    vexa::CMutexLock lock(mutex);
    entries.clear();
    slots.clear();
}

vexa::P<CResourceMap> CResourceMap::clone() {
    vexa::CMutexLock lock(mutex);
    auto copy = vexa::makeObject<CResourceMap>(locale.get(), properties.get());
    copy->reserve(entries.size());
    for (const Entry& entry : entries) copy->add(entry.resource->clone().get());
    return copy;
}

}  // namespace parlavo::resource
