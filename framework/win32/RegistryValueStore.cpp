/*
 * Presents one registry key as a value store. The constructor opens or creates the key and the
 * destructor closes it. A null key stands for a missing key that was opened without WRITE: reads
 * then give their defaults, listings are empty, and changes fail. Getters check READ and then go
 * through readFixed for fixed-size values or readBlock for variable-size ones, while setters all
 * go through writeValue. Sub-stores are further instances on child keys whose flags are the
 * intersection of the requested flags and this store's flags; assignTo copies recursively through
 * them, and the factory turns "registry:" URIs into stores.
 */
#include "framework/win32/RegistryValueStore.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/Array.h"
#include "framework/core/Errors.h"
#include "framework/core/StringFormat.h"
#include "framework/core/URIErrors.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/URI.h"
#include "framework/win32/SystemError.h"

namespace vexa::win32 {

namespace {

// Every store reports missing access with the same error; the registry's own
// description stays its message.
[[noreturn]] void fail(LSTATUS code) {
    // Callers also pass codes of their own choosing, such as ERROR_FILE_NOT_FOUND and
    // ERROR_NOT_ENOUGH_MEMORY, to get the same mapping to exceptions.
    if (DWORD(code) == ERROR_ACCESS_DENIED) throw CFileAccessDeniedError(getErrorText(ERROR_ACCESS_DENIED), nullptr);
    throwSystemError(DWORD(code), String(null));
}

// The text of a REG_SZ value. A value written without its terminating NUL
// keeps its last character.
String textOfBlock(IMemoryBlock& block) {
    // Counts whole UTF-16 units, so an odd trailing byte is dropped: 7 bytes give 3 units. Only
    // one trailing NUL is removed, so 8 bytes holding "ab" and two NULs leave "ab" followed by one
    // NUL.
    size_t units = size_t(block.getSize()) / 2;
    std::u16string text(units, u'\0');
    if (units > 0) std::memcpy(text.data(), block.getData(), units * 2);
    if (!text.empty() && text.back() == u'\0') text.pop_back();
    return String::fromU16(text);
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------------

CRegistryValueStore::CRegistryValueStore(HKEY parent, const String& path, int32_t flags, bool view64) : flags(flags) {
    // A store opened for writing still answers which values and sub-keys it
    // has; what it may read is the flags' business.
    REGSAM access = (flags & (EValueStoreFlags::READ | EValueStoreFlags::WRITE)) ? KEY_READ : 0;
    // Without this flag, a 32-bit process on a 64-bit system is directed to the 32-bit view of the
    // keys that have one.
    if (view64) access |= KEY_WOW64_64KEY;
    // On the WRITE path the key is either created with read and write rights or an exception is
    // thrown, so a writable store never has a null key.
    if (flags & EValueStoreFlags::WRITE) {
        key = createKey(parent, path, access | KEY_WRITE);
        return;
    }
    std::u16string subKey = path.toU16();
    LSTATUS result = RegOpenKeyExW(parent, subKey.c_str(), 0, access, &key);
    // Only a missing key gives the empty store; any other failure, such as denied access, throws.
    if (result == ERROR_FILE_NOT_FOUND) {
        key = nullptr;
        return;
    }
    if (result != ERROR_SUCCESS) fail(result);
}

// A store over a missing key has no handle to close.
CRegistryValueStore::~CRegistryValueStore() {
    if (key) RegCloseKey(key);
}

// With RegCreateKeyExW, an existing key is opened and a missing one is made. When it reports
// ERROR_FILE_NOT_FOUND for "A\B\C", the call recurses on "A\B", which may recurse on "A". The
// handle of each parent is closed at once, since only its existence matters, and then the full
// path is tried again. A path without a backslash is not retried.
HKEY CRegistryValueStore::createKey(HKEY parent, const String& path, REGSAM access) {
    std::u16string subKey = path.toU16();
    HKEY created = nullptr;
    LSTATUS result = RegCreateKeyExW(parent, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                                     &created, nullptr);
    size_t last = subKey.rfind(u'\\');
    if (result == ERROR_FILE_NOT_FOUND && last != std::u16string::npos) {
        // Some registries make only the last key of a path; make the parents first.
        HKEY above = createKey(parent, String::fromU16(subKey.substr(0, last)), access);
        RegCloseKey(above);
        result = RegCreateKeyExW(parent, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &created,
                                 nullptr);
    }
    if (result != ERROR_SUCCESS) fail(result);
    return created;
}

void CRegistryValueStore::checkAccess(int32_t needed, const char* message) {
    // Passes when any bit of needed is set in the store's flags; the message becomes the error's
    // text.
    if ((flags & needed) == 0) throw CFileAccessDeniedError(String(message), nullptr);
}

// ---- operations that the store does not offer -------------------------------------------------

void CRegistryValueStore::load(IInStream*) {
    // Both stream operations always throw, whatever stream they are given.
    throw CMethodNotImplementedError(String("CRegistryValueStore::load"));
}

void CRegistryValueStore::store(IOutStream*) {
    throw CMethodNotImplementedError(String("CRegistryValueStore::store"));
}

// ---- writing values --------------------------------------------------------------------------------

void CRegistryValueStore::writeValue(const String& name, DWORD type, const void* data, DWORD size) {
    // A missing key is there only for reading.
    if (!key) fail(ERROR_ACCESS_DENIED);
    std::u16string valueName = name.toU16();
    // Replaces any existing value of that name, whatever its earlier type, with the new type and
    // bytes.
    LSTATUS result = RegSetValueExW(key, valueName.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    if (result != ERROR_SUCCESS) fail(result);
}

void CRegistryValueStore::setString(const String& name, const String& value) {
    std::u16string text = value.toU16();
    // The byte count, terminating NUL included, must fit the registry's size.
    if (text.size() >= 0x7FFFFFFF) throw CInvalidArgError(String("value"), String("CRegistryValueStore::setString"));
    // The byte count includes the NUL: "abc" is 4 units and so 8 bytes. The largest length
    // accepted, 0x7FFFFFFE units, gives 0xFFFFFFFE bytes, which still fits a DWORD.
    writeValue(name, REG_SZ, text.c_str(), DWORD((text.size() + 1) * sizeof(char16_t)));
}

void CRegistryValueStore::setInt(const String& name, int32_t value) {
    // The int's bits are stored unchanged, so -1 lies in the registry as 0xFFFFFFFF.
    writeValue(name, REG_DWORD, &value, sizeof value);
}

void CRegistryValueStore::setInt64(const String& name, int64_t value) {
    writeValue(name, REG_QWORD, &value, sizeof value);
}

void CRegistryValueStore::setBool(const String& name, bool value) {
    // getBool reads any non-zero DWORD as true, so a value of 2 written elsewhere still reads back
    // as true.
    uint32_t number = value ? 1 : 0;
    writeValue(name, REG_DWORD, &number, sizeof number);
}

void CRegistryValueStore::setDouble(const String& name, double value) {
    // getDouble accepts any REG_BINARY value of exactly eight bytes, so eight bytes written by
    // setBinary also read back as a double.
    writeValue(name, REG_BINARY, &value, sizeof value);
}

void CRegistryValueStore::setBinary(const String& name, const P<IMemoryBlock>& value) {
    if (!value) throw CInvalidArgError(String("value"), String("CRegistryValueStore::setBinary"));
    // The block's int32 size is passed on unchanged as the registry size.
    writeValue(name, REG_BINARY, value->getData(), DWORD(value->getSize()));
}

void CRegistryValueStore::setBinaryBytes(const String& name, const void* bytes, int32_t count) {
    if (count < 0 || (!bytes && count > 0))
        throw CInvalidArgError(String("count"), String("CRegistryValueStore::setBinaryBytes"));
    // A null pointer is accepted only with a count of 0, which writes an empty binary value.
    writeValue(name, REG_BINARY, bytes, DWORD(count));
}

// ---- reading values --------------------------------------------------------------------------------

bool CRegistryValueStore::readFixed(const String& name, DWORD type, void* data, DWORD size) {
    if (!key) return false;
    std::u16string valueName = name.toU16();
    DWORD storedType = REG_NONE;
    // On entry storedSize is the buffer size, and the registry replaces it with the value's real
    // size.
    DWORD storedSize = size;
    LSTATUS result =
        RegQueryValueExW(key, valueName.c_str(), nullptr, &storedType, static_cast<LPBYTE>(data), &storedSize);
    // A value too large for the type asked for is a value of another kind,
    // just as a smaller one is.
    if (result == ERROR_FILE_NOT_FOUND || result == ERROR_MORE_DATA) return false;
    if (result != ERROR_SUCCESS) fail(result);
    // Both type and size must match. A 2-byte REG_BINARY read for a double succeeds at the
    // registry but fails here because 2 is not 8. The buffer may already hold the bytes, which
    // getFixed then discards in favour of the default.
    return storedType == type && storedSize == size;
}

bool CRegistryValueStore::readBlock(const String& name, DWORD type, P<IMemoryBlock>& block) {
    if (!key) return false;
    std::u16string valueName = name.toU16();
    // Another thread may make the value larger between the two calls; a few
    // more tries then get it whole.
    for (int attempt = 0;; ++attempt) {
        // The first query asks only for the type and size; the second reads into a block of that
        // size.
        DWORD storedType = REG_NONE;
        DWORD size = 0;
        LSTATUS result = RegQueryValueExW(key, valueName.c_str(), nullptr, &storedType, nullptr, &size);
        if (result == ERROR_FILE_NOT_FOUND) return false;
        if (result != ERROR_SUCCESS) fail(result);
        if (storedType != type) return false;
        // The block size is an int32, so a larger value is reported as a lack of memory.
        if (size > DWORD(INT32_MAX)) fail(ERROR_NOT_ENOUGH_MEMORY);
        P<IMemoryBlock> data = createMemoryBlock(int32_t(size));
        DWORD read = size;
        result = RegQueryValueExW(key, valueName.c_str(), nullptr, &storedType, data->getData(), &read);
        // Attempts 0 to 2 start over when the value has grown. A fourth ERROR_MORE_DATA falls
        // through to fail.
        if (result == ERROR_MORE_DATA && attempt < 3) continue;
        if (result == ERROR_FILE_NOT_FOUND) return false;
        if (result != ERROR_SUCCESS) fail(result);
        if (storedType != type) return false;
        // Trims the block when the value has shrunk between the two calls.
        data->setSize(int32_t(read));
        block = data;
        return true;
    }
}

String CRegistryValueStore::getString(const String& name, const String& defaultValue, bool* found) {
    checkAccess(EValueStoreFlags::READ, "No read access");
    P<IMemoryBlock> block;
    // Only REG_SZ counts, so a REG_EXPAND_SZ value is not found here. A value of zero bytes is not
    // found, while one holding a single NUL is found as the empty string.
    bool read = readBlock(name, REG_SZ, block) && block->getSize() >= 2;
    if (found) *found = read;
    return read ? textOfBlock(*block) : defaultValue;
}

template <class Value>
Value CRegistryValueStore::getFixed(const String& name, DWORD type, Value defaultValue, bool* found) {
    checkAccess(EValueStoreFlags::READ, "No read access");
    // Zero-initialised so that a failed read leaves nothing undefined before the default is
    // chosen.
    Value value{};
    bool read = readFixed(name, type, &value, sizeof value);
    if (found) *found = read;
    return read ? value : defaultValue;
}

int32_t CRegistryValueStore::getInt(const String& name, int32_t defaultValue, bool* found) {
    return getFixed(name, REG_DWORD, defaultValue, found);
}

int64_t CRegistryValueStore::getInt64(const String& name, int64_t defaultValue, bool* found) {
    return getFixed(name, REG_QWORD, defaultValue, found);
}

bool CRegistryValueStore::getBool(const String& name, bool defaultValue, bool* found) {
    // Reads as uint32_t so that any non-zero bit pattern counts as true; the default is mapped to
    // 1 or 0 first.
    return getFixed<uint32_t>(name, REG_DWORD, defaultValue ? 1 : 0, found) != 0;
}

double CRegistryValueStore::getDouble(const String& name, double defaultValue, bool* found) {
    return getFixed(name, REG_BINARY, defaultValue, found);
}

P<IMemoryBlock> CRegistryValueStore::loadBinary(const String& name, const P<IMemoryBlock>& defaultValue, bool* found) {
    // The block returned is the one just read, or the caller's default unchanged.
    checkAccess(EValueStoreFlags::READ, "No read access");
    P<IMemoryBlock> block;
    bool read = readBlock(name, REG_BINARY, block);
    if (found) *found = read;
    return read ? block : defaultValue;
}

bool CRegistryValueStore::hasValue(const String& name) {
    if (!key) return false;
    std::u16string valueName = name.toU16();
    // Any type counts, no flag is checked, and any failure, including denied access, reads as
    // absent.
    return RegQueryValueExW(key, valueName.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void CRegistryValueStore::deleteValue(const String& name) {
    // A store over a missing key has nothing to delete, so it reports not-found.
    if (!key) fail(ERROR_FILE_NOT_FOUND);
    std::u16string valueName = name.toU16();
    LSTATUS result = RegDeleteValueW(key, valueName.c_str());
    if (result != ERROR_SUCCESS) fail(result);
}

// ---- sub-stores --------------------------------------------------------------------------------------

P<IValueStore> CRegistryValueStore::openSubStore(const String& name, int32_t requested) {
    // A store over a missing key has no sub-keys, so it gives null rather than throwing.
    if (!key) return nullptr;
    // A store opened for reading must not create keys through its sub-stores.
    if ((requested & EValueStoreFlags::WRITE) && !(flags & EValueStoreFlags::WRITE) && !hasSubStore(name))
        throw CFileAccessDeniedError(String("No write access"), nullptr);
    P<CRegistryValueStore> child;
    // The child gets only the flags both sides hold. A READ store asked for READ|WRITE on an
    // existing sub-key therefore yields a read-only child. Without WRITE, the child's constructor
    // leaves its key null when the sub-key is missing, and null is returned.
    createObject(child, key, name, requested & flags);
    if (!child->key) return nullptr;
    return child;
}

bool CRegistryValueStore::hasSubStore(const String& name) {
    if (!key) return false;
    std::u16string subKey = name.toU16();
    HKEY opened = nullptr;
    // The weakest right is asked for. Any failure, including denied access, reads as absent.
    if (RegOpenKeyExW(key, subKey.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

void CRegistryValueStore::deleteSubStore(const String& name) {
    if (!key) fail(ERROR_FILE_NOT_FOUND);
    // The registry lets any handle delete what lies below it; the store's
    // flags decide.
    checkAccess(EValueStoreFlags::WRITE, "No write access");
    std::u16string subKey = name.toU16();
    // SHDeleteKeyW removes the sub-key together with every key and value below it.
    LSTATUS result = SHDeleteKeyW(key, subKey.c_str());
    if (result != ERROR_SUCCESS) fail(result);
}

// ---- names -------------------------------------------------------------------------------------------

P<IConstEnum> CRegistryValueStore::enumerateNames(bool subKeys) {
    if (!key) return createEmptyEnum();
    DWORD longestKey = 0;
    DWORD longestValue = 0;
    LSTATUS result = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, &longestKey, nullptr, nullptr,
                                      &longestValue, nullptr, nullptr, nullptr);
    if (result != ERROR_SUCCESS) fail(result);
    // The longest-name counts are in characters without the NUL. Twice the longest, with at least
    // 2048, leaves room for growth: a longest name of 10 gives 2048.
    DWORD capacity = std::max<DWORD>(2 * (subKeys ? longestKey : longestValue), 2048);
    // Two extra units beyond the length passed to the registry keep room for the terminating NUL.
    std::vector<char16_t> buffer(capacity + 2);
    P<IConstArray> names = createConstArray();
    DWORD index = 0;
    for (;;) {
        // The length goes in as the buffer's room and comes back as the name's length without the
        // NUL.
        DWORD length = capacity;
        result = subKeys ? RegEnumKeyExW(key, index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr)
                         : RegEnumValueW(key, index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS) break;
        // A longer name may have come since the lengths were asked for; no
        // registry name is longer than this.
        if (result == ERROR_MORE_DATA && capacity < 32768) {
            capacity = 32768;
            buffer.resize(capacity + 2);
            continue;
        }
        // Anything else would cut the list short without a word.
        if (result != ERROR_SUCCESS) fail(result);
        // The length returned is used, so the name does not depend on the buffer's terminator.
        String name = String::fromWCharText(buffer.data(), int32_t(length));
        names->add(name.get());
        ++index;
    }
    return names->createConstEnum();
}

P<IConstEnum> CRegistryValueStore::getValueNames() {
    return enumerateNames(false);
}

P<IConstEnum> CRegistryValueStore::getSubStoreNames() {
    return enumerateNames(true);
}

// ---- the back end ------------------------------------------------------------------------------------

void CRegistryValueStore::flush() {
    // A missing key has nothing to flush.
    if (!key) return;
    LSTATUS result = RegFlushKey(key);
    if (result != ERROR_SUCCESS) fail(result);
}

void CRegistryValueStore::assignTo(IValueStore* target) {
    if (!target) throw CInvalidArgError(String("target"), String("CRegistryValueStore::assignTo"));
    checkAccess(EValueStoreFlags::READ, "No read access");
    // A null key gives an empty list, so the direct key use below is never reached without a
    // handle.
    P<IConstEnum> values = getValueNames();
    while (values->hasMoreElements()) {
        String name(enumNextString(values.get()));
        std::u16string valueName = name.toU16();
        DWORD type = REG_NONE;
        // Asks only for the type, so that the right reader and setter can be chosen.
        LSTATUS result = RegQueryValueExW(key, valueName.c_str(), nullptr, &type, nullptr, nullptr);
        if (result != ERROR_SUCCESS)
            throw CException(
                CStringFormat(String("CRegistryValueStore::assignTo failed with '%d'")).doInt(result, true).getResult(),
                String());
        // A value that vanished or changed its kind since it was listed is
        // passed over rather than copied as a made-up default.
        switch (type) {
            case REG_SZ:
            case REG_EXPAND_SZ: {
                P<IMemoryBlock> block;
                // The text is copied as stored; expandable strings are not expanded. Unlike
                // getString, a zero-byte REG_SZ is copied as the empty string.
                if (readBlock(name, type, block)) target->setString(name, textOfBlock(*block));
                break;
            }
            case REG_BINARY: {
                P<IMemoryBlock> block;
                // Every store takes bytes; not every store takes a block.
                if (readBlock(name, type, block)) target->setBinaryBytes(name, block->getData(), block->getSize());
                break;
            }
            case REG_DWORD: {
                int32_t value = 0;
                if (readFixed(name, type, &value, sizeof value)) target->setInt(name, value);
                break;
            }
            case REG_DWORD_BIG_ENDIAN: {
                uint8_t bytes[4];
                if (readFixed(name, type, bytes, sizeof bytes))
                    target->setInt(name, int32_t(uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 |
                                                 uint32_t(bytes[2]) << 8 | bytes[3]));
                break;
            }
            case REG_QWORD: {
                int64_t value = 0;
                if (readFixed(name, type, &value, sizeof value)) target->setInt64(name, value);
                break;
            }
            // REG_MULTI_SZ, REG_NONE and any other type are not copied.
            default:
                break;
        }
    }
    P<IConstEnum> subKeys = getSubStoreNames();
    while (subKeys->hasMoreElements()) {
        String name(enumNextString(subKeys.get()));
        // Gets READ because this store holds it, as checked above. Null means the sub-key vanished
        // after it was listed.
        P<IValueStore> source = openSubStore(name, EValueStoreFlags::READ);
        if (!source) continue;
        // Read access too, since some stores refuse to open an existing
        // sub-store for writing only.
        P<IValueStore> copy = target->openSubStore(name, EValueStoreFlags::READ | EValueStoreFlags::WRITE);
        if (!copy) throw CFileAccessDeniedError(String("No write access"), nullptr);
        // Recursion follows the key tree, so the depth of calls equals the depth of sub-keys.
        source->assignTo(copy.get());
    }
}

// ---- the factory ---------------------------------------------------------------------------------------

P<IValueStore> CRegistryValueStoreFactory::createValueStore(IURI* uri, int32_t flags) {
    // A null URI or another scheme gives null, so another factory may take the URI.
    if (!uri || !uri->isScheme(String(u"registry"))) return nullptr;
    std::u16string path = uri->getPath().toU16();
    size_t slash = path.find(u'/');
    std::u16string baseName = path.substr(0, slash);
    // "HKEY_CURRENT_USER/Software/App" gives the base "HKEY_CURRENT_USER" and the key path
    // "Software\App". Without a slash, the key path is empty and the store is the base key itself.
    std::u16string keyPath = slash == std::u16string::npos ? std::u16string() : path.substr(slash + 1);
    std::replace(keyPath.begin(), keyPath.end(), u'/', u'\\');

    const struct {
        const char16_t* name;
        HKEY key;
    } baseKeys[] = {{u"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                    {u"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                    {u"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
                    {u"HKEY_USERS", HKEY_USERS}};
    for (const auto& base : baseKeys) {
        // The names are compared exactly, case included.
        if (baseName != base.name) continue;
        P<IValueStore> store;
        // The factory always uses the default registry view.
        return createObjectAs<CRegistryValueStore>(store, base.key, String::fromU16(keyPath), flags, false);
    }
    String message =
        localize(String("vexa.win32.CRegistryValueStore.unknownBaseKey"), String("Unknown registry base key: %KEY%"));
    // The message is looked up for localisation, and %KEY% is replaced by the base name as given.
    throw CError(message.replace(String("%KEY%"), String::fromU16(baseName)), String(null));
}

}  // namespace vexa::win32
