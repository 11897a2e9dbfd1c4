#include "framework/services/MemoryBlock.h"

#include <algorithm>
#include <cstring>

#include "framework/core/Errors.h"

namespace vexa {

// reserve only grows the block. For CMemoryBlock, growth goes to exactly n bytes, so repeated
// appends reallocate each time.
void CMemoryBlockBase::reserve(int32_t n) {
    if (capacity < n) setCapacity(n);
}

void CMemoryBlockBase::setSize(int32_t n) {
    if (n < 0) throw CInvalidArgError(String("negative size"), String("IMemoryBlock::setSize"));
    reserve(n);
    size = n;
}

void CMemoryBlockBase::fill(int32_t value) {
    makeOwned();
    // Only the low byte counts: fill(0x1234) sets every byte to 0x34.
    if (size > 0) std::memset(data, value & 0xFF, size_t(size));
}

int32_t CMemoryBlockBase::compare(IMemoryBlock* other) {
    int32_t otherSize = other->getSize();
    // Sizes 3 and 5 give -2. Bytes are compared only when the sizes are equal, and the memcmp
    // result is reduced to -1, 0 or 1.
    if (size != otherSize) return size - otherSize;
    if (size == 0) return 0;
    int result = std::memcmp(data, other->getData(), size_t(size));
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

bool CMemoryBlockBase::startsWith(IMemoryBlock* other) {
    int32_t otherSize = other->getSize();
    if (otherSize > size) return false;
    return otherSize == 0 || std::memcmp(data, other->getData(), size_t(otherSize)) == 0;
}

void CMemoryBlockBase::remove(int32_t offset, int32_t count) {
    // count is tested against size - offset, not offset + count, so the sum cannot overflow. With
    // a size of 10, remove(8, 3) throws because 3 > 2.
    if (offset < 0 || count < 0 || offset > size || count > size - offset)
        throw CInvalidArgError(String("range outside the block"), String("IMemoryBlock::remove"));
    makeOwned();
    std::memmove(data + offset, data + offset + count, size_t(size - offset - count));
    setSize(size - count);
}

void CMemoryBlockBase::appendBlock(IMemoryBlock* other) {
    // Copied first: appending a block to itself reallocates the source.
    if (other == static_cast<IMemoryBlock*>(this)) {
        P<IMemoryBlock> copy = createMemoryBlock(size, data);
        append(copy->getData(), copy->getSize());
        return;
    }
    append(other->getData(), other->getSize());
}

void CMemoryBlockBase::append(const void* bytes, int32_t n) {
    if (n <= 0) return;
    int32_t old = size;
    setSize(old + n);
    std::memcpy(data + old, bytes, size_t(n));
}

void CMemoryBlockBase::serialize(IDataOutStream& out) {
    out.writeInt32(size);
    if (size > 0) out.write(data, size);
}

bool CMemoryBlockBase::deserialize(IDataInStream& in) {
    int32_t n = in.readInt32();
    if (n < 0) throw CInvalidArgError(String("negative block size in the data"), String("IMemoryBlock::deserialize"));
    // The size comes from the data; it is trusted only as far as bytes really
    // arrive, so a damaged length cannot make us allocate gigabytes up front.
    setSize(0);
    reserve(std::min(n, int32_t(1) << 20));
    while (size < n) {
        // Capacity doubles, capped at n, and the product is taken in 64 bits so that a large
        // capacity cannot overflow. For n = 3 MB the reads are 1 MB at capacities of 1, 2 and 3
        // MB.
        if (capacity == size) reserve(int32_t(std::min<int64_t>(n, int64_t(capacity) * 2)));
        int32_t at = size;
        // A block may hold more room than this record: only the record is read.
        int32_t part = std::min(capacity, n) - at;
        setSize(at + part);
        in.readExact(data + at, part);
    }
    return true;
}

// For n <= 0 the block has no storage at all. A null initial leaves the bytes uncleared.
CMemoryBlock::CMemoryBlock(int32_t n, const void* initial) {
    if (n > 0) {
        setSize(n);
        if (initial) std::memcpy(data, initial, size_t(n));
    }
}

CMemoryBlock::~CMemoryBlock() {
    delete[] data;
}

void CMemoryBlock::setCapacity(int32_t n) {
    // A zero or negative capacity frees the storage and empties the block.
    if (n <= 0) {
        delete[] data;
        data = nullptr;
        capacity = 0;
        size = 0;
        return;
    }
    auto* fresh = new uint8_t[size_t(n)];
    // Shrinking below the size cuts the size. Growing keeps every byte.
    int32_t kept = std::min(size, n);
    if (kept > 0) std::memcpy(fresh, data, size_t(kept));
    delete[] data;
    data = fresh;
    capacity = n;
    size = kept;
}

void CMemoryBlock::assign(const void* bytes, int32_t n) {
    setSize(n);
    // memmove allows a source inside the block's own storage when n does not exceed the capacity,
    // since setSize then keeps that storage.
    if (n > 0) std::memmove(data, bytes, size_t(n));
}

P<IMemoryBlock> createMemoryBlock(int32_t size) {
    return createMemoryBlock(size, nullptr);
}

P<IMemoryBlock> createMemoryBlock(int32_t size, const void* initial) {
    P<IMemoryBlock> block;
    return createObjectAs<CMemoryBlock>(block, size, initial);
}

}  // namespace vexa
