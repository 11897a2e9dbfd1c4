// A counted, growable buffer of bytes that can write itself to and read itself
// from data streams.
#pragma once

#include <cstdint>

#include "framework/core/Create.h"
#include "framework/services/DataStream.h"

namespace vexa {

class ISerializable : public virtual IBase {
public:
    virtual void serialize(IDataOutStream& out) = 0;
    virtual bool deserialize(IDataInStream& in) = 0;
};

class IMemoryBlock : public virtual IBase, public virtual ISerializable {
public:
    // Exactly n bytes (none for n <= 0); the size is cut to n when larger.
    virtual void setCapacity(int32_t n) = 0;
    virtual void reserve(int32_t n) = 0;
    virtual int32_t getCapacity() = 0;
    // New bytes are not cleared.
    virtual void setSize(int32_t n) = 0;
    virtual int32_t getSize() = 0;
    virtual void fill(int32_t value) = 0;
    virtual const uint8_t* getData() const = 0;
    virtual uint8_t* getData() = 0;
    virtual void assign(const void* bytes, int32_t n) = 0;
    // Size difference first, then the first differing byte, unsigned.
    virtual int32_t compare(IMemoryBlock* other) = 0;
    virtual bool startsWith(IMemoryBlock* other) = 0;
    virtual void remove(int32_t offset, int32_t count) = 0;
    virtual void appendBlock(IMemoryBlock* other) = 0;
    virtual void append(const void* bytes, int32_t n) = 0;
    // Called before in-place changes so that the block owns its storage.
    virtual void makeOwned() = 0;
};

// Everything but the storage policy: setCapacity, assign and makeOwned.
class CMemoryBlockBase : public CObject, public virtual IMemoryBlock {
public:
    void reserve(int32_t n) override;
    int32_t getCapacity() override { return capacity; }
    void setSize(int32_t n) override;
    int32_t getSize() override { return size; }
    void fill(int32_t value) override;
    const uint8_t* getData() const override { return data; }
    uint8_t* getData() override { return data; }
    int32_t compare(IMemoryBlock* other) override;
    bool startsWith(IMemoryBlock* other) override;
    void remove(int32_t offset, int32_t count) override;
    void appendBlock(IMemoryBlock* other) override;
    void append(const void* bytes, int32_t n) override;
    void serialize(IDataOutStream& out) override;
    bool deserialize(IDataInStream& in) override;

protected:
    uint8_t* data = nullptr;
    int32_t capacity = 0;
    int32_t size = 0;
};

// The plain heap block; grows to exactly the size asked for.
class CMemoryBlock : public CMemoryBlockBase {
public:
    explicit CMemoryBlock(int32_t size = 0, const void* initial = nullptr);
    ~CMemoryBlock() override;
    void setCapacity(int32_t n) override;
    void assign(const void* bytes, int32_t n) override;
    void makeOwned() override {}
};

// A new block of `size` uncleared bytes.
P<IMemoryBlock> createMemoryBlock(int32_t size);
P<IMemoryBlock> createMemoryBlock(int32_t size, const void* initial);

}  // namespace vexa
