// Framework thread-local slots holding an integer and a counted object per
// thread, multiplexed over one raw slot of the platform.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/GlobalObjFactory.h"
#include "framework/core/Thread.h"

namespace vexa {

class IThreadLocalStorage : public virtual IBase {
public:
    virtual void setValue(int32_t value) = 0;
    // 0 when never set on the calling thread.
    virtual int32_t getValue() = 0;
    // Adds a reference to the new object, releases the old one; null clears.
    virtual void setObject(IBase* object) = 0;
    // Without an added reference; null when never set.
    virtual IBase* getObject() = 0;
};

class CThreadLocalStorageManager : public CObject {
public:
    struct Entry {
        int32_t value = 0;
        P<IBase> object;
    };
    struct ThreadNode {
        uint64_t threadId = 0;
        std::vector<Entry> entries;
        ThreadNode* next = nullptr;
    };

    CThreadLocalStorageManager();
    ~CThreadLocalStorageManager() override;

    int32_t allocateSlot();
    void releaseSlot(int32_t slot);
    int32_t getSlotValue(int32_t slot);
    IBase* getSlotObject(int32_t slot);
    void setSlotValue(int32_t slot, int32_t value);
    void setSlotObject(int32_t slot, IBase* object);
    // The calling thread's node, with room for `slot`.
    ThreadNode* getThreadNode(int32_t slot);
    // The id with all bits set means the calling thread; it must not use
    // thread-local storage afterwards.
    void removeThread(uint64_t threadId);

    int32_t getSlotCount();

private:
    ThreadNode* currentNode();

    P<ISimpleThreadLocalStorage> nativeSlot;
    P<IMutex> mutex;
    P<IThreadManager> threadManager;
    ThreadNode* nodes = nullptr;
    int32_t slotCount = 0;
    // Slots released while a higher slot was still in use.
    std::vector<bool> released;
};

class CThreadLocalStorage : public CObject, public virtual IThreadLocalStorage {
public:
    CThreadLocalStorage();
    ~CThreadLocalStorage() override;
    void setValue(int32_t value) override;
    int32_t getValue() override;
    void setObject(IBase* object) override;
    IBase* getObject() override;
    int32_t getSlot() const { return slot; }

private:
    int32_t slot;
    P<CThreadLocalStorageManager> manager;
};

}  // namespace vexa
