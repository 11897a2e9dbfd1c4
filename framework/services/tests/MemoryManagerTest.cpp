#include "framework/services/MemoryManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "framework/core/GlobalObjFactory.h"

using namespace vexa;

namespace {

bool isPooled(IMemoryBlock* block) {
    return dynamic_cast<CCachedMemoryBlock*>(block) != nullptr;
}

}  // namespace

TEST(MemoryManager, RequestsFallIntoPowerOfTwoClasses) {
    struct Case {
        int32_t request;
        int32_t capacity;
    };
    P<CMemoryManager> memory = createMemoryManager();
    for (Case c : {Case{0, 2}, Case{1, 2}, Case{2, 4}, Case{3, 4}, Case{7, 8}, Case{8, 16}, Case{1000, 1024},
                   Case{1024, 2048}, Case{65535, 65536}}) {
        P<IMemoryBlock> block = memory->allocate(c.request);
        EXPECT_TRUE(isPooled(block.get())) << c.request;
        EXPECT_EQ(block->getCapacity(), c.capacity) << c.request;
        EXPECT_EQ(block->getSize(), c.request) << c.request;
    }
    P<IMemoryBlock> huge = memory->allocate(1 << 30);
    EXPECT_FALSE(isPooled(huge.get()));
    EXPECT_EQ(huge->getSize(), 1 << 30);

    // The same boundary with four classes: the largest pooled buffer holds 16 bytes.
    P<CMemoryManager> small = makeObject<CMemoryManager>(4);
    EXPECT_EQ(small->allocate(15)->getCapacity(), 16);
    EXPECT_FALSE(isPooled(small->allocate(16).get()));
}

TEST(MemoryManager, DroppedBlocksAreHandedOutAgain) {
    P<CMemoryManager> memory = createMemoryManager();
    uint32_t before = memory->getCachedBytes();
    P<IMemoryBlock> block = memory->allocate(1000);
    IMemoryBlock* first = block.get();
    block = nullptr;
    // Class 9: counted as its smallest request, half of the 1024 bytes held.
    EXPECT_EQ(memory->getCachedBytes(), before + 512);

    block = memory->allocate(600);
    EXPECT_EQ(block.get(), first);
    EXPECT_EQ(block->getSize(), 600);
    EXPECT_EQ(memory->getCachedBytes(), before);

    P<IMemoryBlock> other = memory->allocate(2000);
    other = nullptr;
    EXPECT_EQ(memory->getCachedBytes(), before + 1024);
    memory->releaseCached();
    EXPECT_EQ(memory->getCachedBytes(), 0u);
}

TEST(MemoryManager, GrowingMovesToABiggerClassAndPoolsTheOldBuffer) {
    P<CMemoryManager> memory = createMemoryManager();
    P<IMemoryBlock> block = memory->allocate(1000);
    for (int32_t i = 0; i < 1000; ++i) block->getData()[i] = uint8_t(i * 7);
    const uint8_t* oldBuffer = block->getData();

    block->setSize(5000);
    EXPECT_EQ(block->getCapacity(), 8192);
    EXPECT_EQ(block->getSize(), 5000);
    for (int32_t i = 0; i < 1000; ++i) ASSERT_EQ(block->getData()[i], uint8_t(i * 7)) << i;
    EXPECT_EQ(memory->getCachedBytes(), 512u);
    EXPECT_EQ(memory->allocate(700)->getData(), oldBuffer);

    // Shrinking only cuts the size; the buffer stays.
    block->setCapacity(10);
    EXPECT_EQ(block->getSize(), 10);
    EXPECT_EQ(block->getCapacity(), 8192);
}

TEST(MemoryManager, BlocksGrowBeyondTheLargestClass) {
    // Four classes: pooled buffers of 2 to 16 bytes.
    P<CMemoryManager> memory = makeObject<CMemoryManager>(4);
    P<IMemoryBlock> block = memory->allocate(10);
    ASSERT_TRUE(isPooled(block.get()));
    block->assign("0123456789", 10);
    block->append("abcdefghij", 10);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->getData()), 20), "0123456789abcdefghij");
    EXPECT_GE(block->getCapacity(), 20);
    uint32_t cached = memory->getCachedBytes();
    // Its buffer belongs to no class, so the block is destroyed, not cached.
    block = nullptr;
    EXPECT_EQ(memory->getCachedBytes(), cached);
}

TEST(MemoryManager, BlocksOutliveTheirManagerAndCachedOnesDieWithIt) {
    P<CMemoryManager> memory = createMemoryManager();
    CMemoryManager* manager = memory.get();
    P<IMemoryBlock> kept = memory->allocate(100);
    for (int32_t i = 0; i < 100; ++i) kept->getData()[i] = uint8_t(i);
    memory->allocate(50);  // dropped at once: cached
    EXPECT_EQ(memory->getCachedBytes(), 32u);
    memory = nullptr;
    // The block keeps its manager alive, with what it has cached.
    EXPECT_GE(manager->getRefCount(), 1);
    EXPECT_EQ(manager->getCachedBytes(), 32u);
    kept->setSize(300);  // still grows through the manager it holds
    EXPECT_EQ(kept->getSize(), 300);
    EXPECT_EQ(kept->getCapacity(), 512);
    for (int32_t i = 0; i < 100; ++i) ASSERT_EQ(kept->getData()[i], uint8_t(i)) << i;
    // The old buffer went back to the manager's pool.
    EXPECT_EQ(manager->getCachedBytes(), 32u + 64u);
    kept = nullptr;  // the last reference: the manager and every cached block go (the leak check sees any left)
}

TEST(MemoryManager, ConcurrentUseKeepsTheCountsBalanced) {
    P<CMemoryManager> memory = createMemoryManager();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&memory, t] {
            for (int i = 0; i < 2000; ++i) {
                P<IMemoryBlock> a = memory->allocate((i * 37 + t) % 3000);
                P<IMemoryBlock> b = memory->allocate((i * 11) % 100);
                a->setSize(a->getSize() + 50);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    memory->releaseCached();
    EXPECT_EQ(memory->getCachedBytes(), 0u);
}

TEST(MemoryManager, TheSingletonHasThirtyClasses) {
    CPrivateObjFactoryScope scope;
    EXPECT_EQ(get<CMemoryManager>()->getClassCount(), 30);
    EXPECT_EQ(createMemoryManager()->getClassCount(), 30);
}
