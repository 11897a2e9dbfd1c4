/*
 * Checks the registry that the WinApi layer keeps in text hive files. It covers names compared
 * without case, key paths, handle rights, enumeration order, limits and deletion. It also covers
 * how hives are saved, reloaded, repaired and shared between threads. The fixture points
 * PARLAVO_REGISTRY_USER and PARLAVO_REGISTRY_MACHINE at folders of its own and calls
 * registryResetForTesting, which tests use to stand for a new run of the program. The tests show a
 * change reaching the file when a handle closes, on RegFlushKey and at exit, and lost on a reset
 * before any of these.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/winapi/RegistryHive.h"
#include "platform/winapi/WinApi.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<BYTE>;

// REG_SZ data: two bytes per UTF-16 unit plus, by default, the ending NUL, so u"hello" gives 12
// bytes.
Bytes bytesOf(const std::u16string& text, bool withNul = true) {
    const auto* begin = reinterpret_cast<const BYTE*>(text.c_str());
    return Bytes(begin, begin + (text.size() + (withNul ? 1 : 0)) * 2);
}

// Numbers only: without the check, a string literal could bind here as a pointer and give the
// pointer's bytes.
template <class Number, class = std::enable_if_t<std::is_arithmetic_v<Number>>>
Bytes bytesOf(Number value) {
    Bytes bytes(sizeof value);
    // memcpy gives the bytes in the machine's order; e.g. uint32_t 640 becomes 80 02 00 00 on
    // little-endian.
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Both hives live in a folder of the test's own; every test starts with
// hives that are loaded afresh from there.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pid in the folder name keeps concurrent test processes apart.
        folder = fs::temp_directory_path() / ("plv-registry-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        useFolders(folder / "user", folder / "machine");
    }
    void TearDown() override {
        // The reset comes first, so the next test loads nothing from this test's hives.
        registryResetForTesting();
        ::unsetenv("PARLAVO_REGISTRY_USER");
        ::unsetenv("PARLAVO_REGISTRY_MACHINE");
        fs::remove_all(folder);
    }

    void useFolders(const fs::path& user, const fs::path& machine) {
        ::setenv("PARLAVO_REGISTRY_USER", user.c_str(), 1);
        ::setenv("PARLAVO_REGISTRY_MACHINE", machine.c_str(), 1);
        // After the reset, the next registry call loads the hives from the new folders.
        registryResetForTesting();
    }

    HKEY create(HKEY parent, const char16_t* path, REGSAM access = KEY_READ | KEY_WRITE) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }
    HKEY open(HKEY parent, const char16_t* path, REGSAM access = KEY_READ) {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(parent, path, 0, access, &key), ERROR_SUCCESS);
        return key;
    }
    LSTATUS set(HKEY key, const char16_t* name, DWORD type, const Bytes& data) {
        return RegSetValueExW(key, name, 0, type, data.data(), DWORD(data.size()));
    }
    // The value's bytes, or nothing with the status in `status`.
    Bytes query(HKEY key, const char16_t* name, DWORD* type = nullptr, LSTATUS* status = nullptr) {
        // The first call asks only for the size; the buffer gets exactly that size, and the second
        // call fills it.
        DWORD size = 0;
        LSTATUS result = RegQueryValueExW(key, name, nullptr, type, nullptr, &size);
        Bytes data(size);
        if (result == ERROR_SUCCESS) result = RegQueryValueExW(key, name, nullptr, type, data.data(), &size);
        if (status) *status = result;
        // On failure the bytes are dropped, so an empty result can mean a failure or an empty
        // value; status tells them apart.
        return result == ERROR_SUCCESS ? data : Bytes();
    }
    std::vector<std::u16string> namesOf(HKEY key, bool subKeys) {
        std::vector<std::u16string> names;
        WCHAR name[256];
        // The index runs until the first status other than success. length is reset on each pass
        // because the call writes back the name's length, which becomes the string's size.
        for (DWORD i = 0;; ++i) {
            DWORD length = 256;
            LSTATUS result = subKeys ? RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr)
                                     : RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (result != ERROR_SUCCESS) break;
            names.emplace_back(name, length);
        }
        return names;
    }
    std::vector<std::u16string> subKeyNames(HKEY key) { return namesOf(key, true); }
    std::vector<std::u16string> valueNames(HKEY key) { return namesOf(key, false); }
    std::string contentOf(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Writes content, making its folders first, to stand for a file edited outside the program.
    void put(const fs::path& file, const std::string& content) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    fs::path userHive() { return folder / "user" / "user.hive"; }

    fs::path folder;
};

TEST_F(RegistryTest, NamesCompareIgnoringCaseAndKeepTheirCase) {
    // Ä checks that case is ignored beyond ASCII too.
    HKEY key = create(HKEY_CURRENT_USER, u"Software\\Vendor\\Äpfel");
    EXPECT_EQ(set(key, u"Width", REG_DWORD, bytesOf(uint32_t(640))), ERROR_SUCCESS);
    // This name differs only in case, so it overwrites the first value, while the stored name
    // keeps the first spelling, Width.
    EXPECT_EQ(set(key, u"WIDTH", REG_DWORD, bytesOf(uint32_t(800))), ERROR_SUCCESS);
    RegCloseKey(key);

    HKEY again = open(HKEY_CURRENT_USER, u"SOFTWARE\\vendor\\äPFEL");
    EXPECT_EQ(query(again, u"width"), bytesOf(uint32_t(800)));
    EXPECT_EQ(valueNames(again), std::vector<std::u16string>{u"Width"});
    RegCloseKey(again);
    HKEY software = open(HKEY_CURRENT_USER, u"software");
    EXPECT_EQ(subKeyNames(software), std::vector<std::u16string>{u"Vendor"});
    RegCloseKey(software);
}

TEST_F(RegistryTest, PathsPassOverEmptyNamesAndAnEmptyPathOpensTheKeyItself) {
    // Leading, trailing and doubled backslashes make empty names that are passed over, so this
    // creates just A\B.
    HKEY key = create(HKEY_CURRENT_USER, u"\\A\\\\B\\");
    RegCloseKey(key);
    HKEY b = open(HKEY_CURRENT_USER, u"A\\B");
    // An empty path gives a new handle to the key itself, with only the rights asked for here
    // (KEY_READ), hence the refused set below.
    HKEY same = open(b, u"");
    EXPECT_NE(same, b);
    EXPECT_EQ(set(same, u"x", REG_DWORD, bytesOf(uint32_t(1))), ERROR_ACCESS_DENIED);
    RegCloseKey(same);
    RegCloseKey(b);
    HKEY missing = nullptr;
    // A failed open leaves the output handle null.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"A\\C", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, nullptr);
}

TEST_F(RegistryTest, QueryAnswersSizeTypeAndDataAsWindowsDoes) {
    HKEY key = create(HKEY_CURRENT_USER, u"Query");
    ASSERT_EQ(set(key, u"text", REG_SZ, bytesOf(u"hello")), ERROR_SUCCESS);
    ASSERT_EQ(set(key, nullptr, REG_DWORD, bytesOf(uint32_t(7))), ERROR_SUCCESS);

    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"text", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // "hello" with its NUL is six units, 12 bytes.
    EXPECT_EQ(size, 12u);

    BYTE small[4];
    size = sizeof small;
    // A buffer that is too small gets ERROR_MORE_DATA and the size it would need.
    EXPECT_EQ(RegQueryValueExW(key, u"text", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 12u);
    // Data without a size to bound them is refused.
    EXPECT_EQ(RegQueryValueExW(key, u"text", nullptr, nullptr, small, nullptr), ERROR_INVALID_PARAMETER);
    // With neither data nor size, the call only tells whether the value exists.
    EXPECT_EQ(RegQueryValueExW(key, u"text", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(key, u"none", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    // The empty name and the null name are both the key's default value.
    EXPECT_EQ(query(key, u""), bytesOf(uint32_t(7)));
    RegCloseKey(key);
}

TEST_F(RegistryTest, HandlesHaveOnlyTheRightsTheyWereOpenedWith) {
    RegCloseKey(create(HKEY_CURRENT_USER, u"Rights\\Child"));
    // Both handles are on the same key and differ only in rights.
    HKEY reader = open(HKEY_CURRENT_USER, u"Rights", KEY_READ);
    HKEY writer = open(HKEY_CURRENT_USER, u"Rights", KEY_WRITE);
    EXPECT_EQ(set(writer, u"v", REG_DWORD, bytesOf(uint32_t(1))), ERROR_SUCCESS);

    EXPECT_EQ(set(reader, u"v", REG_DWORD, bytesOf(uint32_t(2))), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueW(reader, u"v"), ERROR_ACCESS_DENIED);
    HKEY made = nullptr;
    EXPECT_EQ(RegCreateKeyExW(reader, u"New", 0, nullptr, 0, KEY_READ, nullptr, &made, nullptr), ERROR_ACCESS_DENIED);
    DWORD disposition = 0;
    // Creating a key that already exists needs only read rights, and the disposition reports that
    // it was opened.
    EXPECT_EQ(RegCreateKeyExW(reader, u"Child", 0, nullptr, 0, KEY_READ, nullptr, &made, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(made);

    // Write rights alone allow neither reading values nor listing subkeys.
    EXPECT_EQ(RegQueryValueExW(writer, u"v", nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
    WCHAR name[16];
    DWORD length = 16;
    EXPECT_EQ(RegEnumKeyExW(writer, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
    EXPECT_EQ(query(reader, u"v"), bytesOf(uint32_t(1)));
    RegCloseKey(reader);
    RegCloseKey(writer);
}

TEST_F(RegistryTest, EnumeratesValuesInCreationOrderAndKeysByName) {
    HKEY key = create(HKEY_CURRENT_USER, u"Lists");
    for (const char16_t* name : {u"zeta", u"Alpha", u"mid"}) {
        ASSERT_EQ(set(key, name, REG_BINARY, Bytes{1, 2, 3}), ERROR_SUCCESS);
        RegCloseKey(create(key, name));
    }
    // Values come back in the order they were set; subkeys come back sorted by name without regard
    // to case.
    EXPECT_EQ(valueNames(key), (std::vector<std::u16string>{u"zeta", u"Alpha", u"mid"}));
    EXPECT_EQ(subKeyNames(key), (std::vector<std::u16string>{u"Alpha", u"mid", u"zeta"}));

    WCHAR name[4];
    DWORD length = 4;
    // "zeta" needs five units with its NUL, one more than name holds.
    EXPECT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    length = 4;
    // Only indices 0 to 2 exist for the three subkeys.
    EXPECT_EQ(RegEnumKeyExW(key, 3, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    BYTE data[2];
    DWORD size = sizeof data;
    length = 4;
    // Three bytes of data do not fit in two; the needed size comes back.
    EXPECT_EQ(RegEnumValueW(key, 2, name, &length, nullptr, nullptr, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 3u);

    DWORD subKeys = 0, longestKey = 0, values = 0, longestName = 0, largest = 0;
    EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &longestKey, nullptr, &values, &longestName,
                               &largest, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 3u);
    // Alpha, zeta and mid: the longest key and value names have five characters, counted without
    // the NUL, and the largest data are 3 bytes.
    EXPECT_EQ(longestKey, 5u);
    EXPECT_EQ(values, 3u);
    EXPECT_EQ(longestName, 5u);
    EXPECT_EQ(largest, 3u);
    RegCloseKey(key);
}

TEST_F(RegistryTest, DeletingKeys) {
    HKEY root = create(HKEY_CURRENT_USER, u"Del");
    HKEY deep = create(root, u"Tree\\Leaf");
    // RegDeleteKeyW refuses a key that has subkeys; SHDeleteKeyW below removes the whole tree,
    // found here under a differently cased name.
    EXPECT_EQ(RegDeleteKeyW(root, u"Tree"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyW(root, u"Missing"), ERROR_FILE_NOT_FOUND);
    // An empty name would mean root itself, and is refused.
    EXPECT_EQ(RegDeleteKeyW(root, u""), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SHDeleteKeyW(root, u"tree"), ERROR_SUCCESS);
    EXPECT_TRUE(subKeyNames(root).empty());
    // A handle on a deleted key stays valid but reaches nothing.
    EXPECT_EQ(set(deep, u"v", REG_DWORD, bytesOf(uint32_t(1))), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(deep), ERROR_SUCCESS);

    RegCloseKey(create(root, u"Single"));
    EXPECT_EQ(RegDeleteKeyW(root, u"SINGLE"), ERROR_SUCCESS);
    EXPECT_EQ(set(root, u"v", REG_DWORD, bytesOf(uint32_t(1))), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(root, u"V"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(root, u"v"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(root);
}

TEST_F(RegistryTest, RefusesWhatTheRegistryCouldNotHold) {
    // A key name of 256 characters must be refused.
    std::u16string longName(256, u'k');
    HKEY key = nullptr;
    std::u16string path = u"Limits\\" + longName;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_INVALID_PARAMETER);
    HKEY limits = nullptr;
    // Nothing of a refused path is left behind.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Limits", 0, KEY_READ, &limits), ERROR_FILE_NOT_FOUND);

    std::u16string deep;
    // maxDepth + 1 levels of d below HKEY_CURRENT_USER, a depth that must be refused.
    for (int i = 0; i <= plv::winapi::RegistryKey::maxDepth; ++i) deep += u"d\\";
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, deep.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_INVALID_PARAMETER);

    limits = create(HKEY_CURRENT_USER, u"Limits");
    std::u16string longValue(16384, u'v');
    // A value name of 16384 characters is refused.
    EXPECT_EQ(set(limits, longValue.c_str(), REG_DWORD, bytesOf(uint32_t(1))), ERROR_INVALID_PARAMETER);
    // A null data pointer is refused when a size is given, and accepted with size 0.
    EXPECT_EQ(RegSetValueExW(limits, u"v", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueExW(limits, u"empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    RegCloseKey(limits);
}

TEST_F(RegistryTest, BadHandlesAreRefused) {
    HKEY key = create(HKEY_CURRENT_USER, u"Handles");
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // Once closed, a handle is unknown: closing it again and using it both fail.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(set(key, u"v", REG_DWORD, bytesOf(uint32_t(1))), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExW(nullptr, u"v", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
    // Closing a predefined key is accepted.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Handles", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, ClassesRootAndUsersAreEmptyAndReadOnly) {
    // Both stay empty and refuse writes.
    for (HKEY base : {HKEY_CLASSES_ROOT, HKEY_USERS}) {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(base, u".txt", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(RegCreateKeyExW(base, u".txt", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_ACCESS_DENIED);
        EXPECT_EQ(set(base, u"v", REG_DWORD, bytesOf(uint32_t(1))), ERROR_ACCESS_DENIED);
    }
}

// ---- the file ---------------------------------------------------------------------------------

TEST_F(RegistryTest, ClosingAChangedKeySavesAPrivateFileThatTheNextLoadReads) {
    HKEY key = create(HKEY_CURRENT_USER, u"Software\\Parlavo");
    ASSERT_EQ(set(key, u"width", REG_DWORD, bytesOf(uint32_t(640))), ERROR_SUCCESS);
    // Setting a value alone writes no file; the close below does.
    EXPECT_FALSE(fs::exists(userHive()));
    RegCloseKey(key);
    ASSERT_TRUE(fs::exists(userHive()));
    // The hive file is readable and writable by its owner only, and its folder is open to the
    // owner only.
    EXPECT_EQ(fs::status(userHive()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(folder / "user").permissions() & fs::perms::all, fs::perms::owner_all);
    // The text form: the key's path in brackets, then name=type:value lines.
    EXPECT_NE(contentOf(userHive()).find("[Software\\Parlavo]\nwidth=dword:640\n"), std::string::npos);

    // The reset stands for a new run, so the value below comes from the file.
    registryResetForTesting();
    key = open(HKEY_CURRENT_USER, u"Software\\Parlavo");
    EXPECT_EQ(query(key, u"width"), bytesOf(uint32_t(640)));
    RegCloseKey(key);
    // Only the folder's own files: the temporary one went into place.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "user"), fs::directory_iterator()), 1);
}

TEST_F(RegistryTest, UnsavedChangesAreLostOnlyWithoutCloseFlushOrExit) {
    HKEY key = create(HKEY_CURRENT_USER, u"Unsaved");
    RegCloseKey(key);
    // This handle stays open through the reset below, so its change is never saved.
    key = open(HKEY_CURRENT_USER, u"Unsaved", KEY_ALL_ACCESS);
    ASSERT_EQ(set(key, u"dropped", REG_DWORD, bytesOf(uint32_t(1))), ERROR_SUCCESS);
    registryResetForTesting();
    key = open(HKEY_CURRENT_USER, u"Unsaved", KEY_ALL_ACCESS);
    EXPECT_TRUE(valueNames(key).empty());

    ASSERT_EQ(set(key, u"flushed", REG_DWORD, bytesOf(uint32_t(2))), ERROR_SUCCESS);
    // RegFlushKey saves without closing the handle.
    EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    registryResetForTesting();
    key = open(HKEY_CURRENT_USER, u"Unsaved");
    EXPECT_EQ(valueNames(key), std::vector<std::u16string>{u"flushed"});
    RegCloseKey(key);
}

TEST_F(RegistryTest, ExitSavesWhatNoHandleSaved) {
    // EXPECT_EXIT runs the block in a child process; no handle is closed there, so only the exit
    // can save the change.
    EXPECT_EXIT(
        {
            set(HKEY_CURRENT_USER, u"atExit", REG_DWORD, bytesOf(uint32_t(5)));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Reloading in the test process shows what the child saved.
    registryResetForTesting();
    EXPECT_EQ(query(HKEY_CURRENT_USER, u"atExit"), bytesOf(uint32_t(5)));
}

TEST_F(RegistryTest, ASaveThatFailsAtExitIsReported) {
    // The exit code stays 0 even when the save fails; only the message on stderr, matched by the
    // regex, reports it.
    EXPECT_EXIT(
        {
            set(HKEY_CURRENT_USER, u"atExit", REG_DWORD, bytesOf(uint32_t(5)));
            // The hive's folder becomes a file: the save can only fail.
            fs::remove_all(folder / "user");
            put(folder / "user", "a file");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "Settings could not be saved to '.*user\\.hive'");
}

TEST_F(RegistryTest, EveryValueComesBackExactly) {
    // The cases cover text with escapes, characters beyond the BMP, lone surrogates, inner or
    // missing NULs and odd sizes. They also cover short and big-endian numbers, and names full of
    // characters the text form uses itself. Each value must return with the same type and bytes.
    struct Case {
        const char16_t* name;
        DWORD type;
        Bytes data;
    } cases[] = {
        {u"plain", REG_SZ, bytesOf(u"C:\\Program Files\\Parlavo")},
        {u"escapes", REG_SZ, bytesOf(u" 100% sure\r\n\ttabbed ")},
        {u"unicode", REG_SZ, bytesOf(u"Größe 日本 \U0001F600")},
        {u"lone surrogates", REG_SZ, bytesOf(std::u16string{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)})},
        {u"inner NUL", REG_SZ, bytesOf(std::u16string(u"a\0b", 3))},
        {u"no NUL", REG_SZ, bytesOf(u"abc", false)},
        {u"odd size", REG_SZ, Bytes{'a', 0, 'b'}},
        {u"empty text", REG_SZ, bytesOf(u"")},
        {u"nothing", REG_SZ, Bytes{}},
        {u"expand", REG_EXPAND_SZ, bytesOf(u"%HOME%\\x")},
        {u"dword", REG_DWORD, bytesOf(uint32_t(0xFFFFFFFF))},
        {u"short dword", REG_DWORD, Bytes{1, 2}},
        {u"qword", REG_QWORD, bytesOf(uint64_t(0x123456789ABCDEF0))},
        {u"binary", REG_BINARY, Bytes{0, 0xFF, 0x10}},
        {u"empty binary", REG_BINARY, Bytes{}},
        {u"multi", REG_MULTI_SZ, bytesOf(std::u16string(u"a\0b\0", 4))},
        {u"big endian", REG_DWORD_BIG_ENDIAN, Bytes{0, 0, 1, 0}},
        {u"name=with;odd#chars[]%\\", REG_DWORD, bytesOf(uint32_t(1))},
        {u" edge blanks ", REG_DWORD, bytesOf(uint32_t(2))},
        {u"", REG_SZ, bytesOf(u"default value")},
    };
    // The key's path also holds characters the text form uses itself.
    HKEY key = create(HKEY_CURRENT_USER, u"Types\\name=[x]; #y %z");
    for (const Case& c : cases) ASSERT_EQ(set(key, c.name, c.type, c.data), ERROR_SUCCESS);
    RegCloseKey(key);

    registryResetForTesting();
    key = open(HKEY_CURRENT_USER, u"Types\\name=[x]; #y %z");
    for (const Case& c : cases) {
        // SCOPED_TRACE needs narrow text; each unit is copied into a char, which is enough for
        // these ASCII names.
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        DWORD type = 0;
        EXPECT_EQ(query(key, c.name, &type), c.data);
        EXPECT_EQ(type, c.type);
    }
    RegCloseKey(key);
}

TEST_F(RegistryTest, EmptyKeysSurviveASave) {
    // Keys without values: Empty and Inner must still be in the file.
    RegCloseKey(create(HKEY_CURRENT_USER, u"Empty\\Inner"));
    registryResetForTesting();
    // The case differs on purpose; the helper's EXPECT on the open is the check.
    HKEY inner = open(HKEY_CURRENT_USER, u"empty\\inner");
    RegCloseKey(inner);
}

TEST_F(RegistryTest, ReadsFilesEditedByHand) {
    // A BOM, comments after ; and #, CRLF line ends, and blanks around the brackets, path parts,
    // equals sign and colon.
    put(userHive(),
        "\xEF\xBB\xBF; edited\r\n"
        "# another comment\r\n"
        "\r\n"
        "  [ Software \\ Tools ]  \r\n"
        "  count = dword : 12 \r\n"
        "blob=binary:00 ff,10\r\n"
        "text=sz:  padded text stays trimmed  \r\n");
    registryResetForTesting();
    HKEY key = open(HKEY_CURRENT_USER, u"Software\\Tools");
    EXPECT_EQ(query(key, u"count"), bytesOf(uint32_t(12)));
    // Binary bytes may be separated by blanks or commas.
    EXPECT_EQ(query(key, u"blob"), (Bytes{0, 0xFF, 0x10}));
    // sz text is trimmed at both ends.
    EXPECT_EQ(query(key, u"text"), bytesOf(u"padded text stays trimmed"));
    RegCloseKey(key);
}

TEST_F(RegistryTest, ADamagedFileLoadsWhatItCanAndIsKeptAsideAtTheFirstSave) {
    // orphan stands before any key. The number does not fit 32 bits. [Broken lacks its bracket, so
    // lost is not taken into Good. abc has an odd count of hex digits. float is no known type. The
    // last line has a % that starts no escape and a byte that is not UTF-8.
    const std::string damaged =
        "orphan=dword:1\n"
        "[Good]\n"
        "kept=dword:2\n"
        "bad number=dword:4294967296\n"
        "[Broken\n"
        "lost=dword:3\n"
        "[Good\\More]\n"
        "odd hex=binary:abc\n"
        "unknown=float:1.5\n"
        "kept too=sz:b%zz\xFF\n";
    put(userHive(), damaged);
    registryResetForTesting();
    HKEY good = open(HKEY_CURRENT_USER, u"Good", KEY_ALL_ACCESS);
    // Only kept survives in Good: bad number is dropped, and lost does not belong to it.
    EXPECT_EQ(valueNames(good), std::vector<std::u16string>{u"kept"});
    HKEY more = open(good, u"More");
    // The bad escape stays as written, and the byte 0xFF becomes U+FFFD.
    EXPECT_EQ(query(more, u"kept too"), bytesOf(u"b%zz\uFFFD"));
    EXPECT_EQ(valueNames(more), std::vector<std::u16string>{u"kept too"});
    RegCloseKey(more);

    ASSERT_EQ(set(good, u"new", REG_DWORD, bytesOf(uint32_t(4))), ERROR_SUCCESS);
    RegCloseKey(good);
    // At the first save, the damaged file is kept byte for byte beside the hive.
    EXPECT_EQ(contentOf(folder / "user" / "user.hive.damaged"), damaged);
    EXPECT_NE(contentOf(userHive()).find("new=dword:4"), std::string::npos);
}

TEST_F(RegistryTest, AHiveThatCannotBeWrittenRefusesChangesButReads) {
    // A file where the folder should be: nothing can ever be saved there.
    put(folder / "blocked", "a file");
    // The machine folder's parent is a file, so that folder can never be created.
    useFolders(folder / "user", folder / "blocked" / "machine");
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(set(HKEY_LOCAL_MACHINE, u"v", REG_DWORD, bytesOf(uint32_t(1))), ERROR_ACCESS_DENIED);

    // A hive file that is no file is neither read nor replaced.
    fs::create_directories(folder / "machine2" / "machine.hive");
    put(folder / "machine3" / "machine.hive", "[Software\\Vendor]\nv=dword:9\n");
    useFolders(folder / "user", folder / "machine2");
    // The hive path is a folder, so writes are refused.
    EXPECT_EQ(set(HKEY_LOCAL_MACHINE, u"v", REG_DWORD, bytesOf(uint32_t(1))), ERROR_ACCESS_DENIED);
    useFolders(folder / "user", folder / "machine3");
    key = open(HKEY_LOCAL_MACHINE, u"Software\\Vendor");
    // An ordinary hive file in machine3 is read as usual.
    EXPECT_EQ(query(key, u"v"), bytesOf(uint32_t(9)));
    RegCloseKey(key);
}

TEST_F(RegistryTest, TheUsersHiveFollowsTheDesktopsConfigFolder) {
    // XDG_CONFIG_HOME is saved and put back, so other tests see the environment unchanged.
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    std::string saved = previous ? previous : "";
    ::unsetenv("PARLAVO_REGISTRY_USER");
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    registryResetForTesting();
    HKEY key = create(HKEY_CURRENT_USER, u"Xdg");
    RegCloseKey(key);
    if (previous)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    // Checked after restoring; the file exists already because the close saved it.
    EXPECT_TRUE(fs::exists(folder / "config" / "parlavo" / "registry" / "user.hive"));
}

TEST_F(RegistryTest, ThreadsChangeOneHiveSafely) {
    HKEY key = create(HKEY_CURRENT_USER, u"Threads");
    std::vector<std::thread> threads;
    // Four threads write 100 names each through the same handle, every name distinct, e.g. "2-57".
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (uint32_t i = 0; i < 100; ++i) {
                std::string text = std::to_string(t) + "-" + std::to_string(i);
                std::u16string name(text.begin(), text.end());
                set(key, name.c_str(), REG_DWORD, bytesOf(i));
                HKEY child = create(key, name.c_str());
                RegCloseKey(child);
            }
        });
    for (std::thread& thread : threads) thread.join();
    // 4 × 100 = 400: no value or subkey was lost while the threads raced.
    EXPECT_EQ(valueNames(key).size(), 400u);
    EXPECT_EQ(subKeyNames(key).size(), 400u);
    RegCloseKey(key);
}

// ---- the text form on its own ------------------------------------------------------------------

TEST(RegistryHiveText, PrintsEachKindInItsReadableForm) {
    // A RegistryKey tree built in memory, without any file; the root has an empty name.
    plv::winapi::RegistryKey root(u"", 0);
    auto key = root.obtainChild(u"App");
    // 18 bytes: "50% off\n" is eight units plus the NUL.
    key->setValue(u"name", REG_SZ, bytesOf(u"50% off\n").data(), 18);
    uint32_t number = 42;
    key->setValue(u"n", REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4);
    root.obtainChild(u"Empty");
    uint64_t big = 5000000000;
    root.setValue(u"=", REG_QWORD, reinterpret_cast<const BYTE*>(&big), 8);
    // A header comment, then each key after a blank line with its path in brackets, the root as
    // []. In names and text, =, % and newline are written as %3D, %25 and %0A. The sz value loses
    // its NUL, and the qword is printed in decimal.
    EXPECT_EQ(plv::winapi::printRegistryHive(root, "HKEY_CURRENT_USER"),
              "; Parlavo registry hive: HKEY_CURRENT_USER\n"
              "\n[]\n%3D=qword:5000000000\n"
              "\n[App]\nname=sz:50%25 off%0A\nn=dword:42\n"
              "\n[Empty]\n");
}

}  // namespace
