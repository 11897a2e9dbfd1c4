// The records of running processes that the system information hands out,
// and the vector-backed list that holds the process tree.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "framework/core/Create.h"
#include "framework/core/SystemInformation.h"

namespace vexa {

// A list over a std::vector of P<T>, so the list holds its elements through P<T>. Any index
// outside 0 to count minus one raises std::out_of_range through checked.
template <class T>
class CVectorList : public CObject, public virtual IList<T> {
public:
    using typename IList<T>::IIterator;
    using typename IList<T>::iterator;
    using typename IList<T>::const_iterator;
    using typename IList<T>::Compare;

    CVectorList() = default;
    CVectorList(const CVectorList&) = delete;
    CVectorList& operator=(const CVectorList&) = delete;

    // Duplicates are kept; add never checks for an existing entry.
    void add(T* element) override { storage.emplace_back(element); }
    void set(int32_t index, T* element) override { storage[checked(index)] = element; }
    void removeAt(int32_t index) override { storage.erase(storage.begin() + checked(index)); }
    // Only the first entry holding this exact object is removed.
    bool remove(T* element) override {
        const int32_t index = indexOf(element);
        if (index == -1) return false;
        removeAt(index);
        return true;
    }
    P<T> get(int32_t index) override { return storage[checked(index)]; }
    // Matches by object identity, never by value. The result is -1 when the element is absent.
    int32_t indexOf(T* element) override {
        for (size_t i = 0; i < storage.size(); ++i)
            if (storage[i].get() == element) return static_cast<int32_t>(i);
        return -1;
    }
    bool contains(T* element) override { return indexOf(element) != -1; }
    bool isEmpty() override { return storage.empty(); }
    int32_t getCount() override { return static_cast<int32_t>(storage.size()); }
    void clear() override { storage.clear(); }
    // compare must be a strict ordering on the raw pointers, as std::sort requires.
    void sort(const Compare& compare) override {
        std::sort(storage.begin(), storage.end(),
                  [&compare](const P<T>& a, const P<T>& b) { return compare(a.get(), b.get()); });
    }

    const_iterator begin() const override { return constBegin(); }
    // An add, removeAt or clear may move the vector's storage, so a position taken before it no
    // longer points into the list.
    iterator begin() override { return iterator(makeObject<_iterator>(storage.data())); }
    const_iterator end() const override { return constEnd(); }
    iterator end() override { return iterator(makeObject<_iterator>(storage.data() + storage.size())); }
    const_iterator constBegin() const override { return const_iterator(makeObject<_const_iterator>(storage.data())); }
    const_iterator constEnd() const override {
        return const_iterator(makeObject<_const_iterator>(storage.data() + storage.size()));
    }

    // Each holds only its place in the storage, no reference to the list. The
    // two kinds never equal each other.
    template <bool constant>
    class CPosition : public CObject, public virtual IIterator {
    public:
        // For an empty list, begin and end hold the same address and therefore compare equal.
        explicit CPosition(const P<T>* position) : position(position) {}
        // Two positions are equal only when they are of the same kind and point at the same slot,
        // which is how a loop detects end.
        bool equals(IIterator* other) override {
            CPosition* same = interfaceCast<CPosition>(other);
            return same && same->position == position;
        }
        // next and get do no bounds check, so they are valid only before end.
        void next() override { ++position; }
        P<T> get() override { return *position; }

    private:
        const P<T>* position;
    };
    using _iterator = CPosition<false>;
    using _const_iterator = CPosition<true>;

private:
    size_t checked(int32_t index) const {
        if (index < 0 || static_cast<size_t>(index) >= storage.size())
            throw std::out_of_range("invalid vector<T> subscript");
        return static_cast<size_t>(index);
    }

    std::vector<P<T>> storage;
};

namespace win32 {

class CProcessInformation : public CObject, public virtual IProcessInformation {
public:
    CProcessInformation(uint32_t processId, uint32_t parentProcessId, const String& executableName);

    uint32_t getProcessId() override { return processId; }
    uint32_t getParentProcessId() override { return parentProcessId; }
    String getExecutableName() override { return executableName; }

private:
    const uint32_t processId;
    const uint32_t parentProcessId;
    const String executableName;
};

class CProcessInformationNode : public CProcessInformation, public virtual IProcessInformationNode {
public:
    CProcessInformationNode(uint32_t processId, uint32_t parentProcessId, const String& executableName);

    // Returns a new list each call; see the definition.
    P<IList<IProcessInformationNode>> getChildren() override;
    // Only while the tree is being built; afterwards the tree is read-only.
    void addChild(IProcessInformationNode* child);

private:
    // Created in the constructor and never replaced.
    P<CVectorList<IProcessInformationNode>> children;
};

}  // namespace win32

}  // namespace vexa
