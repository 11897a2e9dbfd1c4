// The object model: reference-counted objects reached through interfaces,
// counted pointers and interface casts.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace vexa {

class String;
class IBase;

// One entry of the list of aggregated parts that queryInterface may name.
struct PartEntry {
    IBase* part = nullptr;
    PartEntry* next = nullptr;
};

// Root interface of every framework object; every interface derives from it
// virtually so that an object has exactly one IBase part.
class IBase {
public:
    virtual ~IBase() = default;
    virtual void addRef() = 0;
    virtual void release() = 0;
    // Asked before every interface cast: false refuses the cast; true allows it
    // and may name a delegate object or a list of aggregated parts.
    virtual bool queryInterface(const std::type_info& wanted, IBase*& delegate, PartEntry*& parts) = 0;
    virtual String& toString(String& out) = 0;
};

// Locked counter functions.
inline void atomicIncrement(int32_t& counter) {
    std::atomic_ref<int32_t>(counter).fetch_add(1, std::memory_order_relaxed);
}
// Returns true while the new value is not 0.
inline bool atomicDecrement(int32_t& counter) {
    return std::atomic_ref<int32_t>(counter).fetch_sub(1, std::memory_order_acq_rel) != 1;
}
// Returns the value before the addition.
inline int32_t atomicAdd(int32_t& counter, int32_t n) {
    return std::atomic_ref<int32_t>(counter).fetch_add(n, std::memory_order_acq_rel);
}
// Returns n.
inline int32_t atomicSubtract(int32_t& counter, int32_t n) {
    std::atomic_ref<int32_t>(counter).fetch_sub(n, std::memory_order_acq_rel);
    return n;
}

// Holder of the reference count.
class CReferencable {
public:
    static constexpr int32_t deadCount = -1000000;

    CReferencable() = default;
    // A copy is a new object with its own single owner; it must not inherit the
    // owners its source happened to have when it was copied.
    CReferencable(const CReferencable&) : count(1) {}
    CReferencable& operator=(const CReferencable&) { return *this; }
    virtual ~CReferencable() = default;

    virtual void addRef() { atomicIncrement(count); }
    virtual void release();
    virtual void deleteThis();

    int32_t getRefCount() const { return std::atomic_ref<const int32_t>(count).load(); }

protected:
    int32_t count = 1;
};

// Base class of every framework object.
class CObject : public CReferencable, public virtual IBase {
public:
    CObject() = default;
    CObject(const CObject& other) : CReferencable(other), IBase() {}
    CObject& operator=(const CObject&) { return *this; }

    void addRef() override { CReferencable::addRef(); }
    void release() override { CReferencable::release(); }
    bool queryInterface(const std::type_info&, IBase*&, PartEntry*&) override { return true; }
    String& toString(String& out) override;
};

// The name of a type as the framework shows it: "class " and the qualified name.
std::string typeName(const std::type_info& type);
// The run-time type name of an object (of its most derived class).
std::string typeNameOf(const IBase* object);

// Counted pointer: owns one reference to its pointee while it is not null.
// P<const T> is the variant for pointees that are only read (PC<T>).
template <class T>
class P {
    using Mutable = std::remove_const_t<T>;
    static void ref(T* p) {
        if (p) const_cast<Mutable*>(p)->addRef();
    }
    static void unref(T* p) {
        if (p) const_cast<Mutable*>(p)->release();
    }

public:
    using element_type = T;

    P() noexcept = default;
    P(std::nullptr_t) noexcept {}
    P(T* p) : ptr(p) { ref(p); }
    P(const P& other) : ptr(other.ptr) { ref(ptr); }
    P(P&& other) noexcept : ptr(other.ptr) { other.ptr = nullptr; }
    // Converting move: takes the source's reference over.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    P(P<U>&& other)
    noexcept : ptr(other.detach()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    P(const P<U>& other) : ptr(other.get()) {
        ref(ptr);
    }
    ~P() { unref(ptr); }

    // The new pointee gains its reference before the old one is released, so
    // assigning an object its own pointee never deletes it.
    P& operator=(T* p) {
        ref(p);
        T* old = ptr;
        ptr = p;
        unref(old);
        return *this;
    }
    P& operator=(const P& other) { return *this = other.ptr; }
    P& operator=(P&& other) noexcept {
        if (this != &other) {
            T* old = ptr;
            ptr = other.ptr;
            other.ptr = nullptr;
            unref(old);
        }
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    P& operator=(P<U>&& other) {
        T* old = ptr;
        ptr = other.detach();
        unref(old);
        return *this;
    }
    P& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    T* get() const noexcept { return ptr; }
    T* operator->() const noexcept { return ptr; }
    T& operator*() const noexcept { return *ptr; }
    explicit operator bool() const noexcept { return ptr != nullptr; }
    bool isNull() const noexcept { return ptr == nullptr; }

    void reset() {
        T* old = ptr;
        ptr = nullptr;
        unref(old);
    }
    // Gives the reference up without releasing it.
    T* detach() noexcept {
        T* p = ptr;
        ptr = nullptr;
        return p;
    }
    // Takes over a reference that the caller owns (the constructor's one).
    void attach(T* p) {
        T* old = ptr;
        ptr = p;
        unref(old);
    }

    friend bool operator==(const P& a, const P& b) noexcept { return a.ptr == b.ptr; }
    friend bool operator==(const P& a, std::nullptr_t) noexcept { return a.ptr == nullptr; }

private:
    T* ptr = nullptr;
};

template <class T>
using PC = P<const T>;

// Entry of listener lists: holds a reference only while `owned` is set, so a
// list does not keep frail listeners alive. An empty entry is null and owned.
template <class T>
class PFrail {
public:
    PFrail() noexcept = default;
    PFrail(T* p, bool own) : object(p), owned(own) {
        if (owned && object) object->addRef();
    }
    PFrail(const PFrail& other) : object(other.object), owned(other.owned) {
        if (owned && object) object->addRef();
    }
    PFrail(PFrail&& other) noexcept : object(other.object), owned(other.owned) {
        other.object = nullptr;
        other.owned = true;
    }
    ~PFrail() { reset(); }
    PFrail& operator=(const PFrail& other) {
        if (this != &other) {
            PFrail copy(other);
            swap(copy);
        }
        return *this;
    }
    PFrail& operator=(PFrail&& other) noexcept {
        if (this != &other) {
            reset();
            swap(other);
        }
        return *this;
    }
    void reset() {
        T* old = object;
        bool wasOwned = owned;
        object = nullptr;
        owned = true;
        if (wasOwned && old) old->release();
    }
    void swap(PFrail& other) noexcept {
        std::swap(object, other.object);
        std::swap(owned, other.owned);
    }
    T* get() const noexcept { return object; }
    T* operator->() const noexcept { return object; }
    bool isOwned() const noexcept { return owned; }
    explicit operator bool() const noexcept { return object != nullptr; }

private:
    T* object = nullptr;
    bool owned = true;
};

// Holders of one object for code that can only carry a plain pointer (the
// user-data pointer of a library callback).
class IInstanceWrapper {
public:
    virtual ~IInstanceWrapper() = default;
    virtual void deleteThis() { delete this; }
};

class CInstanceWrapper : public IInstanceWrapper {
public:
    explicit CInstanceWrapper(IBase* object) : object(object) {
        if (object) object->addRef();
    }
    ~CInstanceWrapper() override {
        if (object) object->release();
    }
    CInstanceWrapper(const CInstanceWrapper&) = delete;
    CInstanceWrapper& operator=(const CInstanceWrapper&) = delete;
    IBase* object;
};

class CInstanceWrapperWeak : public IInstanceWrapper {
public:
    explicit CInstanceWrapperWeak(IBase* object) : object(object) {}
    IBase* object;
};

namespace detail {
// Returns the I* that tryCast produced, as void*.
void* interfaceCastStep(IBase* object, const std::type_info& wanted, bool followDelegate, void* (*tryCast)(IBase*));
template <class I>
void* dynamicCastTo(IBase* object) {
    return dynamic_cast<I*>(object);
}
[[noreturn]] void throwCastError(IBase* object, const std::type_info& wanted);

template <class T>
IBase* asIBase(T* object) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, IBase>)
        return const_cast<IBase*>(object);
    else
        return object ? static_cast<IBase*>(const_cast<std::remove_cv_t<T>*>(object)) : nullptr;
}
}  // namespace detail

// The object's part that implements I, or null; adds no reference.
template <class I, class T>
I* interfaceCast(T* object, bool followDelegate = true) {
    IBase* base = detail::asIBase(object);
    if (!base) return nullptr;
    return static_cast<I*>(detail::interfaceCastStep(base, typeid(I), followDelegate, &detail::dynamicCastTo<I>));
}
template <class I, class T>
I* interfaceCast(const P<T>& object, bool followDelegate = true) {
    return interfaceCast<I>(object.get(), followDelegate);
}

// As interfaceCast, but a non-null object that cannot be cast raises CCastError.
template <class I, class T>
I* interfaceCastOrThrow(T* object) {
    IBase* base = detail::asIBase(object);
    if (!base) return nullptr;
    I* result = interfaceCast<I>(base, true);
    if (!result) detail::throwCastError(base, typeid(I));
    return result;
}
template <class I, class T>
I* interfaceCastOrThrow(const P<T>& object) {
    return interfaceCastOrThrow<I>(object.get());
}

// The object (or the end of its delegate chain) as IBase; raises CCastError
// when an object of the chain refuses.
IBase* castToIBase(IBase* object);

}  // namespace vexa
