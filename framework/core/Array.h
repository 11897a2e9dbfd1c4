// The counted arrays that hand lists of objects across interfaces: CArray
// behind IArray and the read-only CConstArray behind IConstArray. Elements are
// compared by identity (the same object pointer), never by value.
#pragma once

#include <cstdint>

#include "framework/core/Enum.h"
#include "framework/core/SimpleArray.h"

namespace vexa {

class IArray : public virtual IBase {
public:
    // Receives the addresses of two element slots and the caller's context.
    using Comparator = int32_t (*)(const P<IBase>* a, const P<IBase>* b, void* context);

    virtual void add(IBase* obj) = 0;
    virtual void addAll(IEnum* e) = 0;
    virtual void addAll(IArray* a) = 0;
    // Index -1 means the end.
    virtual void insert(int32_t index, IBase* obj) = 0;
    virtual void insertAll(int32_t index, IEnum* e) = 0;
    virtual void insertAll(int32_t index, IArray* a) = 0;
    // At the index of the first element that is `existing`; at the end when absent.
    virtual void insertBefore(IBase* existing, IBase* obj) = 0;
    virtual void insertAllBefore(IBase* existing, IEnum* e) = 0;
    virtual void insertAllBefore(IBase* existing, IArray* a) = 0;
    // Removes the first element that is obj.
    virtual bool remove(IBase* obj) = 0;
    virtual void removeAt(int32_t index) = 0;
    virtual void removeAll(IEnum* e) = 0;
    virtual void removeAll(IArray* a) = 0;
    virtual void clear() = 0;
    // Moves obj to index when present, else inserts it there.
    virtual void insertUnique(int32_t index, IBase* obj) = 0;
    // Puts the element at `from` in front of the element now at `to`.
    virtual void move(int32_t to, int32_t from) = 0;
    virtual int32_t indexOf(IBase* obj) = 0;
    virtual int32_t indexOf(int32_t from, IBase* obj) = 0;
    virtual void setCount(int32_t n) = 0;
    virtual int32_t getCount() = 0;
    // No reference is added.
    virtual IBase* get(int32_t index) = 0;
    virtual void set(int32_t index, IBase* obj) = 0;
    virtual int32_t size() = 0;
    // Enumerators read the array live: they see changes made after their creation.
    virtual P<IEnum> createEnum() = 0;
    virtual P<IConstEnum> createConstEnum() = 0;
    virtual P<IEnum> createReverseEnum() = 0;
    virtual P<IConstEnum> createReverseConstEnum() = 0;
    virtual bool contains(IBase* obj) = 0;
    virtual bool isEmpty() = 0;
    virtual void removeAll() = 0;
    // Shrinks the storage to the count.
    virtual void compact() = 0;
    virtual IBase* getAt(int32_t index) = 0;
    virtual void sort(Comparator cmp, void* context) = 0;
    // Through IComparable; null elements order first ascending, last descending.
    virtual void sort(bool ascending) = 0;
};

class IConstArray : public virtual IBase {
public:
    using Comparator = int32_t (*)(const PC<IBase>* a, const PC<IBase>* b, void* context);

    virtual void add(const IBase* obj) = 0;
    virtual void addAll(IConstEnum* e) = 0;
    virtual void insert(int32_t index, const IBase* obj) = 0;
    virtual void insertAll(int32_t index, IConstEnum* e) = 0;
    virtual void insertAll(int32_t index, IConstArray* a) = 0;
    virtual void insertAll(int32_t index, IArray* a) = 0;
    virtual void insertBefore(const IBase* existing, const IBase* obj) = 0;
    virtual void insertAllBefore(const IBase* existing, IConstEnum* e) = 0;
    virtual void insertAllBefore(const IBase* existing, IConstArray* a) = 0;
    virtual void insertAllBefore(const IBase* existing, IArray* a) = 0;
    virtual bool remove(const IBase* obj) = 0;
    virtual void removeAt(int32_t index) = 0;
    virtual void removeAll(IConstEnum* e) = 0;
    virtual void clear() = 0;
    virtual void insertUnique(int32_t index, const IBase* obj) = 0;
    virtual void move(int32_t to, int32_t from) = 0;
    virtual int32_t indexOf(const IBase* obj) = 0;
    virtual int32_t indexOf(int32_t from, const IBase* obj) = 0;
    virtual int32_t getCount() = 0;
    virtual void setCount(int32_t n) = 0;
    virtual int32_t size() = 0;
    virtual const IBase* get(int32_t index) = 0;
    virtual void set(int32_t index, const IBase* obj) = 0;
    virtual P<IConstEnum> createConstEnum() = 0;
    virtual bool contains(const IBase* obj) = 0;
    virtual bool isEmpty() = 0;
    virtual void removeAll() = 0;
    virtual void compact() = 0;
    virtual const IBase* getAt(int32_t index) = 0;
    virtual void sort(Comparator cmp, void* context) = 0;
    virtual void sort(bool ascending) = 0;
};

// The comparisons of sort(bool): nulls first (ascending) or last (descending),
// otherwise IComparable::compareTo of the first element; an element without
// IComparable raises CCastError.
int32_t compareAscending(const P<IBase>* a, const P<IBase>* b, void* context);
int32_t compareDescending(const P<IBase>* a, const P<IBase>* b, void* context);

class CArray : public CObject, public IArray {
public:
    using Storage = TCleaningSimpleArray<P<IBase>>;

    explicit CArray(int32_t growStep = TSimpleArray<P<IBase>>::defaultGrowStep);
    // A copy would share the storage with its source.
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    void add(IBase* obj) override;
    void addAll(IEnum* e) override;
    void addAll(IArray* a) override;
    void insert(int32_t index, IBase* obj) override;
    void insertAll(int32_t index, IEnum* e) override;
    void insertAll(int32_t index, IArray* a) override;
    void insertBefore(IBase* existing, IBase* obj) override;
    void insertAllBefore(IBase* existing, IEnum* e) override;
    void insertAllBefore(IBase* existing, IArray* a) override;
    bool remove(IBase* obj) override;
    void removeAt(int32_t index) override;
    void removeAll(IEnum* e) override;
    void removeAll(IArray* a) override;
    void clear() override;
    void insertUnique(int32_t index, IBase* obj) override;
    void move(int32_t to, int32_t from) override;
    int32_t indexOf(IBase* obj) override;
    int32_t indexOf(int32_t from, IBase* obj) override;
    void setCount(int32_t n) override;
    int32_t getCount() override;
    IBase* get(int32_t index) override;
    void set(int32_t index, IBase* obj) override;
    int32_t size() override { return getCount(); }
    P<IEnum> createEnum() override;
    P<IConstEnum> createConstEnum() override;
    P<IEnum> createReverseEnum() override;
    P<IConstEnum> createReverseConstEnum() override;
    bool contains(IBase* obj) override { return indexOf(obj) != -1; }
    bool isEmpty() override { return getCount() == 0; }
    void removeAll() override { clear(); }
    void compact() override;
    IBase* getAt(int32_t index) override { return get(index); }
    void sort(Comparator cmp, void* context) override;
    void sort(bool ascending) override;

private:
    class CEnum;
    class CConstEnum;

    P<Storage> storage;
};

class CConstArray : public CObject, public IConstArray {
public:
    using Storage = TCleaningSimpleArray<PC<IBase>>;

    CConstArray();
    CConstArray(const CConstArray&) = delete;
    CConstArray& operator=(const CConstArray&) = delete;

    void add(const IBase* obj) override;
    void addAll(IConstEnum* e) override;
    void insert(int32_t index, const IBase* obj) override;
    void insertAll(int32_t index, IConstEnum* e) override;
    void insertAll(int32_t index, IConstArray* a) override;
    void insertAll(int32_t index, IArray* a) override;
    void insertBefore(const IBase* existing, const IBase* obj) override;
    void insertAllBefore(const IBase* existing, IConstEnum* e) override;
    void insertAllBefore(const IBase* existing, IConstArray* a) override;
    void insertAllBefore(const IBase* existing, IArray* a) override;
    bool remove(const IBase* obj) override;
    void removeAt(int32_t index) override;
    void removeAll(IConstEnum* e) override;
    void clear() override;
    void insertUnique(int32_t index, const IBase* obj) override;
    void move(int32_t to, int32_t from) override;
    int32_t indexOf(const IBase* obj) override;
    int32_t indexOf(int32_t from, const IBase* obj) override;
    int32_t getCount() override;
    void setCount(int32_t n) override;
    int32_t size() override { return getCount(); }
    const IBase* get(int32_t index) override;
    void set(int32_t index, const IBase* obj) override;
    P<IConstEnum> createConstEnum() override;
    bool contains(const IBase* obj) override { return indexOf(obj) != -1; }
    bool isEmpty() override { return getCount() == 0; }
    void removeAll() override { clear(); }
    void compact() override;
    const IBase* getAt(int32_t index) override { return get(index); }
    void sort(Comparator cmp, void* context) override;
    void sort(bool ascending) override;

private:
    class CConstEnum;

    P<Storage> storage;
};

P<IConstArray> createConstArray();

// Enumerations over a held array (the holder must hold one).
P<IEnum> arrayToEnum(const P<IArray>& array);
P<IConstEnum> arrayToConstEnum(const P<IArray>& array);

}  // namespace vexa
