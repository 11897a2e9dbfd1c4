/*
 * Checks CJsonValueStore, which keeps settings in a JSON file, through a fixture that opens stores
 * on files in its temporary folder. Each test plants or writes a file, opens a store with chosen
 * access flags, and checks values, sub-stores, access errors or the bytes flushed to disk.
 * Sub-stores share their parent's map, so only the root store's flush writes the file. Helpers
 * turn name enumerations into vectors and access-denied exceptions into their messages, so the
 * assertions compare plain strings.
 */
#include "framework/services/JsonValueStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/JsonParser.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/StringInStream.h"
#include "framework/services/XmlValueStore.h"
#include "framework/services/tests/TestStreams.h"
#include "framework/win32/tests/TempFiles.h"

using namespace vexa;

namespace {

// Access flags as plain ints. readWrite is the bitwise union of the two bits and is the default
// for open().
constexpr int32_t readOnly = EValueStoreFlags::READ;
constexpr int32_t writeOnly = EValueStoreFlags::WRITE;
constexpr int32_t readWrite = EValueStoreFlags::READ | EValueStoreFlags::WRITE;

// Drains the enumeration into a vector in the order it yields names. The enumeration is advanced,
// so each one can be read only once.
std::vector<std::string> namesOf(const P<IConstEnum>& names) {
    std::vector<std::string> out;
    while (names->hasMoreElements()) out.push_back(String(enumNextString(names.get())).toUTF8());
    return out;
}

// Runs call and returns the message of any CFileAccessDeniedError it throws, or "no error" if it
// returns normally. Any other exception passes through and fails the test.
template <class Call>
std::string accessError(Call call) {
    try {
        call();
    } catch (const CFileAccessDeniedError& e) {
        return e.getMessage().toUTF8();
    }
    return "no error";
}

class JsonValueStoreTest : public test::TempFilesTest {
protected:
    // Opens a store on the named file in the fixture's folder. Read and parse errors propagate as
    // exceptions, so nothing is returned.
    P<IValueStore> open(const std::string& name, int32_t flags = readWrite) {
        P<IValueStore> store;
        return createObjectAs<CJsonValueStore>(store, uriOf(name).get(), flags);
    }

    // Held for the whole of each test, so every object the test makes is created while this scope
    // exists.
    CPrivateObjFactoryScope scope;
};

}  // namespace

TEST_F(JsonValueStoreTest, SettingsSurviveARestart) {
    {
        // The inner block releases the store before the file is read, so only flush can have
        // written what is checked.
        P<IValueStore> store = open("settings.json");
        store->setString(String(u"titre"), String(u"Fenêtre \"principale\" — 主窗口\n"));
        // INT32_MIN is spelled -2147483647 - 1 because the literal 2147483648 does not fit in int,
        // and negating it would give a wider type.
        store->setInt(String(u"größe"), -2147483647 - 1);
        store->setInt64(String(u"big"), 9223372036854775807LL);
        store->setBool(String(u"shown"), true);
        store->setDouble(String(u"ratio"), 0.25);
        // A whole double must still come back from getDouble as 2.0. The default 0.5 differs, so a
        // miss would show.
        store->setDouble(String(u"whole"), 2.0);
        store->openSubStore(String(u"fenêtres"), readWrite)
            ->openSubStore(String(u"principale"), readWrite)
            ->setInt(String(u"x"), -5);
        store->flush();
    }
    std::string bytes = contentOf("settings.json");
    // The key's raw UTF-8 bytes must appear rather than an escaped form, and the first three bytes
    // must not be the byte-order mark.
    EXPECT_NE(bytes.find("größe"), std::string::npos) << "UTF-8 without a byte-order mark";
    EXPECT_NE(bytes.compare(0, 3, "\xEF\xBB\xBF"), 0);

    P<IValueStore> store = open("settings.json", readOnly);
    EXPECT_EQ(store->getString(String(u"titre"), String()), String(u"Fenêtre \"principale\" — 主窗口\n"));
    EXPECT_EQ(store->getInt(String(u"größe"), 0), -2147483647 - 1);
    EXPECT_EQ(store->getInt64(String(u"big"), 0), 9223372036854775807LL);
    EXPECT_TRUE(store->getBool(String(u"shown"), false));
    EXPECT_EQ(store->getDouble(String(u"ratio"), 0), 0.25);
    EXPECT_EQ(store->getDouble(String(u"whole"), 0.5), 2.0);
    EXPECT_EQ(store->openSubStore(String(u"fenêtres"), readOnly)
                  ->openSubStore(String(u"principale"), readOnly)
                  ->getInt(String(u"x"), 0),
              -5);
}

TEST_F(JsonValueStoreTest, AccessFlagsAreEnforced) {
    put("flags.json", R"({"a": "1", "n": 5, "sub": {"b": 2}})");
    P<IValueStore> reader = open("flags.json", readOnly);
    // A read-only store throws on every write path: set, flush, delete, and creating a sub-store
    // that does not exist yet.
    EXPECT_EQ(accessError([&] { reader->setString(String(u"a"), String(u"2")); }), "No write access");
    EXPECT_EQ(accessError([&] { reader->flush(); }), "No write access");
    EXPECT_EQ(accessError([&] { reader->deleteValue(String(u"a")); }), "No write access");
    EXPECT_EQ(accessError([&] { reader->openSubStore(String(u"new"), readWrite); }), "No write access");
    EXPECT_EQ(reader->getString(String(u"a"), String()), String(u"1"));
    // A sub-store has no more access than its parent.
    P<IValueStore> sub = reader->openSubStore(String(u"sub"), readWrite);
    // Asking for readWrite on an existing child of a read-only store yields exactly readOnly.
    EXPECT_EQ(sub->getFlags(), readOnly);
    EXPECT_EQ(accessError([&] { sub->setInt(String(u"b"), 3); }), "No write access");
    // Asking a read-only parent for a write-only child fails with the read error, not the write
    // error.
    EXPECT_EQ(accessError([&] { reader->openSubStore(String(u"sub"), writeOnly); }), "No read access");

    P<IValueStore> writer = open("flags.json", writeOnly);
    // A write-only store refuses typed number and boolean reads. Yet getString, hasValue and
    // getValueNames still answer, and the names include the sub-store.
    EXPECT_EQ(accessError([&] { writer->getInt(String(u"n"), 0); }), "No read access");
    EXPECT_EQ(accessError([&] { writer->getBool(String(u"n"), false); }), "No read access");
    EXPECT_EQ(writer->getString(String(u"a"), String()), String(u"1"));
    EXPECT_TRUE(writer->hasValue(String(u"n")));
    EXPECT_EQ(namesOf(writer->getValueNames()), (std::vector<std::string>{"a", "n", "sub"}));
    // What a store that may only write was not asked to change stays in the file.
    writer->setInt(String(u"n"), 6);
    writer->flush();
    // A fresh read-only store shows that flush merged the one change into what was already on
    // disk.
    P<IValueStore> reread = open("flags.json", readOnly);
    EXPECT_EQ(reread->getString(String(u"a"), String()), String(u"1"));
    EXPECT_EQ(reread->getInt(String(u"n"), 0), 6);
    EXPECT_EQ(reread->openSubStore(String(u"sub"), readOnly)->getInt(String(u"b"), 0), 2);
}

TEST_F(JsonValueStoreTest, NumbersReadBackWithinTheirRange) {
    // The values sit at and beyond the int32 edges: 4294967296 is 2^32, and -4294967297 is below
    // -2^32, so both are outside int32.
    put("numbers.json", R"({"max": 2147483647, "below": 2147483646, "min": -2147483648, "wide": 4294967296,)"
                        R"( "negativeWide": -4294967297, "five": 5.0, "half": 5.5, "text": "7"})");
    P<IValueStore> store = open("numbers.json");
    // Each case pairs a key with what getInt must return when given the default -1.
    struct Case {
        const char16_t* name;
        int32_t expected;
    } ints[] = {
        {u"max", 2147483647}, {u"below", 2147483646}, {u"min", -2147483647 - 1}, {u"wide", -1}, {u"negativeWide", -1},
        {u"half", -1},        {u"text", -1},          {u"absent", -1},
    };
    // wide, negativeWide, half and text hold nothing an int32 can take exactly, and absent is
    // missing, so all of them give -1. -2147483648 reads back as the minimum.
    for (const Case& c : ints) EXPECT_EQ(store->getInt(String(c.name), -1), c.expected) << String(c.name).toUTF8();
    bool found = true;
    // found turns false when the stored value is out of range, so a caller can tell a fallback
    // from a stored -1.
    EXPECT_EQ(store->getInt(String(u"wide"), -1, &found), -1);
    EXPECT_FALSE(found);
    // 5.0 has no fraction, so getInt64 reads it as 5. 5.5 has one, so getInt64 falls back to 0.
    EXPECT_EQ(store->getInt64(String(u"five"), 0, &found), 5);
    EXPECT_TRUE(found);
    EXPECT_EQ(store->getInt64(String(u"half"), 0), 0);
    EXPECT_EQ(store->getDouble(String(u"five"), 0), 5.0);
    EXPECT_EQ(store->getDouble(String(u"half"), 0), 5.5);
    // A string is not converted to a double even when it holds digits.
    EXPECT_EQ(store->getDouble(String(u"text"), 1.5, &found), 1.5);
    EXPECT_FALSE(found);
    // A value set as an int reads back through getInt64.
    store->setInt(String(u"set"), 5);
    EXPECT_EQ(store->getInt64(String(u"set"), 0), 5);
}

TEST_F(JsonValueStoreTest, BooleansReadFromBooleansAndTheStringTrue) {
    put("bools.json", R"({"yes": true, "no": false, "text": "true", "upper": "TRUE", "number": 1})");
    P<IValueStore> store = open("bools.json");
    EXPECT_TRUE(store->getBool(String(u"yes"), false));
    EXPECT_FALSE(store->getBool(String(u"no"), true));
    // A string reads as true only when it is exactly "true". "TRUE" yields false even though the
    // default passed is true.
    EXPECT_TRUE(store->getBool(String(u"text"), false));
    EXPECT_FALSE(store->getBool(String(u"upper"), true));
    // A number is not read as a boolean: each call returns the default it passes.
    EXPECT_TRUE(store->getBool(String(u"number"), true));
    EXPECT_FALSE(store->getBool(String(u"number"), false));
}

TEST_F(JsonValueStoreTest, ValuesAndSubStoresShareOneNamespace) {
    P<IValueStore> store = open("names.json");
    // Opening a missing name read-write creates the sub-store.
    P<IValueStore> sub = store->openSubStore(String(u"x"), readWrite);
    sub->setInt(String(u"n"), 1);
    // The sub-store x is reported by hasValue and getValueNames like any other value.
    EXPECT_TRUE(store->hasValue(String(u"x")));
    EXPECT_EQ(namesOf(store->getValueNames()), std::vector<std::string>{"x"});
    // Setting a string under x replaces the sub-store, so hasSubStore turns false.
    store->setString(String(u"x"), String(u"text"));
    EXPECT_FALSE(store->hasSubStore(String(u"x")));
    store->setString(String(u"y"), String(u"text"));
    // Opening y read-write while it holds a string replaces the string with a sub-store, which is
    // why getString then returns its default.
    EXPECT_TRUE(store->openSubStore(String(u"y"), readWrite));
    EXPECT_TRUE(store->hasSubStore(String(u"y")));
    EXPECT_EQ(store->getString(String(u"y"), String(u"gone")), String(u"gone"));
    EXPECT_EQ(namesOf(store->getSubStoreNames()), std::vector<std::string>{"y"});
    // deleteValue removes sub-stores too.
    store->deleteValue(String(u"y"));
    EXPECT_FALSE(store->hasSubStore(String(u"y")));
    // A read-only open of a missing name returns null instead of creating one.
    EXPECT_EQ(store->openSubStore(String(u"missing"), readOnly), nullptr);
}

TEST_F(JsonValueStoreTest, ASubStoreSharesItsMapWithItsParent) {
    P<IValueStore> store = open("shared.json");
    store->openSubStore(String(u"a"), readWrite)->setInt(String(u"n"), 1);
    // The second handle sees the value set through the first, because both use the parent's map.
    P<IValueStore> again = store->openSubStore(String(u"a"), readWrite);
    EXPECT_EQ(again->getInt(String(u"n"), 0), 1);
    again->flush();  // a sub-store has no file of its own
    // No file exists until the root store flushes.
    EXPECT_FALSE(std::filesystem::exists(at("shared.json")));
    store->flush();
    EXPECT_EQ(open("shared.json")->openSubStore(String(u"a"), readOnly)->getInt(String(u"n"), 0), 1);
}

TEST_F(JsonValueStoreTest, LoadDetachesTheStoreFromItsFile) {
    put("file.json", R"({"from": "file"})");
    P<IValueStore> store = open("file.json");
    P<IInStream> in = makeObject<CStringInStream>(R"({"from": "stream"})");
    // load replaces the contents with the stream's and cuts the link to the file, so the following
    // flush leaves file.json as it was.
    store->load(in.get());
    EXPECT_EQ(store->getString(String(u"from"), String()), String(u"stream"));
    store->flush();
    EXPECT_EQ(contentOf("file.json"), R"({"from": "file"})");

    P<test::CCollectingOutStream> out = makeObject<test::CCollectingOutStream>();
    // store writes JSON to any out stream. Feeding that text to another store's load round-trips
    // the value.
    store->store(out.get());
    P<IValueStore> copy = open("copy.json");
    P<IInStream> back = makeObject<CStringInStream>(out->data.c_str());
    copy->load(back.get());
    EXPECT_EQ(copy->getString(String(u"from"), String()), String(u"stream"));
}

TEST_F(JsonValueStoreTest, TextThatIsNotJsonLeavesTheStoreAsItWas) {
    put("broken.json", R"({"a": )");
    P<IValueStore> store;
    // The throw leaves the assignment undone, so store stays null.
    EXPECT_THROW(store = open("broken.json"), CException);
    EXPECT_FALSE(store);

    put("good.json", R"({"a": "1"})");
    store = open("good.json");
    P<IInStream> in = makeObject<CStringInStream>("{\"a\": ");
    // A failed load keeps the values held before it.
    EXPECT_THROW(store->load(in.get()), CException);
    EXPECT_EQ(store->getString(String(u"a"), String()), String(u"1"));
    // prepare reads the file again. With unparsable text there, it throws and the old values
    // survive.
    put("good.json", R"([1, 2)");
    EXPECT_THROW(store->prepare(), CException);
    EXPECT_EQ(store->getString(String(u"a"), String()), String(u"1"));
}

TEST_F(JsonValueStoreTest, AFileThatHoldsNoObjectGivesAnEmptyStore) {
    struct Case {
        const char* name;
        const char* content;
    } cases[] = {{"array.json", "[1, 2]"}, {"empty.json", ""}};
    for (const Case& c : cases) {
        put(c.name, c.content);
        P<IValueStore> store = open(c.name);
        EXPECT_TRUE(namesOf(store->getValueNames()).empty()) << c.name;
        store->flush();
        EXPECT_TRUE(namesOf(open(c.name)->getValueNames()).empty()) << c.name;
        // Flushing writes an object, never the array that was there, and reopening shows it still
        // empty.
        EXPECT_EQ(contentOf(c.name).find('['), std::string::npos) << c.name;
    }
}

TEST_F(JsonValueStoreTest, OlderFilesInTheCodePageStillRead) {
    // A byte that is not valid UTF-8 is read through the code page rather than rejected, and the
    // test expects the text café.
    put("old.json", "{\"name\": \"caf\xE9\"}");
    EXPECT_EQ(open("old.json")->getString(String(u"name"), String()), String(u"café"));
}

TEST_F(JsonValueStoreTest, BinaryValuesAreNotOffered) {
    P<IValueStore> store = open("binary.json");
    const uint8_t bytes[] = {1, 2};
    // Both binary setters throw. loadBinary throws the more specific not-implemented error.
    EXPECT_THROW(store->setBinaryBytes(String(u"b"), bytes, 2), CException);
    EXPECT_THROW(store->setBinary(String(u"b"), nullptr), CException);
    EXPECT_THROW(store->loadBinary(String(u"b"), nullptr), CMethodNotImplementedError);
    P<IValueStore> reader = open("binary.json", readOnly);
    // On a read-only store the access check comes first, so the same call reports the missing
    // write access instead.
    EXPECT_EQ(accessError([&] { reader->setBinaryBytes(String(u"b"), bytes, 2); }), "No write access");
}

TEST_F(JsonValueStoreTest, AssignToCopiesIntoAnotherBackEnd) {
    put("source.json", R"({"text": "Grüße", "n": -3, "pi": 3.5, "yes": true, "none": null, "list": [1, 2],)"
                       R"( "sub": {"inner": {"deep": "x"}}})");
    P<IValueStore> target;
    // The target is an XML-file store, so assignTo is checked across back ends.
    createObjectAs<CXmlValueStore>(target, uriOf("target.xml").get(), readWrite);
    open("source.json", readOnly)->assignTo(target.get());
    // null and the array are not copied, and sub arrives as a sub-store, read below, rather than
    // among these names.
    EXPECT_EQ(namesOf(target->getValueNames()), (std::vector<std::string>{"n", "pi", "text", "yes"}));
    EXPECT_EQ(target->getString(String(u"text"), String()), String(u"Grüße"));
    EXPECT_EQ(target->getInt(String(u"n"), 0), -3);
    EXPECT_EQ(target->getDouble(String(u"pi"), 0), 3.5);
    EXPECT_TRUE(target->getBool(String(u"yes"), false));
    EXPECT_EQ(target->openSubStore(String(u"sub"), readOnly)
                  ->openSubStore(String(u"inner"), readOnly)
                  ->getString(String(u"deep"), String()),
              String(u"x"));

    // Unsigned numbers come only from code; they arrive as the same 64 bits, signed.
    P<CVariantMap> map = createVariantMap();
    // 18446744073709551615 has all 64 bits set, which read as signed 64 bits is -1. So the target
    // reports the string "-1".
    map->setUInt64(String(u"big"), 18446744073709551615ULL);
    // Wraps the map directly as a read-only store.
    P<CJsonValueStore> source = CJsonValueStore::constructSubStore(map.get(), readOnly);
    source->assignTo(target.get());
    EXPECT_EQ(target->getString(String(u"big"), String()), String(u"-1"));
}

TEST_F(JsonValueStoreTest, AFileTooLargeForSettingsIsRefusedByItsSize) {
    put("huge.json", "{\"a\": 1}");
    // 64 << 20 is 67108864 bytes, which is 64 MB. One byte more must be refused, and the assertion
    // matches the size message rather than a parse error.
    std::filesystem::resize_file(at("huge.json"), (std::uintmax_t(64) << 20) + 1);
    try {
        open("huge.json");
        // Reaching this line means open accepted the file.
        ADD_FAILURE() << "no error";
    } catch (const CFileError& error) {
        EXPECT_NE(error.getMessage().toUTF8().find("is too large (more than 64 MB)"), std::string::npos);
    }
}

// A stream of nothing but "[" ends in the parser's error after a block, not
// after the whole stream has been decoded; the store keeps what it held.
TEST_F(JsonValueStoreTest, LoadParsesFromTheStream) {
    put("good.json", R"({"a": "1"})");
    P<IValueStore> store = open("good.json");
    // 16 << 20 is 16777216 opening brackets. The parser must stop after reading at most 128 * 1024
    // = 131072 bytes of them.
    std::string brackets(size_t(16) << 20, '[');
    // The memory stream reports how far it was read, which the position check below relies on.
    P<CMemoryIOStream> in =
        makeObject<CMemoryIOStream>(createMemoryBlock(int32_t(brackets.size()), brackets.data()).get(), nullptr);
    EXPECT_THROW(store->load(in.get()), CJsonParserError);
    EXPECT_LE(in->position(), 128 * 1024);
    EXPECT_EQ(store->getString(String(u"a"), String()), String(u"1"));
}
