/*
 * Checks blocks from createMemoryBlock: exact capacity growth, truncation, comparison, removal,
 * self-append and fill.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "framework/services/MemoryBlock.h"

using namespace vexa;

namespace {
// Copies the C string without its terminating zero.
P<IMemoryBlock> block(const char* bytes) {
    return createMemoryBlock(int32_t(std::strlen(bytes)), bytes);
}
}  // namespace

TEST(MemoryBlock, GrowsExactly) {
    P<IMemoryBlock> b = block("abcde");
    EXPECT_EQ(b->getCapacity(), 5);
    // Appending 3 bytes to 5 gives capacity exactly 8.
    b->append("fgh", 3);
    EXPECT_EQ(b->getCapacity(), 8);
    EXPECT_EQ(std::memcmp(b->getData(), "abcdefgh", 8), 0);
    b->setCapacity(3);
    EXPECT_EQ(b->getSize(), 3);
    // Capacity 0 leaves no bytes and a null data pointer.
    b->setCapacity(0);
    EXPECT_EQ(b->getSize(), 0);
    EXPECT_EQ(b->getData(), nullptr);
}

TEST(MemoryBlock, CompareAndStartsWith) {
    EXPECT_EQ(block("abcde")->compare(block("xyz").get()), 2);
    EXPECT_EQ(block("abc")->compare(block("abc").get()), 0);
    EXPECT_EQ(block("\x80")->compare(block("\x7f").get()), 1);  // bytes compare unsigned
    EXPECT_TRUE(block("abc")->startsWith(block("").get()));
    EXPECT_TRUE(block("abc")->startsWith(block("ab").get()));
    EXPECT_FALSE(block("ab")->startsWith(block("abc").get()));
}

TEST(MemoryBlock, RemoveFillAndSelfAppend) {
    P<IMemoryBlock> b = block("abcdef");
    // Removing 2 bytes at offset 1 drops bc, leaving adef.
    b->remove(1, 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b->getData()), size_t(b->getSize())), "adef");
    // Appending a block to itself doubles its contents.
    b->appendBlock(b.get());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b->getData()), size_t(b->getSize())), "adefadef");
    // Only the low byte of 0x141 is stored, so byte 7 holds 0x41.
    b->fill(0x141);
    EXPECT_EQ(b->getData()[7], 0x41);
}
