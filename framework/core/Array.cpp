/*
 * Implements growable arrays of reference-counted objects: CArray over P<IBase> and CConstArray
 * over PC<IBase>. The template ArrayCore holds the bodies both share. Each array keeps its
 * elements in a storage object created in its constructor, and its enumerators are handed that
 * same storage, so they follow insertions and removals made after they were created. Every index a
 * caller passes is checked, and a bad one raises an invalid-argument error with the method, the
 * index and the count. Bulk inserts and removals read their whole input before the array changes.
 */
#include "framework/core/Array.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/Number.h"

namespace vexa {

namespace {

// The bodies shared by CArray (elements P<IBase>) and CConstArray (PC<IBase>).
template <class E>
struct ArrayCore {
    using Obj = decltype(std::declval<E>().get());
    using Storage = TSimpleArray<E>;

    // The message carries the index and the count, as in "index 5 (count 3)", together with the
    // method's name and this array.
    [[noreturn]] static void badIndex(const char* method, int32_t index, int32_t count, IBase* self) {
        throw CInvalidArgError(String("index ") + intToString(index) + " (count " + intToString(count) + ")",
                               String(method), self);
    }

    // An index of an element.
    static void checkElement(Storage& s, int32_t index, const char* method, IBase* self) {
        if (index < 0 || index >= s.getCount()) badIndex(method, index, s.getCount(), self);
    }

    // An index to insert at: -1 or the count mean the end.
    static int32_t insertionIndex(Storage& s, int32_t index, const char* method, IBase* self) {
        // With a count of 3, both -1 and 3 give 3, while 0 to 2 stay as they are and 4 or -2
        // throw.
        if (index == -1) return s.getCount();
        if (index < 0 || index > s.getCount()) badIndex(method, index, s.getCount(), self);
        return index;
    }

    static int32_t indexOf(Storage& s, int32_t from, Obj obj, IBase* self) {
        // A negative start throws. A start at or past the count finds nothing and returns -1.
        if (from < 0) badIndex("indexOf", from, s.getCount(), self);
        for (int32_t i = from; i < s.getCount(); ++i)
            if (s[i].get() == obj) return i;
        return -1;
    }

    static void insertElements(Storage& s, int32_t index, std::vector<E>& items) {
        int32_t n = int32_t(items.size());
        s.makeRoom(index, n);
        // Elements are moved out of items, which is why the vector is taken by non-const reference
        // and is spent afterwards.
        for (int32_t i = 0; i < n; ++i) s[index + i] = std::move(items[size_t(i)]);
    }

    // The elements are read completely before the array changes: an
    // enumeration over this very array would otherwise read its own shifted
    // slots, and one whose count is unknown would never end.
    template <class Enum, class Next>
    static std::vector<E> readAll(Enum* e, Next next) {
        std::vector<E> items;
        if (!e) return items;
        int32_t n = e->getCount();
        // A count of -1 stands for an unknown count, and then hasMoreElements decides the end.
        // Otherwise exactly getCount elements are read.
        if (n != -1) {
            items.reserve(size_t(n));
            for (int32_t i = 0; i < n; ++i) items.push_back(next(e));
        } else {
            while (e->hasMoreElements()) items.push_back(next(e));
        }
        return items;
    }

    template <class Source>
    static std::vector<E> readArray(Source* a) {
        std::vector<E> items;
        if (!a) return items;
        int32_t n = a->getCount();
        items.reserve(size_t(n));
        // Each element is read through get and wrapped in the element type, so an IArray inserted
        // into a CConstArray arrives as const references.
        for (int32_t i = 0; i < n; ++i) items.push_back(E(a->get(i)));
        return items;
    }

    static bool remove(Storage& s, Obj obj) {
        // Only the first occurrence goes, and the result tells whether one was found.
        for (int32_t i = 0; i < s.getCount(); ++i) {
            if (s[i].get() == obj) {
                s.removeAt(i);
                return true;
            }
        }
        return false;
    }

    // Each listed object removes its first remaining occurrence. Which
    // occurrences go does not depend on the order of the list, so one pass
    // over the array serves any number of objects.
    static void removeEach(Storage& s, const std::vector<E>& items) {
        if (items.empty()) return;
        std::unordered_map<Obj, size_t> wanted;
        // Worked example: for the array [A, B, A, C] and the list [A, A, A], A gets a budget of 3.
        // Both As go, [B, C] stays, and the unused third is ignored.
        for (const E& item : items) ++wanted[item.get()];
        s.retain([&](const E& element) {
            auto found = wanted.find(element.get());
            // true keeps the element: it is either not listed or its budget is used up.
            if (found == wanted.end() || found->second == 0) return true;
            --found->second;
            return false;
        });
    }

    static void move(Storage& s, int32_t to, int32_t from, IBase* self) {
        checkElement(s, from, "move", self);
        // to may equal the count, meaning the end, but from must name an element.
        if (to < 0 || to > s.getCount()) badIndex("move", to, s.getCount(), self);
        E* data = s.getData();
        // The element ends in front of the one that was at `to`.
        int32_t target = to > from ? to - 1 : to;
        // With [A, B, C, D]: move(3, 0) gives target 2 and [B, C, A, D], move(0, 3) gives [D, A,
        // B, C], and move(4, 0) puts A last. A to equal to from or from + 1 leaves the array
        // unchanged.
        if (target > from) std::rotate(data + from, data + from + 1, data + target + 1);
        if (target < from) std::rotate(data + target, data + from, data + from + 1);
    }

    static void insertUnique(Storage& s, int32_t index, Obj obj, IBase* self) {
        // -1 becomes the count before either branch, so a present object is moved to the end and
        // an absent one is appended.
        int32_t at = index == -1 ? s.getCount() : index;
        int32_t present = indexOf(s, 0, obj, self);
        if (present != -1) {
            // A present object is moved, never duplicated, and a bad index then throws under the
            // name move.
            move(s, at, present, self);
        } else {
            s.insertAt(insertionIndex(s, at, "insertUnique", self), E(obj));
        }
    }

    static void set(Storage& s, int32_t index, Obj obj, IBase* self) {
        checkElement(s, index, "set", self);
        s[index] = obj;  // the new reference is taken before the old one goes
    }

    static void setCount(Storage& s, int32_t n, IBase* self) {
        // Only negative counts are refused here; growing or shrinking is left to the storage.
        if (n < 0) badIndex("setCount", n, s.getCount(), self);
        s.setCount(n);
    }

    static int32_t compareAscending(const E* a, const E* b) {
        // Nulls sort first and two nulls compare equal. A non-null left element without
        // IComparable raises a cast error; otherwise the left element's compareTo decides.
        if (!a->get()) return b->get() ? -1 : 0;
        if (!b->get()) return 1;
        IComparable* comparable = interfaceCast<IComparable>(a->get());
        if (!comparable) throw CCastError(const_cast<IBase*>(static_cast<const IBase*>(a->get())), typeid(IComparable));
        return comparable->compareTo(const_cast<IBase*>(static_cast<const IBase*>(b->get())));
    }

    static int32_t compareDescending(const E* a, const E* b) {
        // Nulls sort last here, and non-null pairs use the negated ascending result rather than
        // swapped arguments.
        if (!a->get()) return b->get() ? 1 : 0;
        if (!b->get()) return -1;
        return -compareAscending(a, b);
    }

    template <class Compare>
    static void sort(Storage& s, Compare compare) {
        // The comparator receives pointers to the two elements, the form the Comparator callbacks
        // take.
        heapSort(s.getData(), s.getCount(), [&](E& a, E& b) { return compare(&a, &b); });
    }
};

using Core = ArrayCore<P<IBase>>;
using ConstCore = ArrayCore<PC<IBase>>;

// The live enumerator over a shared storage.
template <class E, class Interface>
class TArrayEnum : public CObject, public Interface {
public:
    using Storage = TCleaningSimpleArray<E>;

    // The storage is shared with the array that made the enumerator, so later changes are seen.
    // Calling reset here sets the starting position.
    TArrayEnum(P<Storage> storage, bool reverse) : storage(std::move(storage)), reverse(reverse) { reset(); }

    bool hasMoreElements() override { return position >= 0 && position < storage->array.getCount(); }
    // This is the array's current count, not the number of elements left, and it changes with the
    // array.
    int32_t getCount() override { return storage->array.getCount(); }
    PC<IBase> nextConstElement() override { return next(); }
    // For an empty array the reverse start is -1, so hasMoreElements is false at once.
    void reset() override { position = reverse ? storage->array.getCount() - 1 : 0; }

protected:
    // A reverse enumerator whose array shrank under it stands above the count;
    // it ends there rather than read a slot that is no longer in use.
    E next() {
        if (!hasMoreElements()) throw CEndOfEnumError(this);
        E element = storage->array[position];
        position += reverse ? -1 : 1;
        return element;
    }

    P<Storage> storage;
    int32_t position = 0;
    bool reverse;
};

}  // namespace

class CArray::CEnum : public TArrayEnum<P<IBase>, IEnum> {
public:
    using TArrayEnum::TArrayEnum;
    // Only this class hands out non-const elements; CArray::CConstEnum gives the same elements
    // through nextConstElement as const references.
    P<IBase> nextElement() override { return next(); }
};

class CArray::CConstEnum : public TArrayEnum<P<IBase>, IConstEnum> {
public:
    using TArrayEnum::TArrayEnum;
};

class CConstArray::CConstEnum : public TArrayEnum<PC<IBase>, IConstEnum> {
public:
    using TArrayEnum::TArrayEnum;
};

// Free forms with the comparator signature; the context is ignored.
int32_t compareAscending(const P<IBase>* a, const P<IBase>* b, void*) {
    return Core::compareAscending(a, b);
}

int32_t compareDescending(const P<IBase>* a, const P<IBase>* b, void*) {
    return Core::compareDescending(a, b);
}

// ---- CArray ----------------------------------------------------------------

CArray::CArray(int32_t growStep) {
    // growStep is passed through to the storage, while CConstArray always uses the default step.
    createObject(storage, growStep);
}

void CArray::add(IBase* obj) {
    storage->array.append(P<IBase>(obj));
}

void CArray::addAll(IEnum* e) {
    insertAll(-1, e);
}

void CArray::addAll(IArray* a) {
    insertAll(-1, a);
}

void CArray::insert(int32_t index, IBase* obj) {
    auto& s = storage->array;
    s.insertAt(Core::insertionIndex(s, index, "insert", this), P<IBase>(obj));
}

void CArray::insertAll(int32_t index, IEnum* e) {
    auto& s = storage->array;
    // The index is checked before the enumeration is read, so a bad index throws with the
    // enumeration untouched.
    int32_t at = Core::insertionIndex(s, index, "insertAll", this);
    std::vector<P<IBase>> items = Core::readAll(e, [](IEnum* x) { return x->nextElement(); });
    Core::insertElements(s, at, items);
}

void CArray::insertAll(int32_t index, IArray* a) {
    auto& s = storage->array;
    int32_t at = Core::insertionIndex(s, index, "insertAll", this);
    std::vector<P<IBase>> items = Core::readArray(a);
    Core::insertElements(s, at, items);
}

void CArray::insertBefore(IBase* existing, IBase* obj) {
    // indexOf returns -1 for an object not in the array, and insert reads -1 as the end, so the
    // new element is then appended.
    insert(indexOf(existing), obj);
}

void CArray::insertAllBefore(IBase* existing, IEnum* e) {
    insertAll(indexOf(existing), e);
}

void CArray::insertAllBefore(IBase* existing, IArray* a) {
    insertAll(indexOf(existing), a);
}

bool CArray::remove(IBase* obj) {
    return Core::remove(storage->array, obj);
}

void CArray::removeAt(int32_t index) {
    Core::checkElement(storage->array, index, "removeAt", this);
    storage->array.removeAt(index);
}

void CArray::removeAll(IEnum* e) {
    std::vector<P<IBase>> items;
    // Unlike readAll, the count is not consulted. The enumeration is read to its end before
    // anything is removed.
    if (e)
        while (e->hasMoreElements()) items.push_back(e->nextElement());
    Core::removeEach(storage->array, items);
}

void CArray::removeAll(IArray* a) {
    // A null array reads as empty and removes nothing.
    Core::removeEach(storage->array, Core::readArray(a));
}

void CArray::clear() {
    storage->array.clear();
}

void CArray::insertUnique(int32_t index, IBase* obj) {
    Core::insertUnique(storage->array, index, obj, this);
}

void CArray::move(int32_t to, int32_t from) {
    Core::move(storage->array, to, from, this);
}

int32_t CArray::indexOf(IBase* obj) {
    return Core::indexOf(storage->array, 0, obj, this);
}

int32_t CArray::indexOf(int32_t from, IBase* obj) {
    return Core::indexOf(storage->array, from, obj, this);
}

void CArray::setCount(int32_t n) {
    Core::setCount(storage->array, n, this);
}

int32_t CArray::getCount() {
    return storage->array.getCount();
}

IBase* CArray::get(int32_t index) {
    Core::checkElement(storage->array, index, "get", this);
    return storage->array[index].get();
}

void CArray::set(int32_t index, IBase* obj) {
    Core::set(storage->array, index, obj, this);
}

P<IEnum> CArray::createEnum() {
    P<IEnum> out;
    // The enumerator receives this array's storage, not a copy; false means starting from the
    // front.
    return createObjectAs<CEnum>(out, storage, false);
}

P<IConstEnum> CArray::createConstEnum() {
    P<IConstEnum> out;
    return createObjectAs<CConstEnum>(out, storage, false);
}

P<IEnum> CArray::createReverseEnum() {
    P<IEnum> out;
    // true starts at the last element and walks down.
    return createObjectAs<CEnum>(out, storage, true);
}

P<IConstEnum> CArray::createReverseConstEnum() {
    P<IConstEnum> out;
    return createObjectAs<CConstEnum>(out, storage, true);
}

void CArray::compact() {
    storage->array.compact();
}

void CArray::sort(Comparator cmp, void* context) {
    // context is passed unchanged to every comparison.
    Core::sort(storage->array, [&](const P<IBase>* a, const P<IBase>* b) { return cmp(a, b, context); });
}

void CArray::sort(bool ascending) {
    // Without a comparator, every non-null element that ends up on the left of a comparison must
    // implement IComparable.
    if (ascending)
        Core::sort(storage->array, &Core::compareAscending);
    else
        Core::sort(storage->array, &Core::compareDescending);
}

// ---- CConstArray -----------------------------------------------------------

CConstArray::CConstArray() {
    createObject(storage, TSimpleArray<PC<IBase>>::defaultGrowStep);
}

void CConstArray::add(const IBase* obj) {
    storage->array.append(PC<IBase>(obj));
}

void CConstArray::addAll(IConstEnum* e) {
    insertAll(-1, e);
}

void CConstArray::insert(int32_t index, const IBase* obj) {
    auto& s = storage->array;
    s.insertAt(ConstCore::insertionIndex(s, index, "insert", this), PC<IBase>(obj));
}

void CConstArray::insertAll(int32_t index, IConstEnum* e) {
    auto& s = storage->array;
    int32_t at = ConstCore::insertionIndex(s, index, "insertAll", this);
    std::vector<PC<IBase>> items = ConstCore::readAll(e, [](IConstEnum* x) { return x->nextConstElement(); });
    ConstCore::insertElements(s, at, items);
}

void CConstArray::insertAll(int32_t index, IConstArray* a) {
    auto& s = storage->array;
    int32_t at = ConstCore::insertionIndex(s, index, "insertAll", this);
    std::vector<PC<IBase>> items = ConstCore::readArray(a);
    ConstCore::insertElements(s, at, items);
}

// An IArray can be inserted into a const array, and its elements are taken as const references.
void CConstArray::insertAll(int32_t index, IArray* a) {
    auto& s = storage->array;
    int32_t at = ConstCore::insertionIndex(s, index, "insertAll", this);
    std::vector<PC<IBase>> items = ConstCore::readArray(a);
    ConstCore::insertElements(s, at, items);
}

void CConstArray::insertBefore(const IBase* existing, const IBase* obj) {
    insert(indexOf(existing), obj);
}

void CConstArray::insertAllBefore(const IBase* existing, IConstEnum* e) {
    insertAll(indexOf(existing), e);
}

void CConstArray::insertAllBefore(const IBase* existing, IConstArray* a) {
    insertAll(indexOf(existing), a);
}

void CConstArray::insertAllBefore(const IBase* existing, IArray* a) {
    insertAll(indexOf(existing), a);
}

bool CConstArray::remove(const IBase* obj) {
    return ConstCore::remove(storage->array, obj);
}

void CConstArray::removeAt(int32_t index) {
    ConstCore::checkElement(storage->array, index, "removeAt", this);
    storage->array.removeAt(index);
}

void CConstArray::removeAll(IConstEnum* e) {
    std::vector<PC<IBase>> items;
    if (e)
        while (e->hasMoreElements()) items.push_back(e->nextConstElement());
    ConstCore::removeEach(storage->array, items);
}

void CConstArray::clear() {
    storage->array.clear();
}

void CConstArray::insertUnique(int32_t index, const IBase* obj) {
    ConstCore::insertUnique(storage->array, index, obj, this);
}

void CConstArray::move(int32_t to, int32_t from) {
    ConstCore::move(storage->array, to, from, this);
}

int32_t CConstArray::indexOf(const IBase* obj) {
    return ConstCore::indexOf(storage->array, 0, obj, this);
}

int32_t CConstArray::indexOf(int32_t from, const IBase* obj) {
    return ConstCore::indexOf(storage->array, from, obj, this);
}

int32_t CConstArray::getCount() {
    return storage->array.getCount();
}

void CConstArray::setCount(int32_t n) {
    ConstCore::setCount(storage->array, n, this);
}

const IBase* CConstArray::get(int32_t index) {
    ConstCore::checkElement(storage->array, index, "get", this);
    return storage->array[index].get();
}

void CConstArray::set(int32_t index, const IBase* obj) {
    ConstCore::set(storage->array, index, obj, this);
}

P<IConstEnum> CConstArray::createConstEnum() {
    P<IConstEnum> out;
    return createObjectAs<CConstEnum>(out, storage, false);
}

void CConstArray::compact() {
    storage->array.compact();
}

void CConstArray::sort(Comparator cmp, void* context) {
    ConstCore::sort(storage->array, [&](const PC<IBase>* a, const PC<IBase>* b) { return cmp(a, b, context); });
}

void CConstArray::sort(bool ascending) {
    if (ascending)
        ConstCore::sort(storage->array, &ConstCore::compareAscending);
    else
        ConstCore::sort(storage->array, &ConstCore::compareDescending);
}

// ---- creators ----------------------------------------------------------------

P<IConstArray> createConstArray() {
    P<IConstArray> out;
    return createObjectAs<CConstArray>(out);
}

P<IEnum> arrayToEnum(const P<IArray>& array) {
    // The enumerator comes from the array itself, so it is live over that array's storage.
    return array->createEnum();
}

P<IConstEnum> arrayToConstEnum(const P<IArray>& array) {
    return array->createConstEnum();
}

}  // namespace vexa
