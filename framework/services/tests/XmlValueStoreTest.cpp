/*
 * Tests an XML-file-backed value store by opening CXmlValueStore on temporary files, setting and
 * reading typed values and nested sub-stores, and comparing the file's bytes with golden files or
 * literal text. The open helper creates each store on a file's URI, while put, contentOf, uriOf
 * and at from TempFilesTest prepare and inspect the files. The tests show that each change is
 * written to the file at once, before the store is closed; contentOf is called while the store is
 * still open. They also cover name escaping, parse errors, access flags, stale sub-stores, failed
 * writes and the size limit.
 */
#include "framework/services/XmlValueStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/win32/DiskStream.h"
#include "framework/win32/tests/TempFiles.h"

using namespace vexa;

namespace {

// The default access for open, so most tests may both read and change the store.
constexpr int32_t readWrite = EValueStoreFlags::READ | EValueStoreFlags::WRITE;

// Reads in binary so that the byte-order mark, quotes and line endings are compared exactly.
std::string golden(const std::string& name) {
    std::ifstream in(std::string(PLV_TEST_DATA) + "/xmlstore/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Drains the enumerator, so a given enumerator yields its names only once.
std::vector<std::string> namesOf(const P<IConstEnum>& names) {
    std::vector<std::string> out;
    while (names->hasMoreElements()) out.push_back(String(enumNextString(names.get())).toUTF8());
    return out;
}

class XmlValueStoreTest : public test::TempFilesTest {
protected:
    // Returns the store that createObjectAs fills in for the file's URI.
    P<IValueStore> open(const std::string& name, int32_t flags = readWrite) {
        P<IValueStore> store;
        return createObjectAs<CXmlValueStore>(store, uriOf(name).get(), flags);
    }

    // Held for the whole fixture lifetime, so every store a test creates is made while the scope
    // exists.
    CPrivateObjFactoryScope scope;
};

}  // namespace

TEST_F(XmlValueStoreTest, WritesTheFileByteForByte) {
    P<IValueStore> store = open("example.xml");
    store->setInt(String(u"width"), 640);
    store->setString(String(u"name"), String(u"my file"));
    // Opening with WRITE alone creates the sub-store. Its name starts with a digit and holds a
    // space, so by the rules shown in NameEscaping it becomes __L__1st__32__page in the golden
    // file.
    store->openSubStore(String(u"1st page"), EValueStoreFlags::WRITE)->setBool(String(u"visible"), true);
    EXPECT_EQ(contentOf("example.xml"), golden("example.xml"));
}

// The values exercise newline, tab, markup characters, both quote kinds, text that looks like a
// character reference, non-ASCII text and an empty name. All of them must survive a write followed
// by a fresh parse.
TEST_F(XmlValueStoreTest, EscapesNamesAndValuesSoThatTheyReadBack) {
    struct Value {
        const char16_t* name;
        const char16_t* value;
    } values[] = {
        {u"text", u"a\nb"}, {u"ref", u"&#x41;"},   {u"marks", u"<a & 'b'>"}, {u"quote", u"say \"hi\""},
        {u"tab", u"a\tb"},  {u"Größe", u"日本語"}, {u"Size (px)", u"12"},    {u"", u"empty name"},
    };
    {
        P<IValueStore> store = open("escaping.xml");
        for (const Value& v : values) store->setString(String(v.name), String(v.value));
        store->openSubStore(String(u"3d view"), readWrite)
            ->openSubStore(String(u"-x"), readWrite)
            ->setInt(String(u"2nd"), 2);
    }
    // The inner block has ended, so this compares the file the first store left behind.
    EXPECT_EQ(contentOf("escaping.xml"), golden("escaping.xml"));

    P<IValueStore> reread = open("escaping.xml");
    std::vector<std::string> expectedNames;
    for (const Value& v : values) {
        // The unusual default makes a missing value show up as a mismatch rather than as an empty
        // string.
        EXPECT_EQ(reread->getString(String(v.name), String(u"absent")), String(v.value)) << String(v.name).toUTF8();
        expectedNames.push_back(String(v.name).toUTF8());
    }
    // Names come back in the order they were set, including the empty name.
    EXPECT_EQ(namesOf(reread->getValueNames()), expectedNames);
    // Only direct children are listed; the nested -x store belongs to 3d view.
    EXPECT_EQ(namesOf(reread->getSubStoreNames()), std::vector<std::string>{"3d view"});
    EXPECT_EQ(reread->openSubStore(String(u"3d view"), EValueStoreFlags::READ)
                  ->openSubStore(String(u"-x"), EValueStoreFlags::READ)
                  ->getInt(String(u"2nd"), 0),
              2);
}

// Each case pairs a name with its element-name form. A name that may not start an XML name gets
// the __L__ prefix, and each disallowed character becomes its decimal code in double underscores,
// so a space becomes __32__, a slash __47__ and an equals sign __61__. Letters such as ö stay as
// they are.
TEST_F(XmlValueStoreTest, NameEscaping) {
    struct Case {
        const char16_t* name;
        const char* escaped;
        const char16_t* readBack;
    } cases[] = {
        {u"width", "width", u"width"},
        {u"3d view", "__L__3d__32__view", u"3d view"},
        {u"-x", "__L__-x", u"-x"},
        {u"_x.y:z-1", "_x.y:z-1", u"_x.y:z-1"},
        {u".hidden", "__L__.hidden", u".hidden"},
        {u"a/b=c", "a__47__b__61__c", u"a/b=c"},
        {u"Größe", "Größe", u"Größe"},
        {u"", "__L__", u""},
        // Names that hold the markers themselves do not come back unchanged.
        {u"a__32__b", "a__32__b", u"a b"},
        {u"x__L__y", "x__L__y", u"xy"},
        // Only codes that escaping makes are turned back.
        {u"v__65__", "v__65__", u"v__65__"},
    };
    for (const Case& c : cases) {
        // Compares both directions for each case; the escaped text is streamed so a failure shows
        // which case broke.
        EXPECT_EQ(CXmlValueStore::escapeName(String(c.name)), c.escaped) << c.escaped;
        EXPECT_EQ(CXmlValueStore::unescapeName(c.escaped), String(c.readBack)) << c.escaped;
    }
}

// Covers the integer extremes, a binary blob with zero and 255 bytes, and non-ASCII names and
// text. Everything must read back the same after the first store is gone.
TEST_F(XmlValueStoreTest, SettingsSurviveARestart) {
    const uint8_t bytes[] = {0, 1, 2, 250, 255};
    {
        P<IValueStore> store = open("settings.xml");
        store->setString(String(u"titre"), String(u"Fenêtre principale — 主窗口"));
        store->setInt(String(u"max"), 2147483647);
        // Written as max minus one because 2147483648 alone is not an int literal; the same idiom
        // gives the int64 minimum below.
        store->setInt(String(u"min"), -2147483647 - 1);
        store->setInt64(String(u"big"), -9223372036854775807LL - 1);
        store->setBool(String(u"shown"), true);
        store->setDouble(String(u"ratio"), 0.25);
        store->setBinaryBytes(String(u"blob"), bytes, int32_t(sizeof bytes));
        P<IValueStore> windows = store->openSubStore(String(u"fenêtres"), readWrite);
        windows->openSubStore(String(u"principale"), readWrite)->setInt(String(u"x"), -5);
    }
    P<IValueStore> store = open("settings.xml");
    EXPECT_EQ(store->getString(String(u"titre"), String()), String(u"Fenêtre principale — 主窗口"));
    EXPECT_EQ(store->getInt(String(u"max"), 0), 2147483647);
    EXPECT_EQ(store->getInt(String(u"min"), 0), -2147483647 - 1);
    EXPECT_EQ(store->getInt64(String(u"big"), 0), -9223372036854775807LL - 1);
    EXPECT_TRUE(store->getBool(String(u"shown"), false));
    EXPECT_EQ(store->getDouble(String(u"ratio"), 0), 0.25);
    bool found = false;
    // The found flag tells a missing blob apart from an empty one; the result is checked before it
    // is dereferenced.
    P<IMemoryBlock> blob = store->loadBinary(String(u"blob"), nullptr, &found);
    EXPECT_TRUE(found);
    ASSERT_TRUE(blob);
    // Comparing as std::string of explicit length keeps the zero byte from ending the comparison.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob->getData()), size_t(blob->getSize())),
              std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
    P<IValueStore> windows = store->openSubStore(String(u"fenêtres"), EValueStoreFlags::READ);
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->openSubStore(String(u"principale"), EValueStoreFlags::READ)->getInt(String(u"x"), 0), -5);
}

TEST_F(XmlValueStoreTest, ValueTexts) {
    // The raw file uses single quotes, which the reader accepts.
    put("values.xml", "<valuestore yes='true' True='True' one='1' empty='' bad='12a' pi='3.14159265' />");
    P<IValueStore> store = open("values.xml");
    bool found = true;
    EXPECT_TRUE(store->getBool(String(u"yes"), false));
    // Only the lowercase text true reads as true. True and 1 read as false, not as the default.
    EXPECT_FALSE(store->getBool(String(u"True"), true));
    EXPECT_FALSE(store->getBool(String(u"one"), true));
    EXPECT_TRUE(store->getBool(String(u"absent"), true, &found));
    EXPECT_FALSE(found);
    // An empty attribute exists, so it counts as found and reads as 0, not as the default 7.
    EXPECT_EQ(store->getInt(String(u"empty"), 7, &found), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(store->getInt(String(u"absent"), 7), 7);
    // A number followed by other characters throws instead of falling back to the default.
    EXPECT_THROW(store->getInt(String(u"bad"), 7), CParseError);
    EXPECT_EQ(store->getDouble(String(u"pi"), 0), 3.14159265);
    // Absent doubles come back through the six-digit text of the default.
    EXPECT_EQ(store->getDouble(String(u"absent"), 3.14159265), 3.14159);
    store->setDouble(String(u"third"), 1.0 / 3.0);
    // A stored double also loses precision: one third reads back as a different value.
    EXPECT_NE(store->getDouble(String(u"third"), 0), 1.0 / 3.0);
    // A missing blob returns null and clears found.
    EXPECT_EQ(store->loadBinary(String(u"absent"), nullptr, &found), nullptr);
    EXPECT_FALSE(found);
}

// Each case writes b into a file from elsewhere. The root name is kept, and the declaration and
// any comments outside the root are dropped. A file that holds only a comment gets a new
// valuestore root, and comments inside the root are kept on their own tab-indented line. Output
// always starts with the UTF-8 byte-order mark, uses double quotes and ends with a newline.
TEST_F(XmlValueStoreTest, ReadsFilesItDidNotWrite) {
    struct Case {
        const char* name;
        std::string content;
        std::string written;
    } cases[] = {
        {"settings.xml", "<settings a='1'/>", "\xEF\xBB\xBF<settings a=\"1\" b=\"2\" />\n"},
        {"declared.xml", "<?xml version='1.0'?><!-- before --><valuestore a='1'/><!-- after -->",
         "\xEF\xBB\xBF<valuestore a=\"1\" b=\"2\" />\n"},
        {"comment.xml", "<!-- nothing else -->", "\xEF\xBB\xBF<valuestore b=\"2\" />\n"},
        {"inner.xml", "<valuestore a='1'><!-- kept --></valuestore>",
         "\xEF\xBB\xBF<valuestore a=\"1\" b=\"2\">\n\t<!-- kept -->\n</valuestore>\n"},
    };
    for (const Case& c : cases) {
        put(c.name, c.content);
        open(c.name)->setInt(String(u"b"), 2);
        EXPECT_EQ(contentOf(c.name), c.written) << c.name;
    }
    // Text without a byte-order mark is UTF-8, references outside ASCII included.
    put("plain.xml", "<valuestore raw='\xC3\xA9' ref='&#xE9;' />");
    P<IValueStore> store = open("plain.xml");
    EXPECT_EQ(store->getString(String(u"raw"), String()), String(u"é"));
    EXPECT_EQ(store->getString(String(u"ref"), String()), String(u"é"));
}

TEST_F(XmlValueStoreTest, ABrokenFileIsAParseErrorNamingTheFileAndLine) {
    struct Case {
        const char* name;
        const char* content;
        const char* message;
    } cases[] = {
        {"empty.xml", "", "XML Parse Error in file 'empty.xml', line ?."},
        {"blank.xml", "  \n ", "XML Parse Error in file 'blank.xml', line ?."},
        {"broken.xml", "<valuestore>\n\t<a/>\n\t<b x='1' <c/>\n</valuestore>\n",
         "XML Parse Error in file 'broken.xml', line 3."},
    };
    // Nested deeper than any settings file, which would exhaust the parser's
    // recursion, and a truncated UTF-8 sequence, which the parser would step over.
    std::string deep = "<valuestore>\n";
    // Three hundred unclosed levels; opening must fail with a parse error rather than run out of
    // stack.
    for (int i = 0; i < 300; ++i) deep += "<a>";
    put("deep.xml", deep);
    EXPECT_THROW(open("deep.xml"), CParseError);
    put("truncated.xml", "<valuestore a='\xE2\x82'/>");
    // Reading the attribute gives a two-unit string instead of an error or an empty string.
    EXPECT_EQ(open("truncated.xml")->getString(String("a"), String())->length(), 2);
    for (const Case& c : cases) {
        put(c.name, c.content);
        // Opening must throw; the message names the file as given, with no path.
        try {
            open(c.name);
            ADD_FAILURE() << c.name;
        } catch (const CParseError& e) {
            EXPECT_EQ(e.getMessage().toUTF8(), c.message);
        }
    }
}

// Reading, deleting a missing sub-store and flushing leave the disk untouched. Deleting a missing
// value is the first call here that writes, and it produces an empty root.
TEST_F(XmlValueStoreTest, WritesOnlyOnceSomethingChanged) {
    P<IValueStore> store = open("later.xml");
    EXPECT_EQ(store->openSubStore(String(u"missing"), EValueStoreFlags::READ), nullptr);
    store->deleteSubStore(String(u"missing"));
    store->flush();
    EXPECT_FALSE(std::filesystem::exists(at("later.xml")));
    store->deleteValue(String(u"missing"));
    EXPECT_EQ(contentOf("later.xml"), "\xEF\xBB\xBF<valuestore />\n");
}

// Both elements are listed, but lookups by name reach the first one. Deleting it makes the second
// one reachable.
TEST_F(XmlValueStoreTest, DuplicateElementsAreListedButOnlyTheFirstIsReached) {
    put("twice.xml", "<valuestore><a n='1'/><a n='2'/></valuestore>");
    P<IValueStore> store = open("twice.xml");
    EXPECT_EQ(namesOf(store->getSubStoreNames()), (std::vector<std::string>{"a", "a"}));
    EXPECT_EQ(store->openSubStore(String(u"a"), EValueStoreFlags::READ)->getInt(String(u"n"), 0), 1);
    store->deleteSubStore(String(u"a"));
    EXPECT_EQ(store->openSubStore(String(u"a"), EValueStoreFlags::READ)->getInt(String(u"n"), 0), 2);
}

// In a READ store every change throws CFileAccessDeniedError, including creating a sub-store.
// Flushing leaves the file byte for byte as it was, single quotes included.
TEST_F(XmlValueStoreTest, AStoreOpenedForReadingNeverWrites) {
    put("read.xml", "<valuestore a='1'><sub b='2'/></valuestore>");
    P<IValueStore> store = open("read.xml", EValueStoreFlags::READ);
    EXPECT_THROW(store->setString(String(u"a"), String(u"2")), CFileAccessDeniedError);
    EXPECT_THROW(store->deleteValue(String(u"a")), CFileAccessDeniedError);
    EXPECT_THROW(store->deleteSubStore(String(u"sub")), CFileAccessDeniedError);
    EXPECT_THROW(store->openSubStore(String(u"new"), readWrite), CFileAccessDeniedError);
    // A sub-store has no more access than its parent.
    P<IValueStore> sub = store->openSubStore(String(u"sub"), readWrite);
    // Asking for read-write on a child of a read-only store yields READ only.
    EXPECT_EQ(sub->getFlags(), EValueStoreFlags::READ);
    EXPECT_THROW(sub->setInt(String(u"b"), 3), CFileAccessDeniedError);
    EXPECT_EQ(sub->getInt(String(u"b"), 0), 2);
    store->flush();
    EXPECT_EQ(contentOf("read.xml"), "<valuestore a='1'><sub b='2'/></valuestore>");

    // A WRITE-only store refuses to read values, but hasValue still answers.
    P<IValueStore> writeOnly = open("read.xml", EValueStoreFlags::WRITE);
    EXPECT_THROW(writeOnly->getString(String(u"a"), String()), CFileAccessDeniedError);
    EXPECT_TRUE(writeOnly->hasValue(String(u"a")));
}

// Deleting an ancestor cuts off every sub-store beneath it. Reads then give defaults and no names,
// and changes or new sub-stores throw CInvalidObjectStateError, so nothing reappears in the file.
TEST_F(XmlValueStoreTest, ASubStoreWhoseElementWasDeletedNeverReachesIt) {
    P<IValueStore> store = open("stale.xml");
    P<IValueStore> outer = store->openSubStore(String(u"outer"), readWrite);
    P<IValueStore> inner = outer->openSubStore(String(u"inner"), readWrite);
    inner->setInt(String(u"n"), 1);
    store->deleteSubStore(String(u"outer"));
    EXPECT_EQ(inner->getInt(String(u"n"), 9), 9);
    EXPECT_FALSE(inner->hasValue(String(u"n")));
    EXPECT_TRUE(namesOf(inner->getValueNames()).empty());
    EXPECT_THROW(inner->setInt(String(u"n"), 2), CInvalidObjectStateError);
    EXPECT_THROW(inner->openSubStore(String(u"deeper"), readWrite), CInvalidObjectStateError);
    EXPECT_EQ(contentOf("stale.xml"), "\xEF\xBB\xBF<valuestore />\n");
}

// The first set has already reached the file. The second one fails while the file is held open,
// yet the new value stays in memory and a later flush writes it.
TEST_F(XmlValueStoreTest, AFailedWriteKeepsTheFileAndTheChange) {
    P<IValueStore> store = open("busy.xml");
    store->setInt(String(u"a"), 1);
    {
        // Another part of the program reads the file and lets nobody write it.
        P<win32::CDiskInStream> reader = win32::createDiskInStream(uriOf("busy.xml").get(), 1);
        EXPECT_THROW(store->setInt(String(u"a"), 2), CError);
        EXPECT_EQ(contentOf("busy.xml"), "\xEF\xBB\xBF<valuestore a=\"1\" />\n");
    }
    EXPECT_EQ(store->getInt(String(u"a"), 0), 2);
    store->flush();
    EXPECT_EQ(contentOf("busy.xml"), "\xEF\xBB\xBF<valuestore a=\"2\" />\n");
}

// prepare parses the file again. On a parse error the store keeps its previous contents, and a
// later successful prepare replaces them.
TEST_F(XmlValueStoreTest, AFileThatNoLongerParsesLeavesTheStoreAsItWas) {
    put("changed.xml", "<valuestore a='1'/>");
    P<IValueStore> store = open("changed.xml");
    put("changed.xml", "<valuestore");
    EXPECT_THROW(store->prepare(), CParseError);
    EXPECT_EQ(store->getInt(String(u"a"), 0), 1);
    put("changed.xml", "<valuestore a='2'/>");
    store->prepare();
    EXPECT_EQ(store->getInt(String(u"a"), 0), 2);
}

// Each call must throw CMethodNotImplementedError. The message, which names the class and method,
// is checked only where one is given, so setBinary is checked for the error type alone.
TEST_F(XmlValueStoreTest, OperationsTheStoreDoesNotOffer) {
    P<IValueStore> store = open("none.xml");
    struct Case {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { store->load(nullptr); }, "Method not implemented (unknown object): CXmlValueStore::load."},
        {[&] { store->store(nullptr); }, "Method not implemented (unknown object): CXmlValueStore::store."},
        {[&] { store->assignTo(nullptr); }, "Method not implemented (unknown object): CXmlValueStore::assignTo."},
        {[&] { store->setBinary(String(u"b"), nullptr); }, nullptr},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE();
        } catch (const CMethodNotImplementedError& e) {
            if (c.message) EXPECT_EQ(e.getMessage().toUTF8(), c.message);
        }
    }
}

// The file is padded to 64 MiB plus one byte, 67108865 bytes, which is one byte over the limit.
// Opening then fails with a CFileError whose message states the limit.
TEST_F(XmlValueStoreTest, AFileTooLargeForSettingsIsRefusedByItsSize) {
    put("huge.xml", "<valuestore a='1'/>");
    std::filesystem::resize_file(at("huge.xml"), (std::uintmax_t(64) << 20) + 1);
    try {
        open("huge.xml");
        ADD_FAILURE() << "no error";
    } catch (const CFileError& error) {
        EXPECT_NE(error.getMessage().toUTF8().find("is too large (more than 64 MB)"), std::string::npos);
    }
}
