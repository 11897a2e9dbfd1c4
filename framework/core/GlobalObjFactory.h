// The process-wide service locator: every service is a singleton obtained by
// its type through vexa::get<T>, created on first request and destroyed at
// process end, newest first.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>

#include "framework/core/Create.h"
#include "framework/core/Mutex.h"

namespace vexa {

// The creator callback of the singleton obtained by vexa::get<K>. `Type` is
// the type the factory holds (the key type unless a specialisation says
// otherwise). The default builds K itself; interfaces and classes that need
// wiring specialise it beside their implementation.
template <class K>
struct Creator {
    using Type = K;
    static P<Type>& create(P<Type>& out) { return createObject(out); }
};

class CGlobalObjFactory : public CObject {
public:
    class IPtrHolder {
    public:
        virtual ~IPtrHolder() = default;
        virtual void deleteThis() { delete this; }
        // The address of the counted pointer the holder keeps.
        virtual void* get() = 0;
    };

    // Keeps the singleton in a separately allocated cell that never moves, so
    // the address handed out stays valid as long as the holder lives.
    template <class T>
    class CPtrHolderImpl : public IPtrHolder {
    public:
        ~CPtrHolderImpl() override { delete cell; }
        void* get() override { return cell; }
        P<T>* cell = nullptr;
    };

    struct FactoryHolder {
        P<CGlobalObjFactory> factory;
        uint32_t ready[2];
        uint32_t dead[2];
    };

    CGlobalObjFactory();
    ~CGlobalObjFactory() override;

    // The process-wide record; set up on the first call.
    static FactoryHolder& instance();

    // The address of the counted pointer to the singleton of `key`, created with
    // `creator` on the first request.
    template <class T>
    P<T>* getOrCreate(const void* key, P<T>& (*creator)(P<T>&)) {
        if (void* found = lookup(key)) return static_cast<P<T>*>(found);
        struct Build {
            static IPtrHolder* run(void* context) {
                auto creatorFn = reinterpret_cast<P<T>& (*)(P<T>&)>(context);
                P<T> made;
                creatorFn(made);
                auto* holder = new CPtrHolderImpl<T>();
                holder->cell = new P<T>(std::move(made));
                return holder;
            }
        };
        return static_cast<P<T>*>(create(key, &Build::run, reinterpret_cast<void*>(creator)));
    }

    // Number of registered singletons (for tests and diagnostics).
    size_t size();

private:
    friend class CPrivateObjFactoryScope;

    void* lookup(const void* key);
    void* create(const void* key, IPtrHolder* (*build)(void*), void* context);
    void destroyHolders();

    std::map<uintptr_t, IPtrHolder*> holders;
    std::deque<IPtrHolder*> creationOrder;
    P<IMutexFactory> mutexFactory;
    P<IMutex> creationMutex;
    P<IMutex> lookupMutex;
    // Keys whose creator is running; a creator that asks for its own type would
    // otherwise recurse until the stack is gone.
    std::set<const void*> beingCreated;
};

// The process-wide mutex that guards the set-up of the factory.
P<IMutex>& globalCreationMutex();

// The accessor everybody uses: a reference to the counted pointer in the
// singleton's holder. Each accessor owns its own key, so two accessors of one
// type are two singletons.
template <class K>
P<typename Creator<K>::Type>& get() {
    static const char key = 0;
    P<CGlobalObjFactory> factory = CGlobalObjFactory::instance().factory;
    return *factory->getOrCreate<typename Creator<K>::Type>(&key, &Creator<K>::create);
}

// Replaces the process-wide factory by a fresh one for the lifetime of the
// scope, so that a test's singletons neither see nor leave state behind. Not
// for use while other threads request singletons.
class CPrivateObjFactoryScope {
public:
    CPrivateObjFactoryScope();
    ~CPrivateObjFactoryScope();
    CPrivateObjFactoryScope(const CPrivateObjFactoryScope&) = delete;
    CPrivateObjFactoryScope& operator=(const CPrivateObjFactoryScope&) = delete;

private:
    P<CGlobalObjFactory> saved;
};

}  // namespace vexa
