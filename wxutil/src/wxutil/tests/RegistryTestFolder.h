// Moves both registry hives into a folder of the test's own, loaded afresh for
// each test, with helpers that put and read values there directly.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/winapi/WinApi.h"

namespace wxutil::test {

// The key the program's settings live under.
inline const std::u16string kAppKey = u"Software\\Orvantis\\Orvantis Parlavo";

class RegistryTestFolder {
public:
    RegistryTestFolder() {
        // One folder per process id; removing it first clears whatever an earlier run with the
        // same id left behind.
        folder = std::filesystem::temp_directory_path() / ("plv-registry-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ::setenv("PARLAVO_REGISTRY_USER", (folder / "user").c_str(), 1);
        ::setenv("PARLAVO_REGISTRY_MACHINE", (folder / "machine").c_str(), 1);
        // The registry reloads from the files the two variables now name, inside the freshly
        // emptied folder.
        registryResetForTesting();
    }
    ~RegistryTestFolder() {
        // The registry is reset while its files still exist, and only then do the variables and
        // the folder go.
        registryResetForTesting();
        ::unsetenv("PARLAVO_REGISTRY_USER");
        ::unsetenv("PARLAVO_REGISTRY_MACHINE");
        std::filesystem::remove_all(folder);
    }
    // Copying is forbidden because each copy's destructor would remove the same folder.
    RegistryTestFolder(const RegistryTestFolder&) = delete;
    RegistryTestFolder& operator=(const RegistryTestFolder&) = delete;

    // Values below the application key: `subKey` is "" or "view", "recentfiles"...
    static void putString(HKEY base, const std::u16string& subKey, const std::u16string& name,
                          const std::u16string& text) {
        // The size is in bytes and includes the terminator: "red" takes (3 + 1) * 2 = 8.
        put(base, subKey, name, REG_SZ, text.c_str(), (text.size() + 1) * 2);
    }
    static void putDword(HKEY base, const std::u16string& subKey, const std::u16string& name, uint32_t value) {
        put(base, subKey, name, REG_DWORD, &value, 4);
    }
    static std::optional<std::u16string> getString(HKEY base, const std::u16string& subKey,
                                                   const std::u16string& name) {
        std::vector<unsigned char> data;
        if (get(base, subKey, name, data) != REG_SZ) return std::nullopt;
        // Two bytes per unit; the text is cut at the first null, which drops the stored
        // terminator.
        std::u16string text(data.size() / 2, u'\0');
        std::memcpy(text.data(), data.data(), text.size() * 2);
        return text.substr(0, text.find(u'\0'));
    }
    static std::optional<int32_t> getDword(HKEY base, const std::u16string& subKey, const std::u16string& name) {
        std::vector<unsigned char> data;
        // Anything but a 4-byte DWORD counts as absent.
        if (get(base, subKey, name, data) != REG_DWORD || data.size() != 4) return std::nullopt;
        int32_t value = 0;
        std::memcpy(&value, data.data(), 4);
        return value;
    }
    static bool hasValue(HKEY base, const std::u16string& subKey, const std::u16string& name) {
        std::vector<unsigned char> data;
        // True for a value of any type.
        return get(base, subKey, name, data) != DWORD(-1);
    }
    static bool hasKey(HKEY base, const std::u16string& subKey) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(base, path(subKey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }

    std::filesystem::path folder;

private:
    static std::u16string path(const std::u16string& subKey) {
        // An empty subkey names the application key itself.
        return subKey.empty() ? kAppKey : kAppKey + u"\\" + subKey;
    }
    static void put(HKEY base, const std::u16string& subKey, const std::u16string& name, DWORD type, const void* data,
                    size_t size) {
        HKEY key = nullptr;
        // A failing ASSERT in this void helper marks the test failed and returns from put, not
        // from the calling test.
        ASSERT_EQ(RegCreateKeyExW(base, path(subKey).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), DWORD(size)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // The value's type, or -1 when there is no such value.
    static DWORD get(HKEY base, const std::u16string& subKey, const std::u16string& name,
                     std::vector<unsigned char>& data) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(base, path(subKey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return DWORD(-1);
        DWORD type = 0, size = 0;
        DWORD result = DWORD(-1);
        // The first query asks only for the size. The second fills the buffer and may report fewer
        // bytes, hence the second resize.
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
            data.resize(size);
            if (RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &size) == ERROR_SUCCESS) {
                data.resize(size);
                result = type;
            }
        }
        RegCloseKey(key);
        return result;
    }
};

}  // namespace wxutil::test
