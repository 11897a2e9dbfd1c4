/*
 * Stores named counted objects in a shared hash table and reads them back with conversions between
 * the number boxes. The key is either the name itself or its lowercase form. Every lookup goes
 * through makeKey and then the table, so the case rule set at construction, or taken over by
 * assign, decides which names collide. The setters box plain values and pass them to set, which
 * keeps the first spelling of a name and replaces only its value. Copying, cloning and assign walk
 * the other list's name enumeration and pass each of its value objects to set.
 */
#include "framework/core/ValueList.h"

#include <cmath>
#include <limits>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/services/URI.h"

namespace vexa {

namespace {

// Truncation toward zero that stays defined for values outside the target
// type: they end at its nearest limit, and NaN gives 0.
template <class Integer, class Real>
Integer truncate(Real value) {
    if (std::isnan(value)) return 0;
    if (value <= Real(std::numeric_limits<Integer>::min())) return std::numeric_limits<Integer>::min();
    // Comparing in Real avoids converting a value that is out of range. For int64_t the limit
    // rounds up to 2^63 as a double, so >= catches a value that Integer(value) could not hold. For
    // example, truncate<int32_t>(3e9) gives 2147483647 and truncate<int32_t>(-2.7) gives -2.
    if (value >= Real(std::numeric_limits<Integer>::max())) return std::numeric_limits<Integer>::max();
    return Integer(value);
}

}  // namespace

// Reads the names as they were when the enumeration started or was last reset,
// so that a list changed meanwhile cannot leave it on freed nodes.
class CValueList::CNameEnum : public CObject, public IConstEnum {
public:
    explicit CNameEnum(P<Table> table) : table(std::move(table)) { reset(); }

    // getCount reports -1, the value used for an enumeration that does not tell its count, even
    // though the snapshot size is known.
    bool hasMoreElements() override { return next < names.size(); }
    int32_t getCount() override { return -1; }
    PC<IBase> nextConstElement() override {
        if (next >= names.size()) throw CEndOfEnumError(nullptr);
        return PC<IBase>(names[next++].get());
    }
    void reset() override {
        names.clear();
        names.reserve(size_t(table->getCount()));
        // Copies each node's stored name, not its key, so a case-insensitive list enumerates names
        // in the spelling they were first set with. The order follows the table's forEach.
        table->forEach([this](const Table::Node& node) { names.push_back(node.value.name); });
        next = 0;
    }

private:
    P<Table> table;
    std::vector<String> names;
    size_t next = 0;
};

// Every other constructor delegates here first, so each list starts with a table of its own.
CValueList::CValueList(bool caseSensitive) : caseSensitive(caseSensitive) {
    createObject(table);
}

// Delegating first gives a fresh table, so assign fills that table instead of sharing other's. The
// const_cast is there because assign takes a non-const pointer.
CValueList::CValueList(const CValueList& other) : CValueList(other.caseSensitive) {
    assign(const_cast<CValueList*>(&other));
}

CValueList::CValueList(IValueList& other) : CValueList(other.isCaseSensitive()) {
    assign(&other);
}

// Example: in a case-insensitive list, "Width" and "WIDTH" both become the key "width" and address
// one entry.
String CValueList::makeKey(const String& name) const {
    return caseSensitive ? name : name.toLowerCase();
}

// Returns a borrowed pointer or null. An absent name and a value of the wrong type therefore both
// reach the typed getters' default.
IBase* CValueList::find(const String& name) {
    Entry* entry = table->find(makeKey(name));
    return entry ? entry->value.get() : nullptr;
}

bool CValueList::contains(const String& name) {
    return table->find(makeKey(name)) != nullptr;
}

P<IBase> CValueList::get(const String& name) {
    return P<IBase>(find(name));
}

bool CValueList::getBool(const String& name, bool defaultValue) {
    if (auto* box = interfaceCast<IBool>(find(name))) return box->getValue();
    return defaultValue;
}

int32_t CValueList::getInt(const String& name, int32_t defaultValue) {
    IBase* value = find(name);
    // Tries the boxes in a fixed order and converts the first that matches. A string is never
    // parsed, so "12" gives defaultValue.
    if (auto* box = interfaceCast<IInt>(value)) return box->getValue();
    if (auto* box = interfaceCast<IInt64>(value)) return int32_t(uint32_t(uint64_t(box->getValue())));
    // IDouble and IFloat go through truncate, so 2.9 gives 2 and 1e12 gives 2147483647.
    if (auto* box = interfaceCast<IDouble>(value)) return truncate<int32_t>(box->getValue());
    if (auto* box = interfaceCast<IFloat>(value)) return truncate<int32_t>(box->getValue());
    return defaultValue;
}

int64_t CValueList::getInt64(const String& name, int64_t defaultValue) {
    IBase* value = find(name);
    if (auto* box = interfaceCast<IInt64>(value)) return box->getValue();
    if (auto* box = interfaceCast<IDouble>(value)) return truncate<int64_t>(box->getValue());
    if (auto* box = interfaceCast<IInt>(value)) return box->getValue();
    if (auto* box = interfaceCast<IFloat>(value)) return truncate<int64_t>(box->getValue());
    return defaultValue;
}

float CValueList::getFloat(const String& name, float defaultValue) {
    IBase* value = find(name);
    // The conversions below round. For example, an int64 of 16777217 becomes 16777216.0f.
    if (auto* box = interfaceCast<IFloat>(value)) return box->getValue();
    if (auto* box = interfaceCast<IDouble>(value)) return float(box->getValue());
    if (auto* box = interfaceCast<IInt64>(value)) return float(box->getValue());
    if (auto* box = interfaceCast<IInt>(value)) return float(box->getValue());
    return defaultValue;
}

double CValueList::getDouble(const String& name, double defaultValue) {
    IBase* value = find(name);
    if (auto* box = interfaceCast<IDouble>(value)) return box->getValue();
    if (auto* box = interfaceCast<IFloat>(value)) return box->getValue();
    if (auto* box = interfaceCast<IInt64>(value)) return double(box->getValue());
    if (auto* box = interfaceCast<IInt>(value)) return box->getValue();
    return defaultValue;
}

String CValueList::getString(const String& name, const String& defaultValue) {
    // A stored null string and an absent name both give the null string from the one-argument
    // overload, and so both yield defaultValue.
    String text = getString(name);
    return text->isNull() ? defaultValue : text;
}

String CValueList::getString(const String& name) {
    // Only an IString value counts. A URI or a box stored under the name gives the null string.
    if (auto* text = interfaceCast<IString>(find(name))) return String(text);
    return String(null);
}

P<IURI> CValueList::getURI(const String& name, const P<IURI>& defaultValue) {
    if (auto* uri = interfaceCast<IURI>(find(name))) return P<IURI>(uri);
    return defaultValue;
}

P<IValueList> CValueList::getValueList(const String& name, const P<IValueList>& defaultValue) {
    if (auto* list = interfaceCast<IValueList>(find(name))) return P<IValueList>(list);
    return defaultValue;
}

P<IArray> CValueList::getValueLists(const String& name) {
    P<IArray> result;
    // Always returns a new array. It is empty when the name is absent or holds something other
    // than an array, so callers can iterate it without a null check.
    createObjectAs<CArray>(result);
    if (auto* stored = interfaceCast<IArray>(find(name))) {
        // Each element goes through interfaceCastOrThrow, so an element that is not a value list
        // makes the call throw instead of being skipped.
        for (int32_t i = 0; i < stored->getCount(); ++i) result->add(interfaceCastOrThrow<IValueList>(stored->get(i)));
    }
    return result;
}

bool CValueList::set(const String& name, IBase* value) {
    String key = makeKey(name);
    // An existing entry keeps its first spelling and only its value changes. Example: in a
    // case-insensitive list, set("Width", a) then set("WIDTH", b) returns false, and the name
    // enumeration still yields "Width".
    if (Entry* entry = table->find(key)) {
        entry->value = value;
        return false;
    }
    // A new name is stored in its given spelling under the key, and put's result is returned as
    // the "was new" flag.
    return table->put(key, Entry{name, P<IBase>(value)});
}

bool CValueList::setInt(const String& name, int32_t value) {
    // Each setter makes a new box, so replacing a number never changes a box that another holder
    // obtained through get.
    return set(name, makeObject<CInt>(value).get());
}

bool CValueList::setInt64(const String& name, int64_t value) {
    return set(name, makeObject<CInt64>(value).get());
}

bool CValueList::setBool(const String& name, bool value) {
    return set(name, makeObject<CBool>(value).get());
}

bool CValueList::setDouble(const String& name, double value) {
    return set(name, makeObject<CDouble>(value).get());
}

bool CValueList::setFloat(const String& name, float value) {
    return set(name, makeObject<CFloat>(value).get());
}

bool CValueList::setValueLists(const String& name, IArray* lists) {
    P<IArray> array;
    createObjectAs<CArray>(array);
    if (lists) {
        // dynamic_cast yields null for an element that is not a value list, so such an element
        // becomes a null entry in the new array.
        for (int32_t i = 0; i < lists->getCount(); ++i) array->add(dynamic_cast<IValueList*>(lists->getAt(i)));
    }
    // The new array is stored, not lists itself, so later changes to lists do not reach this
    // entry.
    return set(name, array.get());
}

bool CValueList::remove(const String& name) {
    return table->remove(makeKey(name));
}

void CValueList::clear() {
    table->clear();
}

P<IConstEnum> CValueList::createNameEnum() {
    P<IConstEnum> out;
    return createObjectAs<CNameEnum>(out, table);
}

P<IValueList> CValueList::clone() {
    P<IValueList> out;
    // Goes through the copy constructor, so the clone has its own table and the same case rule,
    // and it stores the same value objects.
    return createObjectAs<CValueList>(out, *this);
}

IValueList& CValueList::assign(IValueList* other) {
    // Assigning a list to itself would clear it before it is read.
    if (!other || other == static_cast<IValueList*>(this)) return *this;
    clear();
    // Taken over before any set, so the keys are built with other's case rule. clear ran first, so
    // no key made under the old rule remains.
    caseSensitive = other->isCaseSensitive();
    P<IConstEnum> names = other->createNameEnum();
    while (names->hasMoreElements()) {
        // Names come from other's enumeration as IString elements. get is called with the original
        // spelling, which other's own makeKey maps back to its key.
        String name(P<IString>(interfaceCast<IString>(names->nextConstElement().get())));
        set(name, other->get(name).get());
    }
    return *this;
}

}  // namespace vexa
