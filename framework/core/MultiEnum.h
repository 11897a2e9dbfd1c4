// Several enumerations read as one, in the order they were added; and the
// partitioned bucket, which keeps objects in named partitions and answers
// either for one partition or, for the null name, for all of them.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/Array.h"
#include "framework/core/ValueList.h"

namespace vexa {

// Open for add until the first call of any enumeration operation, locked for
// good after that.
template <class Sub, class Interface>
class TMultiEnum : public CObject, public Interface {
public:
    TMultiEnum();

    bool hasMoreElements() override;
    // The total the sub-enumerations deliver, -1 when any of them cannot tell.
    int32_t getCount() override;
    PC<IBase> nextConstElement() override;
    // Sub-enumerations are not reset: after a complete pass only what they
    // still have is delivered again.
    void reset() override;

protected:
    void addSub(Sub* e, const char* key, const char* text);
    // Locks the enumeration; the current sub-enumeration, or null at the end.
    Sub* advance();

private:
    P<IArray> subEnums;
    P<Sub> current;
    int32_t index = 0;
    int32_t totalCount = 0;
    bool locked = false;
};

class CMultiEnum : public TMultiEnum<IEnum, IEnum> {
public:
    void add(IEnum* e);
    P<IBase> nextElement() override;
};

class CConstMultiEnum : public TMultiEnum<IConstEnum, IConstEnum> {
public:
    void add(IConstEnum* e);
};

P<CMultiEnum> createMultiEnum();
P<CConstMultiEnum> createConstMultiEnum();

// Every operation takes a partition name; the null string stands for all
// partitions. Names ignore case. A query on an absent partition answers with
// the empty result (false, 0, an empty enumeration).
class IPartitionedBucket : public virtual IBase {
public:
    virtual void add(const String& partition, IBase* obj) = 0;
    virtual void addAll(const String& partition, IEnum* e) = 0;
    virtual bool remove(const String& partition, IBase* obj) = 0;
    virtual void removeAll(const String& partition, IEnum* e) = 0;
    virtual void clear(const String& partition) = 0;
    virtual int32_t getCount(const String& partition) = 0;
    virtual bool contains(const String& partition, IBase* obj) = 0;
    virtual P<IEnum> createEnum(const String& partition) = 0;
    virtual P<IConstEnum> createConstEnum(const String& partition) = 0;
    virtual bool isEmpty(const String& partition) = 0;
    virtual void removePartition(const String& partition) = 0;
    virtual void compact(const String& partition) = 0;
};

class CPartitionedBucket : public CObject, public IPartitionedBucket {
public:
    CPartitionedBucket();

    void add(const String& partition, IBase* obj) override;
    void addAll(const String& partition, IEnum* e) override;
    bool remove(const String& partition, IBase* obj) override;
    void removeAll(const String& partition, IEnum* e) override;
    void clear(const String& partition) override;
    int32_t getCount(const String& partition) override;
    bool contains(const String& partition, IBase* obj) override;
    P<IEnum> createEnum(const String& partition) override;
    P<IConstEnum> createConstEnum(const String& partition) override;
    bool isEmpty(const String& partition) override;
    void removePartition(const String& partition) override { clear(partition); }
    void compact(const String& partition) override;

private:
    IArray* findPartition(const String& name);
    IArray* obtainPartition(const String& name);
    // The named partition, or every partition in the order of the list's name
    // enumeration when the name is the null string.
    std::vector<P<IArray>> select(const String& partition);

    CValueList partitions;
};

}  // namespace vexa
