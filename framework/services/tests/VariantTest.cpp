/*
 * Checks the variant value types: the text forms of scalars, arrays and maps, key order and
 * replacement in CVariantMap, typed getters that return the default whenever the stored type
 * differs, map lookup by reference, and deep cloning. keysOf lists a map's keys in enumeration
 * order so the tests can compare them as plain strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/services/Variant.h"

using namespace vexa;

namespace {

std::vector<std::string> keysOf(CVariantMap* map) {
    std::vector<std::string> keys;
    P<IEnum> e = map->getKeys()->createEnum();
    while (e->hasMoreElements()) keys.push_back(String(nextString(e.get())).toUTF8());
    return keys;
}

}  // namespace

TEST(Variant, TextForms) {
    struct Row {
        P<IVariant> variant;
        const char* text;
    };
    P<CVariantArray> empty = createVariantArray();
    P<CVariantArray> one = createVariantArray();
    one->add(createVariantInt64(-5).get());
    P<CVariantArray> mixed = createVariantArray();
    mixed->add(createVariantBoolean(true).get());
    mixed->add(createVariantNull().get());
    mixed->add(createVariantString(String("x")).get());
    // An unsigned value prints as a signed 64-bit number, so all bits set shows -1 and 1 << 63 the
    // lowest int64. Doubles print with six significant digits, strings print without quotes or
    // escapes, arrays join their elements with ", ", and an empty array or map prints as nothing.
    for (const Row& row :
         {Row{createVariantNull(), "null"}, Row{createVariantBoolean(false), "false"},
          Row{createVariantInt64(-42), "-42"}, Row{createVariantUInt64(~0ULL), "-1"},
          Row{createVariantUInt64(1ULL << 63), "-9223372036854775808"}, Row{createVariantDouble(3.14159265), "3.14159"},
          Row{createVariantDouble(1e20), "1e+20"}, Row{createVariantString(u"a \"b\""), "a \"b\""},
          Row{P<IVariant>(empty), ""}, Row{P<IVariant>(one), "-5"}, Row{P<IVariant>(mixed), "true, null, x"},
          Row{P<IVariant>(createVariantMap()), ""}}) {
        EXPECT_EQ(row.variant->toString().toUTF8(), row.text);
    }

    P<CVariantMap> map = createVariantMap();
    map->setInt64(String("b"), 2);
    map->setString(String("a"), String("x"));
    // A map prints a Key line and a Value line per entry in key order, not insertion order; a
    // nested array's value uses the array's own form.
    EXPECT_EQ(map->toString().toUTF8(), "Key: a\nValue: x\nKey: b\nValue: 2\n");
    P<CVariantArray> numbers = createVariantArray();
    numbers->add(createVariantInt64(1).get());
    numbers->add(createVariantInt64(2).get());
    P<CVariantMap> nested = createVariantMap();
    nested->set(String("a"), numbers.get());
    EXPECT_EQ(nested->toString().toUTF8(), "Key: a\nValue: 1, 2\n");
}

// Keys are ordered by code point, so uppercase letters precede lowercase ones and a prefix
// precedes its extensions. Setting an existing key replaces its value without adding an entry, and
// removing a key that is not there changes nothing.
TEST(Variant, KeysAreInCodePointOrder) {
    P<CVariantMap> map = createVariantMap();
    for (const char* key : {"b", "B", "ab", "a", "A"}) map->setBoolean(String(key), true);
    EXPECT_EQ(keysOf(map.get()), (std::vector<std::string>{"A", "B", "a", "ab", "b"}));
    map->setInt64(String("B"), 7);
    EXPECT_EQ(keysOf(map.get()).size(), 5u);
    EXPECT_EQ(map->getInt64(String("B"), 0), 7);
    map->remove(String("B"));
    map->remove(String("absent"));
    EXPECT_FALSE(map->contains(String("B")));
    EXPECT_EQ(map->find(String("B")).get(), nullptr);
}

// Typed getters never convert. An unsigned value is no Int64 and an Int64 is no double, so both
// return the default. The string "true" is no boolean, so getBoolean returns whichever default it
// is given.
TEST(Variant, TypedGettersNeverConvert) {
    P<CVariantMap> map = createVariantMap();
    map->setUInt64(String("u"), 5);
    map->setInt64(String("i"), 6);
    map->setString(String("s"), String("true"));
    map->setDouble(String("d"), 0.5);
    EXPECT_EQ(map->getInt64(String("u"), -1), -1);
    EXPECT_EQ(map->getInt64(String("i"), -1), 6);
    EXPECT_EQ(map->getDouble(String("i"), -1), -1);
    EXPECT_EQ(map->getDouble(String("d"), -1), 0.5);
    EXPECT_TRUE(map->getBoolean(String("s"), true));
    EXPECT_FALSE(map->getBoolean(String("s"), false));
    EXPECT_EQ(map->getString(String("d"), String("def")), String("def"));
    EXPECT_EQ(map->getString(String("s"), String("def")), String("true"));
    EXPECT_EQ(map->getMap(String("s"), nullptr).get(), nullptr);

    auto* unsignedValue = interfaceCast<CVariantUInt64>(map->find(String("u")));
    ASSERT_NE(unsignedValue, nullptr);
    EXPECT_EQ(unsignedValue->getValue(), 5u);
    // castToVariantMap returns null for a value that is not a map, while interfaceCastOrThrow
    // throws CCastError for the same value.
    EXPECT_EQ(castToVariantMap(map.get()), map.get());
    EXPECT_EQ(castToVariantMap(map->find(String("u")).get()), nullptr);
    EXPECT_THROW(interfaceCastOrThrow<CVariantMap>(map->find(String("u"))), CCastError);
}

// getMap returns the stored map itself, not a copy, so writing through it changes inner.
TEST(Variant, GetMapReturnsTheStoredMap) {
    P<CVariantMap> outer = createVariantMap();
    P<CVariantMap> inner = createVariantMap();
    outer->set(String("inner"), inner.get());
    outer->getMap(String("inner"), nullptr)->setInt64(String("n"), 1);
    EXPECT_EQ(inner->getInt64(String("n"), 0), 1);
}

// createVariantMapFrom copies deeply: a map inside an array inside the copy is a separate object,
// so changing it leaves the source's element as it was.
TEST(Variant, ClonesAreIndependent) {
    P<CVariantMap> source = createVariantMap();
    P<CVariantArray> list = createVariantArray();
    P<CVariantMap> element = createVariantMap();
    element->setString(String("name"), String("first"));
    list->add(element.get());
    source->set(String("list"), list.get());

    P<CVariantMap> copy = createVariantMapFrom(source.get());
    auto* copiedList = interfaceCast<CVariantArray>(copy->find(String("list")));
    ASSERT_NE(copiedList, nullptr);
    castToVariantMap(copiedList->getAt(0).get())->setString(String("name"), String("changed"));
    EXPECT_EQ(element->getString(String("name"), String()), String("first"));
    EXPECT_EQ(source->clone()->toString(), source->toString());
    // getAt with an index past the end throws CInvalidArgError.
    EXPECT_THROW(list->getAt(1), CInvalidArgError);
}
