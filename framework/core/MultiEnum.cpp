/*
 * Chains several enumerations into one and keeps objects in named partitions. TMultiEnum stores
 * its sub-enumerations in an array, walks them by index and holds the one currently delivering;
 * any enumeration call locks it against further add. CPartitionedBucket maps partition names to
 * arrays in a value list and creates an array on the first add to a name. Every other operation
 * goes through select, which yields one partition for a given name, or every partition for the
 * null string.
 */
#include "framework/core/MultiEnum.h"

#include "framework/core/Errors.h"
#include "framework/services/StringLocalizer.h"

namespace vexa {

// ---- multi-enumerations -----------------------------------------------------

template <class Sub, class Interface>
TMultiEnum<Sub, Interface>::TMultiEnum() {
    createObjectAs<CArray>(subEnums);
}

template <class Sub, class Interface>
void TMultiEnum<Sub, Interface>::addSub(Sub* e, const char* key, const char* text) {
    if (locked) throw CInvalidObjectStateError(localize(String(key), String(text)), this);
    if (!e) throw CInvalidArgError(String("e"), String("add"), this);
    subEnums->add(e);
    // A count of -1 is sticky: sub counts 3, -1 and 5 give -1, while 3 and 4 give 7.
    int32_t n = e->getCount();
    if (n == -1) {
        totalCount = -1;
    } else if (totalCount != -1) {
        totalCount += n;
    }
}

template <class Sub, class Interface>
Sub* TMultiEnum<Sub, Interface>::advance() {
    locked = true;
    // A drained current sub is dropped before the search, so the loop below resumes at the next
    // index.
    if (current && !current->hasMoreElements()) {
        current = nullptr;
        ++index;
    }
    // Empty subs are skipped. With subs holding 0 and 2 elements, index 0 is passed over and sub 1
    // becomes current.
    while (!current) {
        if (index >= subEnums->getCount()) return nullptr;
        Sub* next = dynamic_cast<Sub*>(subEnums->get(index));
        if (next->hasMoreElements()) {
            current = next;
        } else {
            ++index;
        }
    }
    return current.get();
}

template <class Sub, class Interface>
bool TMultiEnum<Sub, Interface>::hasMoreElements() {
    // Positions current on a sub that still has elements but consumes nothing, so repeated calls
    // give the same answer.
    return advance() != nullptr;
}

template <class Sub, class Interface>
int32_t TMultiEnum<Sub, Interface>::getCount() {
    locked = true;
    return totalCount;
}

template <class Sub, class Interface>
PC<IBase> TMultiEnum<Sub, Interface>::nextConstElement() {
    Sub* sub = advance();
    if (!sub) throw CEndOfEnumError(this);
    return sub->nextConstElement();
}

template <class Sub, class Interface>
void TMultiEnum<Sub, Interface>::reset() {
    locked = true;
    index = 0;
    current = nullptr;
}

// Explicit instantiations are needed because the template's members are defined in this source
// file.
template class TMultiEnum<IEnum, IEnum>;
template class TMultiEnum<IConstEnum, IConstEnum>;

void CMultiEnum::add(IEnum* e) {
    addSub(e, "vexa.CMultiEnum.addLocked",
           "No more sub enums can be added to a multi enum after one of its IEnum methods has been called.");
}

P<IBase> CMultiEnum::nextElement() {
    IEnum* sub = advance();
    if (!sub) throw CEndOfEnumError(this);
    return sub->nextElement();
}

void CConstMultiEnum::add(IConstEnum* e) {
    addSub(e, "vexa.CConstMultiEnum.addLocked",
           "No more sub enums can be added to a multi enum after one of its IConstEnum methods has been called.");
}

P<CMultiEnum> createMultiEnum() {
    return makeObject<CMultiEnum>();
}

P<CConstMultiEnum> createConstMultiEnum() {
    return makeObject<CConstMultiEnum>();
}

// ---- partitioned bucket ------------------------------------------------------

CPartitionedBucket::CPartitionedBucket() : partitions(false) {}

IArray* CPartitionedBucket::findPartition(const String& name) {
    return dynamic_cast<IArray*>(partitions.get(name).get());
}

// Creates and registers an empty array under the name when none exists, so add and addAll always
// have a partition to fill.
IArray* CPartitionedBucket::obtainPartition(const String& name) {
    if (IArray* found = findPartition(name)) return found;
    P<IArray> created;
    createObjectAs<CArray>(created);
    partitions.set(name, created.get());
    return created.get();
}

std::vector<P<IArray>> CPartitionedBucket::select(const String& partition) {
    std::vector<P<IArray>> arrays;
    // A named partition yields zero or one array. The null name collects every partition whose
    // value is an array.
    if (!partition->isNull()) {
        if (IArray* found = findPartition(partition)) arrays.emplace_back(found);
        return arrays;
    }
    P<IConstEnum> names = partitions.createNameEnum();
    while (names->hasMoreElements()) {
        if (IArray* found = findPartition(String(enumNextString(names.get())))) arrays.emplace_back(found);
    }
    return arrays;
}

void CPartitionedBucket::add(const String& partition, IBase* obj) {
    obtainPartition(partition)->add(obj);
}

void CPartitionedBucket::addAll(const String& partition, IEnum* e) {
    obtainPartition(partition)->addAll(e);
}

bool CPartitionedBucket::remove(const String& partition, IBase* obj) {
    bool removed = false;
    // Every selected array is tried without stopping at the first hit. With the null name, the
    // object is therefore removed from each partition holding it, and the result is true if any
    // removal succeeded.
    for (const P<IArray>& array : select(partition))
        if (array->remove(obj)) removed = true;
    return removed;
}

void CPartitionedBucket::removeAll(const String& partition, IEnum* e) {
    // An enumeration can be read once; every partition gets the same elements.
    P<IArray> items;
    createObjectAs<CArray>(items);
    // A null enumeration leaves items empty, so nothing is removed.
    if (e) items->addAll(e);
    for (const P<IArray>& array : select(partition)) array->removeAll(items.get());
}

void CPartitionedBucket::clear(const String& partition) {
    // The null name drops every partition, not only their contents; counts stay 0 until add
    // creates partitions again.
    if (partition->isNull()) {
        partitions.clear();
    } else {
        partitions.remove(partition);
    }
}

int32_t CPartitionedBucket::getCount(const String& partition) {
    int32_t total = 0;
    for (const P<IArray>& array : select(partition)) total += array->getCount();
    return total;
}

bool CPartitionedBucket::contains(const String& partition, IBase* obj) {
    for (const P<IArray>& array : select(partition))
        if (array->contains(obj)) return true;
    return false;
}

P<IEnum> CPartitionedBucket::createEnum(const String& partition) {
    std::vector<P<IArray>> arrays = select(partition);
    // A named but absent partition gets an empty enumeration rather than an exception.
    if (!partition->isNull()) return arrays.empty() ? createEmptyEnum() : arrays[0]->createEnum();
    P<CMultiEnum> multi = createMultiEnum();
    // Partitions are chained in the order select returns them.
    for (const P<IArray>& array : arrays) multi->add(array->createEnum().get());
    return P<IEnum>(std::move(multi));
}

P<IConstEnum> CPartitionedBucket::createConstEnum(const String& partition) {
    std::vector<P<IArray>> arrays = select(partition);
    if (!partition->isNull()) return arrays.empty() ? P<IConstEnum>(createEmptyEnum()) : arrays[0]->createConstEnum();
    P<CConstMultiEnum> multi = createConstMultiEnum();
    for (const P<IArray>& array : arrays) multi->add(array->createConstEnum().get());
    return P<IConstEnum>(std::move(multi));
}

// Also true when nothing is selected, as for an absent name.
bool CPartitionedBucket::isEmpty(const String& partition) {
    for (const P<IArray>& array : select(partition))
        if (!array->isEmpty()) return false;
    return true;
}

void CPartitionedBucket::compact(const String& partition) {
    for (const P<IArray>& array : select(partition)) array->compact();
}

}  // namespace vexa
