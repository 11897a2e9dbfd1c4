// Pooled memory: reusable byte buffers for code that makes and drops many
// short-lived buffers. Buffers come in power-of-two size classes; a pooled
// block whose last reference goes returns to its class's free list instead of
// being destroyed, and the next request of that class gets it back.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "framework/core/GlobalObjFactory.h"
#include "framework/core/Mutex.h"
#include "framework/services/MemoryBlock.h"

namespace vexa {

class CMemoryManager;

class IMemoryManager : public virtual IBase {
public:
    // A block whose size is `size` (0 or more).
    virtual P<IMemoryBlock> allocate(int32_t size) = 0;
    // Destroys every block kept in the free lists.
    virtual void releaseCached() = 0;
    // Counts, for every cached block, the smallest request of its class (half
    // the buffer the block holds).
    virtual uint32_t getCachedBytes() = 0;
};

// A block handed out by a memory manager. Its buffer always belongs to it; a
// block of class i holds 2^(i+1) bytes.
class CCachedMemoryBlock : public CMemoryBlockBase {
public:
    CCachedMemoryBlock(CMemoryManager* manager, int32_t size, int32_t classIndex);
    ~CCachedMemoryBlock() override;

    // Returns the block to its manager's free list instead of destroying it.
    void release() override;

    // Grows by moving to a buffer of a bigger class; the old buffer goes back to
    // the pool. Never shrinks the buffer; an n below the size cuts the size.
    void setCapacity(int32_t n) override;
    void assign(const void* bytes, int32_t n) override;
    void makeOwned() override {}

    // Replaces buffer, capacity and class at once; the size stays.
    virtual void swapBuffer(uint8_t* buffer, int32_t bufferCapacity, int32_t bufferClass);

    int32_t getClassIndex() const { return classIndex; }

    // Beyond the pooled classes the block holds a plain heap buffer of this
    // class; such a block is destroyed, not cached, when it is dropped.
    static constexpr int32_t unpooled = -1;

private:
    friend class CMemoryManager;

    int32_t classIndex;
    P<CMemoryManager> manager;
    CCachedMemoryBlock* next = nullptr;
};

class CMemoryManager : public CObject, public virtual IMemoryManager {
public:
    // The largest class count whose buffers (2^classCount bytes at most) still
    // fit a block's 32-bit capacity.
    static constexpr int32_t maxClassCount = 30;

    // Requests of 2^classCount bytes or more get plain, unpooled blocks.
    explicit CMemoryManager(int32_t classCount);
    ~CMemoryManager() override;

    P<IMemoryBlock> allocate(int32_t size) override;
    void releaseCached() override;
    uint32_t getCachedBytes() override { return cachedBytes.load(); }

    int32_t getClassCount() const { return classCount; }
    // The class of a request of n bytes: the index of n's highest set bit (0 for 0 and 1).
    static int32_t classOf(int32_t n);

private:
    friend class CCachedMemoryBlock;

    struct SizeClass {
        P<IMutex> mutex;
        CCachedMemoryBlock* head = nullptr;
    };

    void giveBack(CCachedMemoryBlock* block);

    uint32_t cacheLimit;
    std::atomic<uint32_t> cachedBytes{0};
    std::unique_ptr<SizeClass[]> classes;
    int32_t classCount;
};

// A new manager with 30 size classes.
P<CMemoryManager> createMemoryManager();

template <>
struct Creator<CMemoryManager> {
    using Type = CMemoryManager;
    static P<CMemoryManager>& create(P<CMemoryManager>& out);
};

}  // namespace vexa
