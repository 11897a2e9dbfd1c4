// JSON-shaped values: a tree of counted variants of eight kinds. The class is
// the kind: a variant's kind is found by casting it to the concrete class.
#pragma once

#include <cstdint>
#include <map>

#include "framework/core/Array.h"
#include "framework/core/String.h"

namespace vexa {

class IVariant : public virtual IBase {
public:
    using IBase::toString;
    // The text form; not JSON: strings are not quoted, containers have no brackets.
    virtual String toString() = 0;
    // A new variant of the same kind with an equal value; containers are
    // copied deeply.
    virtual P<IVariant> clone() = 0;
};

// The scalar kinds: the value is set by the constructor and never changes.
template <class T>
class CVariant : public IVariant, public CObject {
public:
    using IVariant::toString;
    explicit CVariant(T value) : value(std::move(value)) {}
    virtual T getValue() const { return value; }

protected:
    T value;
};

class CVariantNull : public IVariant, public CObject {
public:
    using IVariant::toString;
    String toString() override { return String("null"); }
    P<IVariant> clone() override;
};

class CVariantBoolean : public CVariant<bool> {
public:
    using CVariant::CVariant;
    String toString() override { return String(value ? "true" : "false"); }
    P<IVariant> clone() override;
};

class CVariantInt64 : public CVariant<long long> {
public:
    using CVariant::CVariant;
    String toString() override;
    P<IVariant> clone() override;
};

// Prints the same 64 bits as a signed number: values from 2^63 on print negative.
class CVariantUInt64 : public CVariant<unsigned long long> {
public:
    using CVariant::CVariant;
    String toString() override;
    P<IVariant> clone() override;
};

// Prints six significant digits.
class CVariantDouble : public CVariant<double> {
public:
    using CVariant::CVariant;
    String toString() override;
    P<IVariant> clone() override;
};

class CVariantString : public CVariant<String> {
public:
    using CVariant::CVariant;
    String toString() override { return value; }
    P<IVariant> clone() override;
};

// Ordered elements; the text form joins theirs with ", ".
class CVariantArray : public IVariant, public CObject {
public:
    using IVariant::toString;
    CVariantArray();
    String toString() override;
    P<IVariant> clone() override;

    void add(IVariant* variant);
    // Outside the array: CInvalidArgError.
    P<IVariant> getAt(int32_t index);
    int32_t getCount();

private:
    P<IArray> elements;
};

// Entries in key order: code-point order of the keys, case-sensitive, a
// proper prefix before the longer key. A value may be shared with other maps.
class CVariantMap : public IVariant, public CObject {
public:
    using IVariant::toString;
    String toString() override;
    P<IVariant> clone() override;

    // Null when the key is absent.
    P<IVariant> find(const String& key);
    bool contains(const String& key);
    // A new array of the key strings in key order.
    P<IArray> getKeys();
    // The typed getters never convert between kinds: a value of another kind
    // gives the default.
    bool getBoolean(const String& key, bool defaultValue);
    int64_t getInt64(const String& key, int64_t defaultValue);
    double getDouble(const String& key, double defaultValue);
    String getString(const String& key, const String& defaultValue);
    // The stored map itself, not a copy.
    P<CVariantMap> getMap(const String& key, const P<CVariantMap>& defaultValue);
    // A new entry, or the replacement of the value of an existing one (the key
    // keeps its place).
    void set(const String& key, IVariant* variant);
    void setBoolean(const String& key, bool value);
    void setInt64(const String& key, int64_t value);
    void setUInt64(const String& key, uint64_t value);
    void setDouble(const String& key, double value);
    void setString(const String& key, const String& value);
    // An absent key is no error.
    void remove(const String& key);

private:
    std::map<String, P<IVariant>> entries;
};

P<IVariant> createVariantNull();
P<IVariant> createVariantBoolean(bool value);
P<IVariant> createVariantInt64(int64_t value);
P<IVariant> createVariantUInt64(uint64_t value);
P<IVariant> createVariantDouble(double value);
P<IVariant> createVariantString(const String& value);
P<IVariant> createVariantString(const char16_t* value);
P<CVariantArray> createVariantArray();
P<CVariantMap> createVariantMap();
// A deep copy.
P<CVariantMap> createVariantMapFrom(CVariantMap* source);

CVariantMap* castToVariantMap(IBase* variant);

}  // namespace vexa
