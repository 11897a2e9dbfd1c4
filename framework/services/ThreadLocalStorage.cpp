#include "framework/services/ThreadLocalStorage.h"

namespace vexa {

CThreadLocalStorageManager::CThreadLocalStorageManager() {
    get<ISimpleThreadLocalStorageFactory>()->createStorage(nativeSlot);
    mutex = createMutex();
    threadManager = get<IThreadManager>();
}

CThreadLocalStorageManager::~CThreadLocalStorageManager() {
    while (nodes) {
        ThreadNode* next = nodes->next;
        delete nodes;
        nodes = next;
    }
    threadManager.reset();
    mutex.reset();
    nativeSlot.reset();
}

int32_t CThreadLocalStorageManager::allocateSlot() {
    CMutexLock lock(mutex);
    return slotCount++;
}

void CThreadLocalStorageManager::releaseSlot(int32_t slot) {
    CMutexLock lock(mutex);
    if (slot < 0 || slot >= slotCount) return;
    for (ThreadNode* node = nodes; node; node = node->next) {
        if (size_t(slot) < node->entries.size()) node->entries[size_t(slot)] = Entry{};
    }
    if (slot == slotCount - 1) {
        slotCount = slot;
        while (slotCount > 0 && size_t(slotCount - 1) < released.size() && released[size_t(slotCount - 1)]) --slotCount;
        // Numbers at or above the count are free again; a flag left behind would
        // later lower the count past a slot that was handed out anew, and that
        // slot would be handed out twice.
        if (released.size() > size_t(slotCount)) released.resize(size_t(slotCount));
    } else {
        if (released.size() <= size_t(slot)) released.resize(size_t(slotCount), false);
        released[size_t(slot)] = true;
    }
}

CThreadLocalStorageManager::ThreadNode* CThreadLocalStorageManager::currentNode() {
    return static_cast<ThreadNode*>(nativeSlot->getValue());
}

CThreadLocalStorageManager::ThreadNode* CThreadLocalStorageManager::getThreadNode(int32_t slot) {
    ThreadNode* node = currentNode();
    if (!node) {
        auto* fresh = new ThreadNode();
        fresh->threadId = threadManager->getCurrentThreadId();
        CMutexLock lock(mutex);
        // A node left behind by an earlier thread with the same id goes first.
        removeThread(fresh->threadId);
        fresh->next = nodes;
        nodes = fresh;
        nativeSlot->setValue(fresh);
        node = fresh;
    }
    if (size_t(slot) >= node->entries.size()) {
        CMutexLock lock(mutex);
        node->entries.resize(std::max(size_t(slotCount), size_t(slot) + 1));
    }
    return node;
}

int32_t CThreadLocalStorageManager::getSlotValue(int32_t slot) {
    ThreadNode* node = currentNode();
    if (!node || slot < 0 || size_t(slot) >= node->entries.size()) return 0;
    return node->entries[size_t(slot)].value;
}

IBase* CThreadLocalStorageManager::getSlotObject(int32_t slot) {
    ThreadNode* node = currentNode();
    if (!node || slot < 0 || size_t(slot) >= node->entries.size()) return nullptr;
    return node->entries[size_t(slot)].object.get();
}

void CThreadLocalStorageManager::setSlotValue(int32_t slot, int32_t value) {
    getThreadNode(slot)->entries[size_t(slot)].value = value;
}

void CThreadLocalStorageManager::setSlotObject(int32_t slot, IBase* object) {
    // P's assignment adds the new reference before it releases the old one.
    getThreadNode(slot)->entries[size_t(slot)].object = object;
}

void CThreadLocalStorageManager::removeThread(uint64_t threadId) {
    uint64_t self = threadManager->getCurrentThreadId();
    if (threadId == ~uint64_t(0)) threadId = self;
    // The calling thread forgets its node, so that a late use finds none
    // instead of freed memory.
    if (threadId == self) nativeSlot->setValue(nullptr);
    ThreadNode* removed = nullptr;
    {
        CMutexLock lock(mutex);
        for (ThreadNode** link = &nodes; *link; link = &(*link)->next) {
            if ((*link)->threadId == threadId) {
                removed = *link;
                *link = removed->next;
                break;
            }
        }
    }
    // The objects are released outside the lock: their destructors may use
    // thread-local storage of other slots.
    delete removed;
}

int32_t CThreadLocalStorageManager::getSlotCount() {
    CMutexLock lock(mutex);
    return slotCount;
}

CThreadLocalStorage::CThreadLocalStorage() : manager(get<CThreadLocalStorageManager>()) {
    slot = manager->allocateSlot();
}

CThreadLocalStorage::~CThreadLocalStorage() {
    manager->releaseSlot(slot);
}

void CThreadLocalStorage::setValue(int32_t value) {
    manager->setSlotValue(slot, value);
}
int32_t CThreadLocalStorage::getValue() {
    return manager->getSlotValue(slot);
}
void CThreadLocalStorage::setObject(IBase* object) {
    manager->setSlotObject(slot, object);
}
IBase* CThreadLocalStorage::getObject() {
    return manager->getSlotObject(slot);
}

}  // namespace vexa
