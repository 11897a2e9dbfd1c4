// The value store over a registry key: its values are the key's values, its
// sub-stores the key's sub-keys. Nothing is cached; every call goes to the
// registry.
#pragma once

#include <cstdint>

#include "framework/services/ValueStoreManager.h"
#include "platform/winapi/WinApi.h"

namespace vexa::win32 {

// Strings are REG_SZ, ints and bools REG_DWORD, int64s REG_QWORD, doubles and
// byte blocks REG_BINARY. A getter finds a value only when it has the type
// and size it reads; anything else gives the default with found false.
// Value reads need READ, changes WRITE; structure queries need neither. A
// missing key opened without WRITE is an empty store that cannot change.
class CRegistryValueStore : public CObject, public virtual IValueStore {
public:
    // WRITE creates the key and its missing parents; otherwise a missing key
    // gives the empty store. The 64-bit view only matters on a system that
    // has two.
    CRegistryValueStore(HKEY parent, const String& path, int32_t flags, bool view64 = false);
    ~CRegistryValueStore() override;
    CRegistryValueStore(const CRegistryValueStore&) = delete;
    CRegistryValueStore& operator=(const CRegistryValueStore&) = delete;

    // The store lives in the registry, not in streams.
    void load(IInStream* in) override;
    void store(IOutStream* out) override;
    int32_t getFlags() override { return flags; }

    void setString(const String& name, const String& value) override;
    void setInt(const String& name, int32_t value) override;
    void setInt64(const String& name, int64_t value) override;
    void setBool(const String& name, bool value) override;
    void setDouble(const String& name, double value) override;
    void setBinary(const String& name, const P<IMemoryBlock>& value) override;
    void setBinaryBytes(const String& name, const void* bytes, int32_t count) override;

    // A terminating NUL is dropped; text of fewer than two bytes is not found.
    String getString(const String& name, const String& defaultValue, bool* found = nullptr) override;
    int32_t getInt(const String& name, int32_t defaultValue, bool* found = nullptr) override;
    int64_t getInt64(const String& name, int64_t defaultValue, bool* found = nullptr) override;
    bool getBool(const String& name, bool defaultValue, bool* found = nullptr) override;
    // The eight bytes of the double as they lie in memory.
    double getDouble(const String& name, double defaultValue, bool* found = nullptr) override;
    P<IMemoryBlock> loadBinary(const String& name, const P<IMemoryBlock>& defaultValue, bool* found = nullptr) override;

    // A sub-store never has more access than this store; asking for WRITE on
    // a missing sub-key of a store without it raises CFileAccessDeniedError.
    P<IValueStore> openSubStore(const String& name, int32_t flags) override;
    bool hasValue(const String& name) override;
    bool hasSubStore(const String& name) override;
    // In the registry's order.
    P<IConstEnum> getValueNames() override;
    P<IConstEnum> getSubStoreNames() override;
    // A missing value or sub-key raises CFileNotFoundError.
    void deleteValue(const String& name) override;
    // The sub-key with everything below it.
    void deleteSubStore(const String& name) override;

    // Writes the registry's changes to its file now rather than when the key
    // is closed.
    void flush() override;
    void prepare() override {}
    // Values first, then sub-keys, each in the registry's order; values of
    // types the store does not know are passed over.
    void assignTo(IValueStore* target) override;

    virtual void writeValue(const String& name, DWORD type, const void* data, DWORD size);
    // Opens or creates the key below `parent`.
    virtual HKEY createKey(HKEY parent, const String& path, REGSAM access);

private:
    void checkAccess(int32_t needed, const char* message);
    // Reads a value of exactly `size` bytes and the type `type`.
    bool readFixed(const String& name, DWORD type, void* data, DWORD size);
    template <class Value>
    Value getFixed(const String& name, DWORD type, Value defaultValue, bool* found);
    // Reads the value whatever its size when it has the type; false when it
    // is missing or of another type.
    bool readBlock(const String& name, DWORD type, P<IMemoryBlock>& block);
    P<IConstEnum> enumerateNames(bool subKeys);

    HKEY key = nullptr;
    int32_t flags;
};

class CRegistryValueStoreFactory : public CObject, public virtual IValueStoreFactory {
public:
    // "registry:" URIs: the base key's name ("HKEY_CURRENT_USER",
    // "HKEY_LOCAL_MACHINE", "HKEY_CLASSES_ROOT" or "HKEY_USERS", exactly),
    // then the key path with "/" between the names. Another scheme gives
    // null; another base key raises CError.
    P<IValueStore> createValueStore(IURI* uri, int32_t flags) override;
};

}  // namespace vexa::win32
