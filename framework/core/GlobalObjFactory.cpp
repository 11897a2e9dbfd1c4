/*
 * Sets up the process-wide factory record on the first call to instance() and runs the per-key
 * lookup and creation behind vexa::get. A function-local static HolderRecord builds the factory
 * under globalCreationMutex and then writes the ready marker pair; instance() waits until both
 * words match and raises CError once teardown has written the dead pair. create holds
 * creationMutex for the whole build but takes lookupMutex only around map access. It records each
 * holder in creationOrder so that destroyHolders releases them newest first, and it uses
 * beingCreated to make a repeated request for a key whose creator is still running raise CError.
 * CPrivateObjFactoryScope swaps the record's factory for a fresh one and puts the old one back on
 * exit.
 */
#include "framework/core/GlobalObjFactory.h"

#include <cstdlib>
#include <thread>

#include "framework/core/Exception.h"

namespace vexa {

namespace {

constexpr uint32_t readyWord0 = 0x3D92A405;
constexpr uint32_t readyWord1 = 0x73DF5089;
constexpr uint32_t deadWord0 = 0x4EA3B516;
constexpr uint32_t deadWord1 = 0x84E0619A;

bool setUpDone = false;

void setUpHolder(CGlobalObjFactory::FactoryHolder& holder) {
    holder.factory.reset();
    P<IMutex> mutex = globalCreationMutex();
    CMutexLock lock(mutex);
    // setUpDone is flipped while the lock is held, so only the first set-up builds a factory; any
    // later call returns at once and leaves the ready words as they are.
    bool wasDone = setUpDone;
    setUpDone = true;
    if (wasDone) return;
    // The ready words are cleared before createObject and written only after it returns, so
    // instance() keeps polling until the factory really exists.
    holder.ready[0] = holder.ready[1] = 0;
    createObject(holder.factory);
    holder.ready[0] = readyWord0;
    holder.ready[1] = readyWord1;
}

void tearDownHolder(CGlobalObjFactory::FactoryHolder& holder) {
    // Ready is cleared before dead is written, so a caller in instance() drops into its loop, sees
    // the dead pair and throws instead of waiting for ever.
    holder.ready[0] = holder.ready[1] = 0;
    holder.dead[0] = deadWord0;
    holder.dead[1] = deadWord1;
    holder.factory.reset();
}

// Zero-initialised before anything runs, so the words read 0 until set-up.
struct HolderRecord {
    CGlobalObjFactory::FactoryHolder holder{};
    HolderRecord() { setUpHolder(holder); }
    ~HolderRecord() { tearDownHolder(holder); }
};

}  // namespace

P<IMutex>& globalCreationMutex() {
    static P<IMutex> mutex = createMutex();
    return mutex;
}

CGlobalObjFactory::FactoryHolder& CGlobalObjFactory::instance() {
    static HolderRecord record;
    FactoryHolder& holder = record.holder;
    // Both words must match, so a half-written pair keeps the caller polling once a millisecond.
    while (holder.ready[0] != readyWord0 || holder.ready[1] != readyWord1) {
        if (holder.dead[0] == deadWord0 && holder.dead[1] == deadWord1)
            throw CError(String("A service was requested after the global object factory was shut down."), String());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return holder;
}

CGlobalObjFactory::CGlobalObjFactory() {
    createPlatformMutexFactory(mutexFactory);
    mutexFactory->createMutex(creationMutex);
    mutexFactory->createMutex(lookupMutex);
}

CGlobalObjFactory::~CGlobalObjFactory() {
    // Holders go first, while lookupMutex still exists, because destroyHolders and any singleton
    // destructor that looks up an older singleton both lock it.
    destroyHolders();
    holders.clear();
    creationMutex.reset();
    mutexFactory.reset();
    lookupMutex.reset();
}

void CGlobalObjFactory::destroyHolders() {
    for (;;) {
        IPtrHolder* holder = nullptr;
        {
            CMutexLock lock(lookupMutex);
            if (creationOrder.empty()) break;
            holder = creationOrder.back();
            creationOrder.pop_back();
        }
        // Released outside the lookup lock: a singleton's destructor may still
        // look up an older singleton, which is alive until its own turn.
        holder->deleteThis();
    }
}

size_t CGlobalObjFactory::size() {
    CMutexLock lock(lookupMutex);
    return creationOrder.size();
}

void* CGlobalObjFactory::lookup(const void* key) {
    CMutexLock lock(lookupMutex);
    auto it = holders.find(reinterpret_cast<uintptr_t>(key));
    return it == holders.end() ? nullptr : it->second->get();
}

void* CGlobalObjFactory::create(const void* key, IPtrHolder* (*build)(void*), void* context) {
    CMutexLock creation(creationMutex);
    // Checked again under creationMutex because getOrCreate's first lookup ran without it, and
    // another thread may have built this key in between.
    if (void* found = lookup(key)) return found;
    if (!beingCreated.insert(key).second)
        throw CError(String("A service was requested again while it was being created."), String());
    IPtrHolder* holder = nullptr;
    try {
        holder = build(context);
    } catch (...) {
        beingCreated.erase(key);
        throw;
    }
    beingCreated.erase(key);
    {
        CMutexLock lock(lookupMutex);
        // Appended at the back, where destroyHolders pops from, so this singleton is released
        // before everything created earlier.
        creationOrder.push_back(holder);
        holders[reinterpret_cast<uintptr_t>(key)] = holder;
    }
    // Returns through lookup, so the caller gets the address of the holder's P<T> cell, the same
    // value every later lookup of this key hands out.
    return lookup(key);
}

CPrivateObjFactoryScope::CPrivateObjFactoryScope() {
    P<CGlobalObjFactory> fresh;
    createObject(fresh);
    auto& holder = CGlobalObjFactory::instance();
    // The previous factory is kept in saved rather than released, so its singletons survive the
    // scope and come back when it ends.
    saved = std::move(holder.factory);
    holder.factory = std::move(fresh);
}

CPrivateObjFactoryScope::~CPrivateObjFactoryScope() {
    auto& holder = CGlobalObjFactory::instance();
    // The scope's factory is moved out before saved is put back, so the record already points at
    // the restored factory while the scope's own singletons are being released.
    P<CGlobalObjFactory> mine = std::move(holder.factory);
    holder.factory = std::move(saved);
    mine.reset();
}

}  // namespace vexa
