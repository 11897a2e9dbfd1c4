/*
 * Tests the registry value store and its factory against a registry whose two hives are kept as
 * files in a per-process temporary folder. SetUp points two environment variables at that folder
 * and then resets the registry. The tests rely on that reset, again mid-test, to drop loaded state
 * so that later access reads the files back. `open` goes through the factory with a URI, while
 * `user` constructs a store on a path under HKEY_CURRENT_USER directly. `putRaw`, `keyExists` and
 * `typeOf` use the raw Win32 registry calls. They can therefore plant values of any type or size
 * and inspect results independently of the store.
 */
#include "framework/win32/RegistryValueStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/URI.h"
#include "framework/services/XmlValueStore.h"

using namespace vexa;
using win32::CRegistryValueStore;

namespace {

namespace fs = std::filesystem;

constexpr int32_t readOnly = EValueStoreFlags::READ;
constexpr int32_t writeOnly = EValueStoreFlags::WRITE;
// The flags combine bitwise, and readWrite sets both bits.
constexpr int32_t readWrite = EValueStoreFlags::READ | EValueStoreFlags::WRITE;

// The enumeration is drained as it is read, so each one can be turned into a vector only once.
std::vector<std::string> namesOf(const P<IConstEnum>& names) {
    std::vector<std::string> out;
    while (names->hasMoreElements()) out.push_back(String(enumNextString(names.get())).toUTF8());
    return out;
}

// Both hives live in a folder of the test's own, loaded afresh for each test.
class RegistryValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps separate test processes from sharing hives.
        folder = fs::temp_directory_path() / ("plv-registry-store-" + std::to_string(::getpid()));
        // Leftovers from an earlier run under the same id are cleared before the folder is
        // recreated.
        fs::remove_all(folder);
        fs::create_directories(folder);
        ::setenv("PARLAVO_REGISTRY_USER", (folder / "user").c_str(), 1);
        ::setenv("PARLAVO_REGISTRY_MACHINE", (folder / "machine").c_str(), 1);
        // The reset comes after setenv so that the registry is next loaded from the new folder,
        // not from state kept from a previous test.
        registryResetForTesting();
    }
    void TearDown() override {
        // The reset comes first, so the registry lets go of the hive files before the variables
        // are unset and the folder is deleted.
        registryResetForTesting();
        ::unsetenv("PARLAVO_REGISTRY_USER");
        ::unsetenv("PARLAVO_REGISTRY_MACHINE");
        fs::remove_all(folder);
    }

    P<IValueStore> open(const char* uri, int32_t flags = readWrite) {
        return makeObject<win32::CRegistryValueStoreFactory>()->createValueStore(
            createURIFromString(String::fromUTF8(uri)).get(), flags);
    }
    P<IValueStore> user(const char16_t* path, int32_t flags = readWrite) {
        P<IValueStore> store;
        // The path is relative to HKEY_CURRENT_USER. An empty path opens the base key itself, as
        // the factory test reads back with user(u"").
        return createObjectAs<CRegistryValueStore>(store, HKEY_CURRENT_USER, String(path), flags);
    }
    // Writes a value as another program might have.
    void putRaw(const char16_t* path, const char16_t* name, DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        // RegCreateKeyExW also creates missing intermediate keys. A failed ASSERT returns only
        // from this helper, not from the test.
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // size counts bytes, not characters. For example, u"a" with size 4 stores 'a' and its
        // two-byte NUL.
        ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    bool keyExists(const char16_t* path) {
        HKEY key = nullptr;
        // A key that cannot be opened for any reason counts as absent.
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }
    DWORD typeOf(const char16_t* path, const char16_t* name) {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key), ERROR_SUCCESS);
        DWORD type = REG_NONE;
        RegQueryValueExW(key, name, nullptr, &type, nullptr, nullptr);
        RegCloseKey(key);
        return type;
    }

    fs::path folder;
};

}  // namespace

// ---- the factory ----------------------------------------------------------------------------------

TEST_F(RegistryValueStoreTest, FactoryMapsTheURIToABaseKeyAndAPath) {
    // Each URI path segment becomes one backslash-separated subkey.
    open("registry:HKEY_CURRENT_USER/Software/A/B")->setInt(String("v"), 1);
    EXPECT_TRUE(keyExists(u"Software\\A\\B"));
    // The escaped %2F still splits the path, so a%2Fb ends up as two keys, a and b.
    open("registry:HKEY_CURRENT_USER/Software/a%2Fb")->setInt(String("v"), 1);
    EXPECT_TRUE(keyExists(u"Software\\a\\b"));
    // The scheme is matched without regard to case. A URI with no path addresses the base key
    // itself.
    open("REGISTRY:HKEY_CURRENT_USER")->setInt(String("atRoot"), 2);
    EXPECT_EQ(user(u"")->getInt(String("atRoot"), 0), 2);
    open("registry:HKEY_LOCAL_MACHINE/SYSTEM/CurrentControlSet")->setInt(String("v"), 3);
    EXPECT_EQ(open("registry:HKEY_LOCAL_MACHINE/SYSTEM/CurrentControlSet", readOnly)->getInt(String("v"), 0), 3);

    // A URI of another scheme gives null rather than an error.
    EXPECT_EQ(open("file:///tmp/settings.xml"), nullptr);
    try {
        // The base key name, unlike the scheme, must match in case. Otherwise a CError names the
        // key that was given.
        open("registry:hkey_current_user/Software");
        FAIL() << "a base key in lower case was accepted";
    } catch (const CError& error) {
        EXPECT_EQ(String(error.getMessage()), String("Unknown registry base key: hkey_current_user"));
    }
}

TEST_F(RegistryValueStoreTest, TheManagerAsksTheRegistryFirst) {
    CPrivateObjFactoryScope scope;
    // The manager, reached inside this scope, returns a registry store for a registry URI.
    P<IValueStore> store = get<IValueStoreManager>()->createValueStore(
        createURIFromString(String("registry:HKEY_CURRENT_USER/Software/Managed")).get(), readWrite);
    EXPECT_NE(interfaceCast<CRegistryValueStore>(store.get()), nullptr);
}

// ---- values ---------------------------------------------------------------------------------------

TEST_F(RegistryValueStoreTest, EachKindIsStoredWithItsRegistryTypeAndReadsBack) {
    P<IValueStore> store = user(u"Kinds");
    const uint8_t bytes[] = {1, 2, 3, 0, 255};
    // Non-ASCII letters and a tab must survive the round trip.
    store->setString(String("text"), String(u"Größe\tx"));
    store->setInt(String("int"), -5);
    store->setInt64(String("int64"), int64_t(1) << 40);
    store->setBool(String("bool"), true);
    store->setDouble(String("double"), 1.0 / 3.0);
    store->setBinary(String("block"), createMemoryBlock(5, bytes));
    store->setBinaryBytes(String("bytes"), bytes, 3);

    const struct {
        const char16_t* name;
        DWORD type;
    } types[] = {{u"text", REG_SZ},       {u"int", REG_DWORD},    {u"int64", REG_QWORD}, {u"bool", REG_DWORD},
                 {u"double", REG_BINARY}, {u"block", REG_BINARY}, {u"bytes", REG_BINARY}};
    for (const auto& entry : types) EXPECT_EQ(typeOf(u"Kinds", entry.name), entry.type);

    bool found = false;
    EXPECT_EQ(store->getString(String("text"), String(), &found), String(u"Größe\tx"));
    EXPECT_TRUE(found);
    EXPECT_EQ(store->getInt(String("int"), 0), -5);
    EXPECT_EQ(store->getInt64(String("int64"), 0), int64_t(1) << 40);
    EXPECT_TRUE(store->getBool(String("bool"), false));
    EXPECT_EQ(store->getDouble(String("double"), 0), 1.0 / 3.0);
    P<IMemoryBlock> block = store->loadBinary(String("block"), nullptr, &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(std::vector<uint8_t>(block->getData(), block->getData() + block->getSize()),
              std::vector<uint8_t>(bytes, bytes + 5));
    // Eight bytes written as bytes read as the double they hold.
    double pi = 3.14159;
    // A double is eight bytes of REG_BINARY, so eight raw bytes read back as the double they hold.
    // The nine-byte value in the next test does not.
    store->setBinaryBytes(String("raw double"), &pi, sizeof pi);
    EXPECT_EQ(store->getDouble(String("raw double"), 0), pi);
}

TEST_F(RegistryValueStoreTest, AValueOfAnotherKindOrSizeGivesTheDefault) {
    // Each raw value mismatches its getter in type or size: text for int, two bytes for a DWORD,
    // and no widening or narrowing between DWORD and QWORD. Expandable text is also refused as a
    // string.
    putRaw(u"Kinds", u"short text", REG_SZ, u"a", 4);
    // 28 bytes are the 13 characters of "a longer text" plus a NUL, at two bytes each.
    putRaw(u"Kinds", u"long text", REG_SZ, u"a longer text", 28);
    putRaw(u"Kinds", u"two bytes", REG_DWORD, "\1\2", 2);
    putRaw(u"Kinds", u"dword", REG_DWORD, "\1\0\0\0", 4);
    putRaw(u"Kinds", u"qword", REG_QWORD, "\1\0\0\0\0\0\0\0", 8);
    putRaw(u"Kinds", u"nine bytes", REG_BINARY, "123456789", 9);
    // 14 bytes are the six characters of %HOME% plus a NUL.
    putRaw(u"Kinds", u"expand", REG_EXPAND_SZ, u"%HOME%", 14);
    P<IValueStore> store = user(u"Kinds", readOnly);

    const struct {
        const char* getter;
        const char16_t* name;
    } cases[] = {
        {"int", u"short text"}, {"int", u"long text"}, {"int", u"two bytes"},     {"int", u"qword"},
        {"int64", u"dword"},    {"bool", u"qword"},    {"double", u"nine bytes"}, {"double", u"qword"},
        {"string", u"dword"},   {"string", u"expand"}, {"binary", u"dword"},      {"int", u"missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.getter) + " of " + String(c.name).toUTF8());
        String name(c.name);
        // found starts true, so each refused read has to clear it itself.
        bool found = true;
        std::string getter = c.getter;
        if (getter == "int") EXPECT_EQ(store->getInt(name, -7, &found), -7);
        if (getter == "int64") EXPECT_EQ(store->getInt64(name, -7, &found), -7);
        // With a default of true, a refused bool read gives back that default.
        if (getter == "bool") EXPECT_TRUE(store->getBool(name, true, &found));
        if (getter == "double") EXPECT_EQ(store->getDouble(name, -7.5, &found), -7.5);
        if (getter == "string") EXPECT_EQ(store->getString(name, String("default"), &found), String("default"));
        if (getter == "binary") EXPECT_EQ(store->loadBinary(name, nullptr, &found), nullptr);
        EXPECT_FALSE(found);
    }
}

TEST_F(RegistryValueStoreTest, TextIsTheValueWithoutItsTerminatingNul) {
    // Two bytes hold only the NUL, giving empty text that counts as found. Zero bytes or an odd
    // single byte give the default, unfound. Six bytes of "abc" with no NUL still read as "abc".
    putRaw(u"Texts", u"only NUL", REG_SZ, u"", 2);
    putRaw(u"Texts", u"nothing", REG_SZ, "", 0);
    putRaw(u"Texts", u"one byte", REG_SZ, "a", 1);
    putRaw(u"Texts", u"no NUL", REG_SZ, u"abc", 6);
    P<IValueStore> store = user(u"Texts", readOnly);
    const struct {
        const char16_t* name;
        const char16_t* text;
        bool found;
    } cases[] = {
        {u"only NUL", u"", true},
        {u"nothing", u"default", false},
        {u"one byte", u"default", false},
        {u"no NUL", u"abc", true},
    };
    for (const auto& c : cases) {
        bool found = !c.found;
        EXPECT_EQ(store->getString(String(c.name), String(u"default"), &found), String(c.text)) << String(c.name);
        EXPECT_EQ(found, c.found) << String(c.name);
    }
}

TEST_F(RegistryValueStoreTest, BadArgumentsAreRefused) {
    P<IValueStore> store = user(u"Args");
    // A negative size, or null data with a nonzero size, is refused. Null data with size 0 stores
    // an empty value that reads back as found.
    EXPECT_THROW(store->setBinaryBytes(String("v"), "x", -1), CInvalidArgError);
    EXPECT_THROW(store->setBinaryBytes(String("v"), nullptr, 4), CInvalidArgError);
    EXPECT_THROW(store->setBinary(String("v"), nullptr), CInvalidArgError);
    store->setBinaryBytes(String("empty"), nullptr, 0);
    bool found = false;
    EXPECT_EQ(store->loadBinary(String("empty"), nullptr, &found)->getSize(), 0);
    EXPECT_TRUE(found);
    // load and store are not implemented for this store, while assignTo refuses a null target.
    EXPECT_THROW(store->load(nullptr), CMethodNotImplementedError);
    EXPECT_THROW(store->store(nullptr), CMethodNotImplementedError);
    EXPECT_THROW(store->assignTo(nullptr), CInvalidArgError);
}

// ---- keys and flags ---------------------------------------------------------------------------------

TEST_F(RegistryValueStoreTest, AMissingKeyOpenedForReadingIsAnEmptyStoreThatCannotChange) {
    // Opening a missing key for reading creates nothing. Reads give defaults and the name lists
    // are empty.
    P<IValueStore> store = user(u"Missing\\Key", readOnly);
    bool found = true;
    EXPECT_EQ(store->getInt(String("v"), 12, &found), 12);
    EXPECT_FALSE(found);
    EXPECT_TRUE(namesOf(store->getValueNames()).empty());
    EXPECT_TRUE(namesOf(store->getSubStoreNames()).empty());
    EXPECT_FALSE(store->hasValue(String("v")));
    EXPECT_EQ(store->openSubStore(String("sub"), readWrite), nullptr);
    // Writing is refused as access denied. Deleting reports the missing key instead.
    EXPECT_THROW(store->setInt(String("v"), 1), CFileAccessDeniedError);
    EXPECT_THROW(store->deleteValue(String("v")), CFileNotFoundError);
    EXPECT_THROW(store->deleteSubStore(String("sub")), CFileNotFoundError);
    EXPECT_FALSE(keyExists(u"Missing"));

    // Opening for writing is what creates the key, along with its missing parent.
    user(u"Missing\\Key", writeOnly);
    EXPECT_TRUE(keyExists(u"Missing\\Key"));
}

TEST_F(RegistryValueStoreTest, AStoreOpenedForReadingNeverWrites) {
    P<IValueStore> writer = user(u"Flags");
    writer->setInt(String("v"), 1);
    writer->openSubStore(String("sub"), readWrite)->setInt(String("inner"), 2);

    P<IValueStore> reader = user(u"Flags", readOnly);
    EXPECT_THROW(reader->setInt(String("v"), 5), CFileAccessDeniedError);
    EXPECT_THROW(reader->setString(String("new"), String("x")), CFileAccessDeniedError);
    EXPECT_THROW(reader->deleteValue(String("v")), CFileAccessDeniedError);
    EXPECT_THROW(reader->deleteSubStore(String("sub")), CFileAccessDeniedError);
    // A read-only parent refuses to open a missing sub-store for writing, and does not create it.
    EXPECT_THROW(reader->openSubStore(String("other"), readWrite), CFileAccessDeniedError);
    EXPECT_FALSE(keyExists(u"Flags\\other"));

    // A sub-store has no more access than its parent.
    P<IValueStore> sub = reader->openSubStore(String("sub"), readWrite);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->getFlags(), readOnly);
    EXPECT_THROW(sub->setInt(String("inner"), 3), CFileAccessDeniedError);
    EXPECT_EQ(sub->getInt(String("inner"), 0), 2);
    EXPECT_EQ(reader->getInt(String("v"), 0), 1);
}

TEST_F(RegistryValueStoreTest, AStoreOpenedForWritingOnlyReadsNoValuesButKnowsItsNames) {
    user(u"WriteOnly")->setInt(String("v"), 1);
    P<IValueStore> store = user(u"WriteOnly", writeOnly);
    // A write-only store refuses value reads, yet still answers hasValue and lists value names.
    EXPECT_THROW(store->getInt(String("v"), 0), CFileAccessDeniedError);
    EXPECT_THROW(store->getString(String("v"), String()), CFileAccessDeniedError);
    EXPECT_TRUE(store->hasValue(String("v")));
    EXPECT_EQ(namesOf(store->getValueNames()), std::vector<std::string>{"v"});
    store->setInt(String("v"), 2);
    EXPECT_EQ(user(u"WriteOnly", readOnly)->getInt(String("v"), 0), 2);
}

TEST_F(RegistryValueStoreTest, NamesAndDeletion) {
    P<IValueStore> store = user(u"Names");
    store->setInt(String("second"), 2);
    store->setInt(String("First"), 1);
    store->openSubStore(String("b"), readWrite)->openSubStore(String("deep"), readWrite);
    store->openSubStore(String("A"), readWrite);
    // Value names come back in the order they were written. Sub-store names do not: b was created
    // before A but is listed after it.
    EXPECT_EQ(namesOf(store->getValueNames()), (std::vector<std::string>{"second", "First"}));
    EXPECT_EQ(namesOf(store->getSubStoreNames()), (std::vector<std::string>{"A", "b"}));
    // Lookups ignore case, so B finds b and FIRST finds First.
    EXPECT_TRUE(store->hasSubStore(String("B")));
    EXPECT_TRUE(store->hasValue(String("FIRST")));

    // b is removed together with its own sub-store deep.
    store->deleteSubStore(String("b"));
    EXPECT_FALSE(keyExists(u"Names\\b"));
    store->deleteValue(String("second"));
    EXPECT_EQ(namesOf(store->getValueNames()), std::vector<std::string>{"First"});
    // Deleting something already gone reports it as not found.
    EXPECT_THROW(store->deleteValue(String("second")), CFileNotFoundError);
    EXPECT_THROW(store->deleteSubStore(String("b")), CFileNotFoundError);
    EXPECT_TRUE(namesOf(store->openSubStore(String("A"), readOnly)->getValueNames()).empty());
}

TEST_F(RegistryValueStoreTest, AStoreWhoseKeyWasDeletedRaisesErrors) {
    P<IValueStore> parent = user(u"Gone");
    P<IValueStore> child = parent->openSubStore(String("child"), readWrite);
    parent->deleteSubStore(String("child"));
    // Once its key is deleted, a live child store raises errors on both writes and reads.
    EXPECT_THROW(child->setInt(String("v"), 1), CError);
    EXPECT_THROW(child->getInt(String("v"), 0), CError);
}

// ---- persistence ------------------------------------------------------------------------------------

TEST_F(RegistryValueStoreTest, SettingsComeBackAfterARestart) {
    {
        // The block releases the writing store before the reset.
        P<IValueStore> store = open("registry:HKEY_CURRENT_USER/Software/Parlavo");
        store->setString(String("language"), String(u"de-DE"));
        store->openSubStore(String("windows"), readWrite)->setBool(String("showsplash"), false);
        store->setDouble(String("zoom"), 1.25);
    }
    // The reset stands in for a restart: the values must be read back from the hive files.
    registryResetForTesting();
    P<IValueStore> store = open("registry:HKEY_CURRENT_USER/Software/Parlavo", readOnly);
    EXPECT_EQ(store->getString(String("language"), String()), String(u"de-DE"));
    bool found = false;
    EXPECT_FALSE(store->openSubStore(String("windows"), readOnly)->getBool(String("showsplash"), true, &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(store->getDouble(String("zoom"), 0), 1.25);
}

TEST_F(RegistryValueStoreTest, FlushSavesWhileTheStoreIsStillOpen) {
    P<IValueStore> store = user(u"Flushed");
    store->setInt(String("v"), 9);
    // flush writes to the files while the store is still held, so the reset that follows loses
    // nothing.
    store->flush();
    registryResetForTesting();
    EXPECT_EQ(user(u"Flushed", readOnly)->getInt(String("v"), 0), 9);
}

// ---- copying ----------------------------------------------------------------------------------------

TEST_F(RegistryValueStoreTest, AssignToCopiesValuesAndTheKeyTreeIntoAnotherKindOfStore) {
    P<IValueStore> source = user(u"Source");
    const uint8_t bytes[] = {0, 1, 2, 250};
    source->setString(String("text"), String(u"hello"));
    source->setInt(String("int"), 42);
    source->setInt64(String("big"), int64_t(1) << 40);
    source->setBinaryBytes(String("bytes"), bytes, 4);
    // These raw values test type conversion in the copy. Expandable text copies as plain text and
    // the big-endian DWORD as an int. The multi-string is left out, and the zero-byte text copies
    // as "".
    putRaw(u"Source", u"expand", REG_EXPAND_SZ, u"%HOME%", 14);
    putRaw(u"Source", u"big endian", REG_DWORD_BIG_ENDIAN, "\0\0\1\2", 4);
    putRaw(u"Source", u"multi", REG_MULTI_SZ, u"a\0b\0", 10);
    putRaw(u"Source", u"empty text", REG_SZ, "", 0);
    source->openSubStore(String("sub"), readWrite)->openSubStore(String("deeper"), readWrite)->setInt(String("x"), 1);

    P<IValueStore> xml;
    // The XML file sits in the test folder, so TearDown removes it as well.
    createObjectAs<CXmlValueStore>(
        xml,
        createURIFromComponents(String("file"), String::fromUTF8((folder / "copy.xml").string()), String(),
                                String(null), String(null), String(null), String(null))
            .get(),
        readWrite);
    // The copy is made from a second, read-only store on the same key.
    user(u"Source", readOnly)->assignTo(xml.get());

    // Names keep their write order and "multi" is absent.
    EXPECT_EQ(namesOf(xml->getValueNames()),
              (std::vector<std::string>{"text", "int", "big", "bytes", "expand", "big endian", "empty text"}));
    EXPECT_EQ(xml->getString(String("text"), String()), String("hello"));
    EXPECT_EQ(xml->getInt(String("int"), 0), 42);
    EXPECT_EQ(xml->getInt64(String("big"), 0), int64_t(1) << 40);
    P<IMemoryBlock> copied = xml->loadBinary(String("bytes"), nullptr);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(copied->getData(), copied->getData() + copied->getSize()),
              std::vector<uint8_t>(bytes, bytes + 4));
    EXPECT_EQ(xml->getString(String("expand"), String()), String("%HOME%"));
    // The big-endian bytes 0, 0, 1, 2 read as 0x102.
    EXPECT_EQ(xml->getInt(String("big endian"), 0), 0x102);
    // Read directly, the zero-byte text gives the default, unfound. After the copy it comes back
    // as an empty string.
    EXPECT_EQ(xml->getString(String("empty text"), String("default")), String(""));
    P<IValueStore> deeper = xml->openSubStore(String("sub"), readOnly);
    ASSERT_NE(deeper, nullptr);
    deeper = deeper->openSubStore(String("deeper"), readOnly);
    ASSERT_NE(deeper, nullptr);
    EXPECT_EQ(deeper->getInt(String("x"), 0), 1);
}

TEST_F(RegistryValueStoreTest, AssignToAnotherKeyOverwritesAndKeepsTheRest) {
    P<IValueStore> source = user(u"From");
    source->setInt(String("shared"), 1);
    source->openSubStore(String("sub"), readWrite)->setString(String("s"), String("new"));
    P<IValueStore> target = user(u"To");
    target->setInt(String("shared"), 0);
    target->setInt(String("own"), 5);
    target->openSubStore(String("sub"), readWrite)->setString(String("s"), String("old"));

    // The copy merges into the target: shared values and sub-store values are overwritten, and
    // values only the target has are kept.
    source->assignTo(target.get());
    EXPECT_EQ(target->getInt(String("shared"), -1), 1);
    EXPECT_EQ(target->getInt(String("own"), -1), 5);
    EXPECT_EQ(target->openSubStore(String("sub"), readOnly)->getString(String("s"), String()), String("new"));
}
