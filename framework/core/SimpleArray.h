// The growable storage inside the framework's arrays and listener lists, the
// counted holder that arrays share with their enumerators, and the heap sort.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/core/Object.h"

namespace vexa {

// Element types whose bytes can be moved to another address without running
// any code: counted and frail pointers hold nothing that points at themselves.
template <class T>
struct IsRelocatable : std::is_trivially_copyable<T> {};
template <class U>
struct IsRelocatable<P<U>> : std::true_type {};
template <class U>
struct IsRelocatable<PFrail<U>> : std::true_type {};

// Slots from the count up to the capacity always hold empty values. The
// storage grows by the grow step, never by doubling; it is resized in place
// (realloc) so that a long run of appends does not copy the whole array at
// every step.
template <class T>
class TSimpleArray : public CObject {
    static_assert(IsRelocatable<T>::value, "TSimpleArray moves its elements as bytes");

public:
    static constexpr int32_t defaultGrowStep = 10;

    explicit TSimpleArray(int32_t growStep = defaultGrowStep) : growStep(growStep > 0 ? growStep : defaultGrowStep) {}
    ~TSimpleArray() override {
        for (int32_t i = 0; i < capacity; ++i) data[i].~T();
        std::free(data);
    }
    TSimpleArray(const TSimpleArray&) = delete;
    TSimpleArray& operator=(const TSimpleArray&) = delete;

    int32_t getCount() const { return count; }
    int32_t getCapacity() const { return capacity; }
    int32_t getGrowStep() const { return growStep; }
    T* getData() { return data; }
    const T* getData() const { return data; }
    // No range test: callers check indexes where they come from outside.
    T& operator[](int32_t index) { return data[index]; }
    const T& operator[](int32_t index) const { return data[index]; }

    // Exactly n slots. Elements beyond n are released; on exhausted memory
    // (std::bad_alloc) the storage and its contents stay as they were.
    void reserve(int32_t n) {
        if (n < 0) n = 0;
        if (n == capacity) return;
        int32_t keep = count < n ? count : n;
        std::vector<T> doomed = detachRange(keep, count);
        if (n < capacity) {
            for (int32_t i = n; i < capacity; ++i) data[i].~T();
            if (n == 0) {
                std::free(data);
                data = nullptr;
            } else if (void* block = std::realloc(static_cast<void*>(data), size_t(n) * sizeof(T))) {
                data = static_cast<T*>(block);
            }
            capacity = n;
        } else {
            void* block = std::realloc(static_cast<void*>(data), size_t(n) * sizeof(T));
            if (!block) throw std::bad_alloc();
            data = static_cast<T*>(block);
            for (int32_t i = capacity; i < n; ++i) new (data + i) T();
            capacity = n;
        }
        count = keep;
    }

    // Room for `needed` slots: the capacity grows by the grow step, or to
    // `needed` when the step is not enough.
    void ensureCapacity(int64_t needed) {
        if (needed <= capacity) return;
        if (needed > std::numeric_limits<int32_t>::max()) throw std::bad_alloc();
        int64_t grown = int64_t(capacity) + growStep;
        if (grown < needed) grown = needed;
        if (grown > std::numeric_limits<int32_t>::max()) grown = std::numeric_limits<int32_t>::max();
        reserve(int32_t(grown));
    }

    // Opens n empty slots at index (0 to the count), moving the elements from
    // index on n places up.
    void makeRoom(int32_t index, int32_t n) {
        if (n <= 0) return;
        ensureCapacity(int64_t(count) + n);
        std::memmove(static_cast<void*>(data + index + n), static_cast<const void*>(data + index),
                     size_t(count - index) * sizeof(T));
        for (int32_t i = index; i < index + n; ++i) new (data + i) T();
        count += n;
    }

    // Copies n elements from source to destination, growing for destination + n
    // slots; overlapping ranges are copied in the safe direction.
    void moveRange(int32_t destination, int32_t source, int32_t n) {
        if (n <= 0) return;
        ensureCapacity(int64_t(destination) + n);
        if (destination < source) {
            for (int32_t i = 0; i < n; ++i) data[destination + i] = data[source + i];
        } else {
            for (int32_t i = n - 1; i >= 0; --i) data[destination + i] = data[source + i];
        }
    }

    void append(T value) {
        ensureCapacity(int64_t(count) + 1);
        data[count] = std::move(value);
        ++count;
    }

    void insertAt(int32_t index, T value) {
        makeRoom(index, 1);
        data[index] = std::move(value);
    }

    // The element leaves the array before it is released, so code that its
    // release runs (a destructor) finds the array already consistent.
    void removeAt(int32_t index) {
        T doomed = std::move(data[index]);
        std::memmove(static_cast<void*>(data + index), static_cast<const void*>(data + index + 1),
                     size_t(count - index - 1) * sizeof(T));
        new (data + count - 1) T();
        --count;
    }

    // The count becomes n: new slots read as empty, slots past n are released.
    void setCount(int32_t n) {
        if (n > capacity) ensureCapacity(n);
        std::vector<T> doomed = detachRange(n, count);
        count = n;
    }

    void clear() { setCount(0); }

    void compact() {
        if (count < capacity) reserve(count);
    }

    // Keeps the elements for which keep(element) is true, in their order.
    template <class Keep>
    void retain(Keep keep) {
        std::vector<T> doomed;
        int32_t out = 0;
        for (int32_t i = 0; i < count; ++i) {
            if (keep(data[i])) {
                if (out != i) data[out] = std::move(data[i]);
                ++out;
            } else {
                doomed.push_back(std::move(data[i]));
            }
        }
        count = out;
    }

private:
    // Moves the elements of [from, to) out of their slots (leaving them empty)
    // so that the caller releases them after the array is consistent again.
    std::vector<T> detachRange(int32_t from, int32_t to) {
        std::vector<T> doomed;
        if (from >= to) return doomed;
        doomed.reserve(size_t(to - from));
        for (int32_t i = from; i < to; ++i) doomed.push_back(std::move(data[i]));
        return doomed;
    }

    T* data = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;
    int32_t growStep;
};

// The counted holder of one storage, shared by an array and its enumerators so
// that an enumerator keeps the elements alive after the array is gone.
template <class T>
class TCleaningSimpleArray : public CObject {
public:
    explicit TCleaningSimpleArray(int32_t growStep = TSimpleArray<T>::defaultGrowStep) : array(growStep) {}
    TSimpleArray<T> array;
};

// The heap sort of the framework's arrays. The exact procedure decides where
// equal elements end, so it is kept as it is: the build phase leaves the root
// alone and ties stop a sift.
template <class T, class Compare>
void heapSort(T* elements, int32_t n, Compare compare) {
    if (n < 2) return;
    auto at = [elements](int32_t k) -> T& { return elements[k - 1]; };
    auto siftDown = [&](int32_t k, int32_t last) {
        for (;;) {
            int32_t c = 2 * k;
            if (c > last) return;
            if (c < last && compare(at(c + 1), at(c)) > 0) ++c;
            if (compare(at(k), at(c)) >= 0) return;
            std::swap(at(k), at(c));
            k = c;
        }
    };
    for (int32_t k = n / 2; k >= 2; --k) siftDown(k, n);
    for (int32_t last = n; last > 1; --last) {
        siftDown(1, last);
        std::swap(at(1), at(last));
    }
}

}  // namespace vexa
