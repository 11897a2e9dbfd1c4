#pragma once

// The in-memory model of one registry hive and its text file. Keys and values
// keep the case they were created with and are found ignoring case, as the
// Windows registry does. Nothing here locks: the caller holds the hive's mutex.
//
// The file is UTF-8 text:
//   ; a comment
//   [Software\Vendor\Program]
//   name=sz:some text
//   count=dword:42
//   size=qword:5000000000
//   blob=binary:00ff10
//   other=hex(7):610000000000
// A section names a key by its path below the hive's root ("[]" is the root);
// every key with values or without sub-keys has one, so empty keys survive.
// A line "name=type:data" is a value of the section above it; the empty name
// is the key's default value. In names and texts "%XX" stands for the UTF-16
// unit 00XX and "%uXXXX" for the unit XXXX; everything else is literal UTF-8.
// "sz" and "expand_sz" hold the text without its terminating NUL; data that is
// not such a text, and every other type, is written as hexadecimal bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/winapi/WinApi.h"

namespace plv::winapi {

// The form in which names are compared: every UTF-16 unit in upper case.
std::u16string foldRegistryName(std::u16string_view name);

struct RegistryValue {
    std::u16string name;
    DWORD type = 0;
    std::vector<unsigned char> data;
};

class RegistryKey {
public:
    // Limits of the Windows registry; the stand-in keeps them so that what it
    // accepts would also be accepted there.
    static constexpr size_t maxKeyNameLength = 255;
    static constexpr size_t maxValueNameLength = 16383;
    static constexpr int maxDepth = 512;

    RegistryKey(std::u16string name, int depth);
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    const std::u16string& name() const { return name_; }
    int depth() const { return depth_; }
    // Set once the key was removed from its hive; open handles may still hold it.
    bool isDeleted() const { return deleted_; }

    const std::vector<RegistryValue>& values() const { return values_; }
    const RegistryValue* findValue(std::u16string_view name) const;
    // Creates the value or replaces its type and data; an existing value keeps
    // the case of its name. False for a name the registry cannot hold.
    bool setValue(std::u16string_view name, DWORD type, const unsigned char* data, size_t size);
    bool deleteValue(std::u16string_view name);

    // In the order Windows enumerates them: by name, ignoring case.
    const std::vector<std::shared_ptr<RegistryKey>>& children() const { return children_; }
    std::shared_ptr<RegistryKey> findChild(std::u16string_view name) const;
    // The existing child of that name, or a new one; null for a name the
    // registry cannot hold or below the deepest level.
    std::shared_ptr<RegistryKey> obtainChild(std::u16string_view name);
    // Removes the child with everything below it; all of it counts as deleted.
    bool removeChild(std::u16string_view name);

private:
    size_t childPosition(const std::u16string& folded) const;
    void markDeleted();

    std::u16string name_;
    std::u16string folded_;
    int depth_;
    bool deleted_ = false;
    std::vector<RegistryValue> values_;
    std::unordered_map<std::u16string, size_t> valueIndex_;
    std::vector<std::shared_ptr<RegistryKey>> children_;
};

// Reads the text form into `root` (normally empty). Whatever cannot be read is
// skipped; the answer is false when anything was.
bool parseRegistryHive(std::string_view text, RegistryKey& root);

// The text form of the hive below `root`, headed by a comment naming it.
std::string printRegistryHive(const RegistryKey& root, std::string_view title);

}  // namespace plv::winapi
