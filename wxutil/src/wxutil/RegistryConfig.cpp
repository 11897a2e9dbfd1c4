/*
 * Stores the toolkit's configuration in the Windows registry under Software, then the vendor, then
 * the application, in the current user's hive; reads also fall back to the local machine's hive
 * when the global-file style is set. Group paths written with "/" are normalised against the
 * current path by absoluteGroup and turned into registry key paths by keyOf. readRaw and writeRaw
 * are the only routes for value data, and the typed readers and writers build on them. Write
 * handles stay cached in writableKeys until Flush, the destructor, a group rename or a group
 * deletion closes them, which is when the hive is saved.
 */
#include "wxutil/src/wxutil/RegistryConfig.h"

#include <wx/app.h>

#include <cstdint>
#include <cstring>

#include "platform/winapi/WinApi.h"
#include "wxutil/src/wxutil/WxString.h"

namespace wxutil {

namespace {

std::u16string u16Of(const wxString& text) {
    return vexa::fromWxString(text).toU16();
}

wxString wxOf(std::u16string_view text) {
    return vexa::toWxString(vexa::String::fromU16(text));
}

// A registry handle that closes itself; closing one through which something
// changed saves the hive.
class OpenKey {
public:
    // On failure the handle stays null and operator bool reports false, so callers must test it
    // before calling get().
    OpenKey(HKEY base, const std::u16string& path, REGSAM access) {
        if (RegOpenKeyExW(base, path.c_str(), 0, access, &key) != ERROR_SUCCESS) key = nullptr;
    }
    ~OpenKey() {
        if (key) RegCloseKey(key);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    explicit operator bool() const { return key != nullptr; }
    HKEY get() const { return key; }

private:
    HKEY key = nullptr;
};

// Sizes the buffer once from the longest sub-key name the key reports, plus one for the terminator
// (longest 5 gives 6 characters). It then enumerates by index until RegEnumKeyExW fails. `length`
// goes in as the buffer size and comes back as the name's length without the terminator.
std::vector<std::u16string> subKeysOf(HKEY key) {
    std::vector<std::u16string> names;
    DWORD longest = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, &longest, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr) != ERROR_SUCCESS)
        return names;
    std::u16string buffer(longest + 1, u'\0');
    for (DWORD index = 0;; ++index) {
        DWORD length = DWORD(buffer.size());
        if (RegEnumKeyExW(key, index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(buffer.data(), length);
    }
    return names;
}

// Works like subKeysOf but for value names. A key whose information cannot be read yields an empty
// list.
std::vector<std::u16string> valueNamesOf(HKEY key) {
    std::vector<std::u16string> names;
    DWORD longest = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longest, nullptr, nullptr,
                         nullptr) != ERROR_SUCCESS)
        return names;
    std::u16string buffer(longest + 1, u'\0');
    for (DWORD index = 0;; ++index) {
        DWORD length = DWORD(buffer.size());
        if (RegEnumValueW(key, index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(buffer.data(), length);
    }
    return names;
}

// The first call asks only for the type and size. The second fills the buffer and reports the
// bytes it actually wrote, so the vector is trimmed again. A zero-size value succeeds with empty
// data and the type from the first call.
bool queryValue(HKEY key, const std::u16string& name, DWORD& type, std::vector<unsigned char>& data) {
    DWORD size = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
    data.resize(size);
    if (size == 0) return true;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS) return false;
    data.resize(size);
    return true;
}

// Copies the values and sub-keys of one key into another, for renaming.
bool copyKey(HKEY from, HKEY to) {
    // Values are copied first, then sub-keys recursively. The copy stops at the first failure,
    // leaving whatever was already copied in the target.
    for (const std::u16string& name : valueNamesOf(from)) {
        DWORD type = 0;
        std::vector<unsigned char> data;
        if (!queryValue(from, name, type, data) ||
            RegSetValueExW(to, name.c_str(), 0, type, data.data(), DWORD(data.size())) != ERROR_SUCCESS)
            return false;
    }
    for (const std::u16string& name : subKeysOf(from)) {
        OpenKey source(from, name, KEY_READ);
        HKEY target = nullptr;
        // Each sub-key is created, or opened if it exists, in the target. The target handle is
        // closed after the recursive copy whether or not the copy succeeded.
        if (!source || RegCreateKeyExW(to, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                       &target, nullptr) != ERROR_SUCCESS)
            return false;
        bool copied = copyKey(source.get(), target);
        RegCloseKey(target);
        if (!copied) return false;
    }
    return true;
}

// Deletes a key of the user's hive with everything below it, through a
// handle on its parent so that closing the handle saves the hive.
LSTATUS deleteUserKey(const std::u16string& path) {
    // Splits at the last backslash: "Software\V\A" gives parent "Software\V" and name "A". A path
    // without a backslash has an empty parent, which opens the hive's root key.
    size_t cut = path.rfind(u'\\');
    std::u16string parent = cut == std::u16string::npos ? std::u16string() : path.substr(0, cut);
    std::u16string name = cut == std::u16string::npos ? path : path.substr(cut + 1);
    OpenKey key(HKEY_CURRENT_USER, parent, KEY_ALL_ACCESS);
    // A missing parent reports ERROR_FILE_NOT_FOUND, which DeleteGroup and DeleteAll accept as
    // already deleted.
    if (!key) return ERROR_FILE_NOT_FOUND;
    // SHDeleteKeyW removes the key together with all its sub-keys and values.
    return SHDeleteKeyW(key.get(), name.c_str());
}

bool keyExists(HKEY base, const std::u16string& path) {
    // Query access is enough to test presence. The temporary handle closes at the end of the
    // statement.
    return bool(OpenKey(base, path, KEY_QUERY_VALUE));
}

// The group of a key and the entry name after its last "/", as the toolkit
// splits them: "a/" names the entry "" of the group "a", "/x" the entry "x" of
// the root group.
void splitKey(const wxString& key, wxString& group, wxString& name) {
    // Without a "/", BeforeLast returns an empty group and the whole key as the name, so "x" is
    // the entry "x" of the current group. "a/b/c" gives group "a/b" and name "c". For "/x" the
    // group is set to "/" so that absoluteGroup resolves it to the root, not the current path.
    group = key.BeforeLast('/', &name);
    if (group.empty() && key.StartsWith("/")) group = "/";
}

}  // namespace

// Empty application and vendor names are taken from the running application, if there is one. Each
// part joins the root key only when it is non-empty: vendor "V" and app "A" give Software\V\A.
CRegistryConfig::CRegistryConfig(const wxString& appName, const wxString& vendorName, const wxString& localFilename,
                                 const wxString& globalFilename, long style)
    : wxConfigBase(appName, vendorName, localFilename, globalFilename, style) {
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (GetAppName().empty() && app) SetAppName(app->GetAppName());
    if (GetVendorName().empty() && app) SetVendorName(app->GetVendorName());
    rootKey = u"Software";
    if (!GetVendorName().empty()) rootKey += u"\\" + u16Of(GetVendorName());
    if (!GetAppName().empty()) rootKey += u"\\" + u16Of(GetAppName());
    useMachine = (style & wxCONFIG_USE_GLOBAL_FILE) != 0;
}

CRegistryConfig::~CRegistryConfig() {
    // Closing the cached handles saves what was written; the result is dropped here.
    closeWritableKeys();
}

namespace {
// The absolute, normalised form of a group path relative to `current`.
wxString absoluteGroup(const wxString& current, const wxString& relative) {
    // A relative path with a leading "/" starts at the root; otherwise it is appended to
    // `current`. wxSplitPath drops empty parts, and the parts are rejoined with a leading "/".
    // With current "/a", "b/c" gives "/a/b/c". The root itself normalises to the empty string.
    if (relative.empty()) return current;
    wxArrayString parts;
    wxSplitPath(parts, relative.StartsWith("/") ? relative : current + "/" + relative);
    wxString result;
    for (const wxString& part : parts) result << '/' << part;
    return result;
}
}  // namespace

void CRegistryConfig::SetPath(const wxString& newPath) {
    // An empty argument returns to the root instead of leaving the path unchanged.
    path = newPath.empty() ? wxString() : absoluteGroup(path, newPath);
}

// The group must already be absolute. "/a/b" becomes rootKey + "\a\b", and the root "" gives
// rootKey itself.
std::u16string CRegistryConfig::keyOf(const wxString& groupPath) const {
    std::u16string key = rootKey;
    std::u16string group = u16Of(groupPath);
    for (char16_t& c : group)
        if (c == u'/') c = u'\\';
    return key + group;
}

// The user's hive is searched first, so a value there hides the machine's. The machine hive is
// searched only when useMachine is set.
bool CRegistryConfig::readRaw(const wxString& key, RawValue& out) const {
    wxString group, name;
    splitKey(key, group, name);
    std::u16string registryKey = keyOf(absoluteGroup(path, group));
    for (HKEY base : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        if (base == HKEY_LOCAL_MACHINE && !useMachine) break;
        OpenKey open(base, registryKey, KEY_QUERY_VALUE);
        DWORD type = 0;
        if (open && queryValue(open.get(), u16Of(name), type, out.data)) {
            out.type = type;
            return true;
        }
    }
    return false;
}

// Handles are cached per registry path and created in the user's hive if absent. They are kept
// open until closeWritableKeys. A failed creation returns null and caches nothing.
HKEY__* CRegistryConfig::writableKey(const std::u16string& key) {
    auto found = writableKeys.find(key);
    if (found != writableKeys.end()) return found->second;
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS)
        return nullptr;
    writableKeys.emplace(key, handle);
    return handle;
}

bool CRegistryConfig::closeWritableKeys() {
    // Closing a key through which something changed saves the hive: that is
    // where a full disk or a read-only folder shows.
    bool saved = true;
    // `&& saved` comes after the close so that every handle is still closed after an earlier
    // failure.
    for (auto& [key, handle] : writableKeys) saved = RegCloseKey(handle) == ERROR_SUCCESS && saved;
    writableKeys.clear();
    return saved;
}

bool CRegistryConfig::writeRaw(const wxString& key, unsigned type, const void* data, size_t size) {
    if (size > 0x7FFFFFFF) return false;
    wxString group, name;
    splitKey(key, group, name);
    std::u16string registryKey = keyOf(absoluteGroup(path, group));
    std::u16string valueName = u16Of(name);
    // At most two attempts. Any failure also drops the cached handle, so the next write opens the
    // key afresh through writableKey.
    for (int attempt = 0; attempt < 2; ++attempt) {
        HKEY handle = writableKey(registryKey);
        if (!handle) return false;
        LSTATUS status =
            RegSetValueExW(handle, valueName.c_str(), 0, type, static_cast<const BYTE*>(data), DWORD(size));
        if (status == ERROR_SUCCESS) return true;
        // Someone deleted the key since we opened it: open it anew, once.
        RegCloseKey(handle);
        writableKeys.erase(registryKey);
        if (status != ERROR_KEY_DELETED) return false;
    }
    return false;
}

// Lists the user's hive first, then adds the machine's names not already present, comparing
// without case because registry names ignore case. `groupPath` must already be absolute.
std::vector<wxString> CRegistryConfig::namesOf(const wxString& groupPath, Kind kind) const {
    std::vector<wxString> names;
    std::u16string registryKey = keyOf(groupPath);
    for (HKEY base : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        if (base == HKEY_LOCAL_MACHINE && !useMachine) break;
        OpenKey open(base, registryKey, KEY_READ);
        if (!open) continue;
        for (const std::u16string& found : kind == Kind::groups ? subKeysOf(open.get()) : valueNamesOf(open.get())) {
            wxString name = wxOf(found);
            bool known = false;
            for (const wxString& other : names) known = known || other.IsSameAs(name, false);
            if (!known) names.push_back(name);
        }
    }
    return names;
}

size_t CRegistryConfig::countBelow(const wxString& groupPath, Kind kind, bool recursive) const {
    // With `recursive`, each sub-group's count is added down the tree. A group holding groups a
    // and b, where a holds c, counts 2 groups non-recursively and 3 recursively.
    size_t count = namesOf(groupPath, kind).size();
    if (recursive)
        for (const wxString& group : namesOf(groupPath, Kind::groups))
            count += countBelow(groupPath + "/" + group, kind, true);
    return count;
}

bool CRegistryConfig::GetFirstGroup(wxString& name, long& index) const {
    index = 0;
    return GetNextGroup(name, index);
}

// The index is a position in the merged list, which is re-read on every call, so changes between
// calls can skip or repeat names. A negative or past-the-end index ends the enumeration.
bool CRegistryConfig::nextName(Kind kind, wxString& name, long& index) const {
    std::vector<wxString> names = namesOf(path, kind);
    if (index < 0 || size_t(index) >= names.size()) return false;
    name = names[size_t(index++)];
    return true;
}

bool CRegistryConfig::GetNextGroup(wxString& name, long& index) const {
    return nextName(Kind::groups, name, index);
}

bool CRegistryConfig::GetFirstEntry(wxString& name, long& index) const {
    index = 0;
    return GetNextEntry(name, index);
}

bool CRegistryConfig::GetNextEntry(wxString& name, long& index) const {
    return nextName(Kind::entries, name, index);
}

size_t CRegistryConfig::GetNumberOfEntries(bool recursive) const {
    return countBelow(path, Kind::entries, recursive);
}

size_t CRegistryConfig::GetNumberOfGroups(bool recursive) const {
    return countBelow(path, Kind::groups, recursive);
}

bool CRegistryConfig::HasGroup(const wxString& name) const {
    std::u16string registryKey = keyOf(absoluteGroup(path, name));
    return keyExists(HKEY_CURRENT_USER, registryKey) || (useMachine && keyExists(HKEY_LOCAL_MACHINE, registryKey));
}

bool CRegistryConfig::HasEntry(const wxString& name) const {
    RawValue value;
    return readRaw(name, value);
}

wxConfigBase::EntryType CRegistryConfig::GetEntryType(const wxString& name) const {
    RawValue value;
    if (!readRaw(name, value)) return Type_Unknown;
    // Only string and integer registry types are mapped. Binary values report Type_Unknown even
    // though DoReadBinary reads them.
    switch (value.type) {
        case REG_SZ:
        case REG_EXPAND_SZ:
            return Type_String;
        case REG_DWORD:
        case REG_QWORD:
            return Type_Integer;
        default:
            return Type_Unknown;
    }
}

// The argument plays no part. Closing the handles is the only save step, and later writes reopen
// their keys.
bool CRegistryConfig::Flush(bool) {
    return closeWritableKeys();
}

// Only the user's hive is touched, and the new name's group part is ignored, so the value stays in
// the old group. The rename fails if the old name is missing or the new one already exists.
bool CRegistryConfig::RenameEntry(const wxString& oldName, const wxString& newName) {
    wxString group, name;
    splitKey(oldName, group, name);
    OpenKey key(HKEY_CURRENT_USER, keyOf(absoluteGroup(path, group)), KEY_ALL_ACCESS);
    if (!key) return false;
    std::u16string from = u16Of(name), to = u16Of(newName.AfterLast('/'));
    DWORD type = 0;
    std::vector<unsigned char> data, existing;
    DWORD existingType = 0;
    if (!queryValue(key.get(), from, type, data) || queryValue(key.get(), to, existingType, existing)) return false;
    // The new value is written before the old one is deleted, so a failed deletion leaves both.
    if (RegSetValueExW(key.get(), to.c_str(), 0, type, data.data(), DWORD(data.size())) != ERROR_SUCCESS) return false;
    return RegDeleteValueW(key.get(), from.c_str()) == ERROR_SUCCESS;
}

bool CRegistryConfig::RenameGroup(const wxString& oldName, const wxString& newName) {
    std::u16string from = keyOf(absoluteGroup(path, oldName));
    std::u16string to = keyOf(absoluteGroup(path, newName));
    // Refuses the root in either role and any target that already exists in the user's hive.
    if (from == rootKey || to == rootKey || keyExists(HKEY_CURRENT_USER, to)) return false;
    OpenKey source(HKEY_CURRENT_USER, from, KEY_READ);
    if (!source) return false;
    // Cached write handles are closed, saving the hive, before anything is copied or deleted.
    // Later writes reopen their keys.
    closeWritableKeys();
    HKEY target = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, to.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &target, nullptr) != ERROR_SUCCESS)
        return false;
    bool copied = copyKey(source.get(), target);
    RegCloseKey(target);
    // A half-made copy goes again rather than leaving the group twice.
    if (!copied) {
        deleteUserKey(to);
        return false;
    }
    // The result reflects only the removal of the old key; if that fails, both copies remain.
    return deleteUserKey(from) == ERROR_SUCCESS;
}

bool CRegistryConfig::DeleteEntry(const wxString& key, bool deleteGroupIfEmpty) {
    wxString group, name;
    splitKey(key, group, name);
    std::u16string registryKey = keyOf(absoluteGroup(path, group));
    bool deleted = false;
    bool empty = false;
    {
        // The handle is scoped so that it is closed before the key may be deleted below.
        OpenKey open(HKEY_CURRENT_USER, registryKey, KEY_ALL_ACCESS);
        if (!open) return false;
        deleted = RegDeleteValueW(open.get(), u16Of(name).c_str()) == ERROR_SUCCESS;
        // Emptiness is measured after the deletion, counting sub-keys and values. It can hold even
        // when the value did not exist.
        DWORD subKeys = 0, values = 0;
        empty = RegQueryInfoKeyW(open.get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr,
                                 nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
                subKeys == 0 && values == 0;
    }
    if (deleteGroupIfEmpty && empty) {
        closeWritableKeys();
        deleteUserKey(registryKey);
    }
    return deleted;
}

bool CRegistryConfig::DeleteGroup(const wxString& key) {
    wxString group = absoluteGroup(path, key);
    // The root normalises to the empty string, so deleting it deletes everything.
    if (group.empty()) return DeleteAll();
    closeWritableKeys();
    LSTATUS status = deleteUserKey(keyOf(group));
    // A group that is already absent counts as deleted.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool CRegistryConfig::DeleteAll() {
    closeWritableKeys();
    // Only the application's key in the user's hive goes; the machine hive is untouched.
    LSTATUS status = deleteUserKey(rootKey);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool CRegistryConfig::DoReadString(const wxString& key, wxString* value) const {
    RawValue raw;
    if (!readRaw(key, raw)) return false;
    switch (raw.type) {
        case REG_SZ:
        case REG_EXPAND_SZ: {
            // The byte count is halved and an odd trailing byte is dropped. The text is cut at its
            // first NUL: "ab" stored as 6 bytes gives "ab\0", which yields "ab".
            std::u16string text(raw.data.size() / 2, u'\0');
            std::memcpy(text.data(), raw.data.data(), text.size() * 2);
            *value = wxOf(std::u16string_view(text).substr(0, text.find(u'\0')));
            return true;
        }
        case REG_DWORD:
        case REG_QWORD: {
            long number = 0;
            // Numbers are converted through DoReadLong and formatted in decimal.
            if (!DoReadLong(key, &number)) return false;
            *value = wxString::Format("%ld", number);
            return true;
        }
        default:
            return false;
    }
}

bool CRegistryConfig::DoReadLong(const wxString& key, long* value) const {
    RawValue raw;
    if (!readRaw(key, raw)) return false;
    // The four bytes are read as signed, so a stored 4294967295 reads as -1.
    if (raw.type == REG_DWORD && raw.data.size() >= 4) {
        int32_t number = 0;
        std::memcpy(&number, raw.data.data(), 4);
        *value = number;
        return true;
    }
    if (raw.type == REG_QWORD && raw.data.size() >= 8) {
        int64_t number = 0;
        std::memcpy(&number, raw.data.data(), 8);
        *value = long(number);
        return true;
    }
    if (raw.type == REG_SZ || raw.type == REG_EXPAND_SZ) {
        wxString text;
        // The string branch of DoReadString does not call back here, so the two readers cannot
        // recurse endlessly. The whole text must parse as a number.
        return DoReadString(key, &text) && text.ToLong(value);
    }
    return false;
}

bool CRegistryConfig::DoReadBinary(const wxString& key, wxMemoryBuffer* value) const {
    RawValue raw;
    if (!readRaw(key, raw) || raw.type != REG_BINARY) return false;
    // The buffer is emptied first so that the value replaces its content rather than being
    // appended to it.
    value->SetDataLen(0);
    value->AppendData(raw.data.data(), raw.data.size());
    return true;
}

bool CRegistryConfig::DoWriteString(const wxString& key, const wxString& value) {
    std::u16string text = u16Of(value);
    // The size includes the terminator: "ab" is written as 6 bytes.
    return writeRaw(key, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

bool CRegistryConfig::DoWriteLong(const wxString& key, long value) {
    // Values that fit in 32 bits are stored as REG_DWORD, others as REG_QWORD; DoReadLong reads
    // both.
    if (value >= INT32_MIN && value <= INT32_MAX) {
        int32_t number = int32_t(value);
        return writeRaw(key, REG_DWORD, &number, sizeof number);
    }
    int64_t number = value;
    return writeRaw(key, REG_QWORD, &number, sizeof number);
}

bool CRegistryConfig::DoWriteBinary(const wxString& key, const wxMemoryBuffer& value) {
    return writeRaw(key, REG_BINARY, value.GetData(), value.GetDataLen());
}

}  // namespace wxutil
