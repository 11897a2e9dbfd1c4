#include "framework/services/MemoryManager.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "framework/core/Errors.h"

namespace vexa {

namespace {

int32_t bufferBytesOf(int32_t classIndex) {
    return int32_t(1) << (classIndex + 1);
}

}  // namespace

// ---- the pooled block ------------------------------------------------------------------

CCachedMemoryBlock::CCachedMemoryBlock(CMemoryManager* owner, int32_t n, int32_t index)
    : classIndex(index), manager(owner) {
    capacity = bufferBytesOf(index);
    data = new uint8_t[size_t(capacity)];
    size = n;
}

CCachedMemoryBlock::~CCachedMemoryBlock() {
    delete[] data;
}

void CCachedMemoryBlock::release() {
    if (atomicDecrement(count)) return;
    if (!manager || classIndex == unpooled) {
        count = deadCount;
        deleteThis();
        return;
    }
    // The manager clears our reference to it while it links us in, which may
    // be the last one; it must outlive that call.
    P<CMemoryManager> owner = manager;
    owner->giveBack(this);
}

void CCachedMemoryBlock::swapBuffer(uint8_t* buffer, int32_t bufferCapacity, int32_t bufferClass) {
    data = buffer;
    capacity = bufferCapacity;
    classIndex = bufferClass;
}

void CCachedMemoryBlock::setCapacity(int32_t n) {
    if (n > capacity) {
        if (manager && CMemoryManager::classOf(n) < manager->getClassCount()) {
            P<IMemoryBlock> carrierBlock = manager->allocate(n);
            auto* carrier = interfaceCastOrThrow<CCachedMemoryBlock>(carrierBlock);
            uint8_t* newData = carrier->data;
            int32_t newCapacity = carrier->capacity;
            int32_t newClass = carrier->classIndex;
            // The carrier takes the old buffer and, when dropped below, brings
            // it back to the pool of its class.
            carrier->swapBuffer(data, capacity, classIndex);
            carrier->size = size;
            if (size > 0) std::memcpy(newData, data, size_t(size));
            swapBuffer(newData, newCapacity, newClass);
        } else {
            // Beyond the largest class the block keeps growing on the plain
            // heap; the buffer it leaves is freed, and the block itself is
            // destroyed rather than cached once it is dropped.
            auto* fresh = new uint8_t[size_t(n)];
            if (size > 0) std::memcpy(fresh, data, size_t(size));
            delete[] data;
            swapBuffer(fresh, n, unpooled);
        }
    }
    if (n < size) size = std::max(n, 0);
}

void CCachedMemoryBlock::assign(const void* bytes, int32_t n) {
    if (n < 0) throw CInvalidArgError(String("negative size"), String("IMemoryBlock::assign"));
    reserve(n);
    if (n > 0) std::memmove(data, bytes, size_t(n));
    size = n;
}

// ---- the manager -----------------------------------------------------------------------

CMemoryManager::CMemoryManager(int32_t count)
    : cacheLimit(std::numeric_limits<uint32_t>::max()), classCount(std::clamp(count, 0, maxClassCount)) {
    classes = std::make_unique<SizeClass[]>(size_t(classCount));
    for (int32_t i = 0; i < classCount; ++i) classes[i].mutex = createMutex();
}

CMemoryManager::~CMemoryManager() {
    releaseCached();
}

int32_t CMemoryManager::classOf(int32_t n) {
    if (n <= 1) return 0;
    return int32_t(std::bit_width(uint32_t(n))) - 1;
}

P<IMemoryBlock> CMemoryManager::allocate(int32_t n) {
    if (n < 0) throw CInvalidArgError(String("negative size"), String("IMemoryManager::allocate"), this);
    int32_t index = classOf(n);
    if (index >= classCount) return createMemoryBlock(n);
    P<IMemoryBlock> result;
    {
        SizeClass& sizeClass = classes[index];
        CMutexLock lock(sizeClass.mutex);
        if (CCachedMemoryBlock* block = sizeClass.head) {
            sizeClass.head = block->next;
            block->next = nullptr;
            // From 0 to 1: the block is handed out again.
            block->addRef();
            result.attach(block);
            block->setSize(n);
            block->manager = this;
            cachedBytes.fetch_sub(uint32_t(1) << index);
        }
    }
    if (!result) result.attach(new CCachedMemoryBlock(this, n, index));
    return result;
}

void CMemoryManager::giveBack(CCachedMemoryBlock* block) {
    int32_t index = block->classIndex;
    {
        SizeClass& sizeClass = classes[index];
        CMutexLock lock(sizeClass.mutex);
        block->next = sizeClass.head;
        sizeClass.head = block;
        // Free blocks hold no reference, so a manager with cached blocks can
        // still go away.
        block->manager = nullptr;
    }
    uint32_t now = cachedBytes.fetch_add(uint32_t(1) << index) + (uint32_t(1) << index);
    if (cacheLimit < now) releaseCached();
}

void CMemoryManager::releaseCached() {
    for (int32_t i = 0; i < classCount; ++i) {
        SizeClass& sizeClass = classes[i];
        CMutexLock lock(sizeClass.mutex);
        uint32_t freed = 0;
        while (CCachedMemoryBlock* block = sizeClass.head) {
            sizeClass.head = block->next;
            freed += uint32_t(1) << i;
            block->count = CReferencable::deadCount;
            block->deleteThis();
        }
        cachedBytes.fetch_sub(freed);
    }
}

P<CMemoryManager> createMemoryManager() {
    return makeObject<CMemoryManager>(30);
}

P<CMemoryManager>& Creator<CMemoryManager>::create(P<CMemoryManager>& out) {
    return createObject(out, 30);
}

}  // namespace vexa
