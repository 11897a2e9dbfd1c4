// Named values: any counted object, typically a value box, a string, a URI, an
// array or a nested value list, stored under a name that is compared with or
// without case as the list was created.
#pragma once

#include <cstdint>

#include "framework/core/Array.h"
#include "framework/core/HashTable.h"
#include "framework/core/Values.h"

namespace vexa {

class IURI;

// The typed getters return the default when the name is absent or its value
// does not convert; strings are never parsed.
class IValueList : public virtual IBase {
public:
    virtual bool isCaseSensitive() = 0;
    virtual bool contains(const String& name) = 0;
    virtual P<IBase> get(const String& name) = 0;
    virtual bool getBool(const String& name, bool defaultValue) = 0;
    virtual int32_t getInt(const String& name, int32_t defaultValue) = 0;
    virtual int64_t getInt64(const String& name, int64_t defaultValue) = 0;
    virtual float getFloat(const String& name, float defaultValue) = 0;
    virtual double getDouble(const String& name, double defaultValue) = 0;
    // The default also when the stored string is the null string.
    virtual String getString(const String& name, const String& defaultValue) = 0;
    virtual P<IURI> getURI(const String& name, const P<IURI>& defaultValue) = 0;
    virtual P<IValueList> getValueList(const String& name, const P<IValueList>& defaultValue) = 0;
    // A new array of the value lists stored as an array under the name.
    virtual P<IArray> getValueLists(const String& name) = 0;
    // True when the name was new, false when a value was replaced.
    virtual bool set(const String& name, IBase* value) = 0;
    virtual bool setInt(const String& name, int32_t value) = 0;
    virtual bool setInt64(const String& name, int64_t value) = 0;
    virtual bool setBool(const String& name, bool value) = 0;
    virtual bool setDouble(const String& name, double value) = 0;
    virtual bool setFloat(const String& name, float value) = 0;
    virtual bool setObject(const String& name, const P<IBase>& value) = 0;
    virtual bool setObjectPointer(const String& name, IBase* value) = 0;
    virtual bool setValueLists(const String& name, IArray* lists) = 0;
    virtual bool remove(const String& name) = 0;
    virtual void clear() = 0;
    virtual P<IConstEnum> createNameEnum() = 0;
    virtual P<IValueList> clone() = 0;
    // Makes this list a copy of other (values shared, not copied).
    virtual IValueList& assign(IValueList* other) = 0;
};

class CValueList : public CObject, public IValueList {
public:
    struct Entry {
        // The name as it was first stored, in the case it had then.
        String name;
        P<IBase> value;
    };
    using Table = TSimpleHashTable<String, Entry>;

    explicit CValueList(bool caseSensitive = false);
    CValueList(const CValueList& other);
    explicit CValueList(IValueList& other);
    CValueList& operator=(const CValueList&) = delete;

    bool isCaseSensitive() override { return caseSensitive; }
    bool contains(const String& name) override;
    P<IBase> get(const String& name) override;
    bool getBool(const String& name, bool defaultValue) override;
    int32_t getInt(const String& name, int32_t defaultValue) override;
    int64_t getInt64(const String& name, int64_t defaultValue) override;
    float getFloat(const String& name, float defaultValue) override;
    double getDouble(const String& name, double defaultValue) override;
    String getString(const String& name, const String& defaultValue) override;
    P<IURI> getURI(const String& name, const P<IURI>& defaultValue) override;
    P<IValueList> getValueList(const String& name, const P<IValueList>& defaultValue) override;
    P<IArray> getValueLists(const String& name) override;
    bool set(const String& name, IBase* value) override;
    bool setInt(const String& name, int32_t value) override;
    bool setInt64(const String& name, int64_t value) override;
    bool setBool(const String& name, bool value) override;
    bool setDouble(const String& name, double value) override;
    bool setFloat(const String& name, float value) override;
    bool setObject(const String& name, const P<IBase>& value) override { return set(name, value.get()); }
    bool setObjectPointer(const String& name, IBase* value) override { return set(name, value); }
    bool setValueLists(const String& name, IArray* lists) override;
    bool remove(const String& name) override;
    void clear() override;
    P<IConstEnum> createNameEnum() override;
    P<IValueList> clone() override;
    IValueList& assign(IValueList* other) override;

    // The stored string; the null string when the name is absent or holds no string.
    String getString(const String& name);
    int32_t getCount() const { return table->getCount(); }
    int32_t getBucketCount() const { return table->getBucketCount(); }

private:
    class CNameEnum;

    String makeKey(const String& name) const;
    IBase* find(const String& name);

    // Shared with the name enumerations, so that one that outlives its list
    // (or a list held by value inside another object) still reads valid memory.
    P<Table> table;
    bool caseSensitive;
};

}  // namespace vexa
