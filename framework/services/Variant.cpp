/*
 * Implements the variant tree. Scalar kinds print and clone their single value. Arrays and maps
 * hold counted pointers to child variants and recurse into them for their text and for deep
 * copies. Every clone is built through the create functions at the end of the file, so a non-null
 * copy is a newly made object. Maps keep their entries in a std::map keyed by String, and
 * toString, getKeys and createVariantMapFrom all walk that order. The typed getters find a value
 * by key, cast it to one concrete class and fall back to the caller's default.
 */
#include "framework/services/Variant.h"

#include "framework/core/Number.h"

namespace vexa {

namespace {

// A container may hold a null pointer where a variant was expected; it reads
// and copies as the null value rather than crash the whole tree.
String textOf(const P<IVariant>& variant) {
    return variant ? variant->toString() : String("null");
}

// A null child stays null in the copy rather than becoming a CVariantNull, so a cloned container
// keeps the same shape as its source.
P<IVariant> cloneOf(const P<IVariant>& variant) {
    return variant ? variant->clone() : P<IVariant>();
}

}  // namespace

P<IVariant> CVariantNull::clone() {
    return createVariantNull();
}

P<IVariant> CVariantBoolean::clone() {
    return createVariantBoolean(value);
}

String CVariantInt64::toString() {
    return int64ToString(value);
}

P<IVariant> CVariantInt64::clone() {
    return createVariantInt64(value);
}

String CVariantUInt64::toString() {
    // The bits are reinterpreted without a range check: 18446744073709551615 becomes -1 before it
    // is printed.
    return int64ToString(int64_t(value));
}

P<IVariant> CVariantUInt64::clone() {
    return createVariantUInt64(value);
}

String CVariantDouble::toString() {
    return doubleToString(value);
}

P<IVariant> CVariantDouble::clone() {
    return createVariantDouble(value);
}

P<IVariant> CVariantString::clone() {
    return createVariantString(value);
}

// ---- arrays ------------------------------------------------------------------

CVariantArray::CVariantArray() {
    // Each array makes its own element list at construction, so add, getAt and getCount always
    // have a list to work on.
    createObjectAs<CArray>(elements);
}

String CVariantArray::toString() {
    String text("");
    // Example: elements 1, "a" and a null pointer give "1, a, null".
    for (int32_t i = 0; i < elements->getCount(); ++i) {
        if (i > 0) text += ", ";
        text += textOf(getAt(i));
    }
    return text;
}

P<IVariant> CVariantArray::clone() {
    P<CVariantArray> copy = createVariantArray();
    // Each element is cloned before it is added, so the copy shares no element with the source.
    for (int32_t i = 0; i < elements->getCount(); ++i) copy->add(cloneOf(getAt(i)).get());
    return P<IVariant>(std::move(copy));
}

void CVariantArray::add(IVariant* variant) {
    elements->add(variant);
}

P<IVariant> CVariantArray::getAt(int32_t index) {
    // The list holds base objects, so each element is cast back to IVariant on the way out.
    return P<IVariant>(interfaceCast<IVariant>(elements->getAt(index)));
}

int32_t CVariantArray::getCount() {
    return elements->getCount();
}

// ---- maps --------------------------------------------------------------------

String CVariantMap::toString() {
    String text("");
    // Each entry adds "Key: <key>\nValue: <text>\n" in key order; an empty map gives an empty
    // string.
    for (auto& [key, value] : entries) {
        text += "Key: ";
        text += key;
        text += "\nValue: ";
        text += textOf(value);
        text += "\n";
    }
    return text;
}

P<IVariant> CVariantMap::clone() {
    return P<IVariant>(createVariantMapFrom(this));
}

P<IVariant> CVariantMap::find(const String& key) {
    auto found = entries.find(key);
    // A key that was set to a null pointer also gives an empty pointer, so only contains can tell
    // it apart from an absent key.
    return found == entries.end() ? P<IVariant>() : found->second;
}

bool CVariantMap::contains(const String& key) {
    return entries.count(key) != 0;
}

P<IArray> CVariantMap::getKeys() {
    P<IArray> keys;
    createObjectAs<CArray>(keys);
    // The keys are added in the std::map's order, which is the key order.
    for (auto& entry : entries) keys->add(entry.first.get());
    return keys;
}

bool CVariantMap::getBoolean(const String& key, bool defaultValue) {
    auto* found = interfaceCast<CVariantBoolean>(find(key));
    return found ? found->getValue() : defaultValue;
}

int64_t CVariantMap::getInt64(const String& key, int64_t defaultValue) {
    // The cast checks for the exact class: a key that holds a CVariantUInt64 gives getInt64 its
    // default, since that is a different template instantiation.
    auto* found = interfaceCast<CVariantInt64>(find(key));
    return found ? found->getValue() : defaultValue;
}

double CVariantMap::getDouble(const String& key, double defaultValue) {
    auto* found = interfaceCast<CVariantDouble>(find(key));
    return found ? found->getValue() : defaultValue;
}

String CVariantMap::getString(const String& key, const String& defaultValue) {
    auto* found = interfaceCast<CVariantString>(find(key));
    return found ? found->getValue() : defaultValue;
}

P<CVariantMap> CVariantMap::getMap(const String& key, const P<CVariantMap>& defaultValue) {
    auto* found = interfaceCast<CVariantMap>(find(key));
    // The result is a new counted pointer to the stored object, so edits made through it change
    // this map's entry.
    return found ? P<CVariantMap>(found) : defaultValue;
}

void CVariantMap::set(const String& key, IVariant* variant) {
    // operator[] inserts a new entry, or overwrites the pointer of an existing one in place.
    entries[key] = variant;
}

// Each setter makes a new scalar variant and stores it through set, so it replaces any earlier
// value under the key, whatever that value's kind.
void CVariantMap::setBoolean(const String& key, bool value) {
    set(key, createVariantBoolean(value).get());
}

void CVariantMap::setInt64(const String& key, int64_t value) {
    set(key, createVariantInt64(value).get());
}

void CVariantMap::setUInt64(const String& key, uint64_t value) {
    set(key, createVariantUInt64(value).get());
}

void CVariantMap::setDouble(const String& key, double value) {
    set(key, createVariantDouble(value).get());
}

void CVariantMap::setString(const String& key, const String& value) {
    set(key, createVariantString(value).get());
}

void CVariantMap::remove(const String& key) {
    auto found = entries.find(key);
    if (found == entries.end()) return;
    // The entry leaves the map before its value is released.
    P<IVariant> doomed = std::move(found->second);
    entries.erase(found);
}

// ---- creators ----------------------------------------------------------------

P<IVariant> createVariantNull() {
    P<IVariant> out;
    return createObjectAs<CVariantNull>(out);
}

P<IVariant> createVariantBoolean(bool value) {
    P<IVariant> out;
    return createObjectAs<CVariantBoolean>(out, value);
}

P<IVariant> createVariantInt64(int64_t value) {
    P<IVariant> out;
    // The cast matches the long long value type of CVariantInt64, which need not be the same type
    // as int64_t.
    return createObjectAs<CVariantInt64>(out, static_cast<long long>(value));
}

P<IVariant> createVariantUInt64(uint64_t value) {
    P<IVariant> out;
    return createObjectAs<CVariantUInt64>(out, static_cast<unsigned long long>(value));
}

P<IVariant> createVariantDouble(double value) {
    P<IVariant> out;
    return createObjectAs<CVariantDouble>(out, value);
}

P<IVariant> createVariantString(const String& value) {
    P<IVariant> out;
    return createObjectAs<CVariantString>(out, value);
}

P<IVariant> createVariantString(const char16_t* value) {
    return createVariantString(String::fromWCharText(value));
}

P<CVariantArray> createVariantArray() {
    return makeObject<CVariantArray>();
}

P<CVariantMap> createVariantMap() {
    return makeObject<CVariantMap>();
}

P<CVariantMap> createVariantMapFrom(CVariantMap* source) {
    P<CVariantMap> copy = createVariantMap();
    // A null source gives an empty map rather than an error.
    if (!source) return copy;
    P<IArray> keys = source->getKeys();
    for (int32_t i = 0; i < keys->getCount(); ++i) {
        // Keys come out of the array as base objects, so each one is cast to IString to rebuild
        // the String used for the lookup.
        String key(P<IString>(interfaceCast<IString>(keys->get(i))));
        // Each value is cloned, so the copy and the source share no values; a null value stays
        // null.
        copy->set(key, cloneOf(source->find(key)).get());
    }
    return copy;
}

CVariantMap* castToVariantMap(IBase* variant) {
    return interfaceCast<CVariantMap>(variant);
}

}  // namespace vexa
