// The toolkit's configuration over the registry stand-in, so that the
// settings the program keeps through the toolkit and those it reads through
// the framework's registry value store are one store.
#pragma once

#include <wx/confbase.h>

#include <map>
#include <string>
#include <vector>

struct HKEY__;

namespace wxutil {

class CRegistryConfig : public wxConfigBase {
public:
    // Values live in HKEY_CURRENT_USER under "Software\<vendor>\<application>"
    // (without the vendor level when there is no vendor); empty names are
    // those of the application object. With wxCONFIG_USE_GLOBAL_FILE in the
    // style, a value missing there is looked up under the same path in
    // HKEY_LOCAL_MACHINE, which is never written. The file names are not used.
    CRegistryConfig(const wxString& appName = wxEmptyString, const wxString& vendorName = wxEmptyString,
                    const wxString& localFilename = wxEmptyString, const wxString& globalFilename = wxEmptyString,
                    long style = wxCONFIG_USE_GLOBAL_FILE);
    CRegistryConfig(const CRegistryConfig&) = delete;
    CRegistryConfig& operator=(const CRegistryConfig&) = delete;
    ~CRegistryConfig() override;

    // The key below HKEY_CURRENT_USER that holds the root group.
    const std::u16string& getRootKey() const { return rootKey; }

    void SetPath(const wxString& path) override;
    const wxString& GetPath() const override { return path; }

    bool GetFirstGroup(wxString& name, long& index) const override;
    bool GetNextGroup(wxString& name, long& index) const override;
    bool GetFirstEntry(wxString& name, long& index) const override;
    bool GetNextEntry(wxString& name, long& index) const override;
    size_t GetNumberOfEntries(bool recursive = false) const override;
    size_t GetNumberOfGroups(bool recursive = false) const override;

    bool HasGroup(const wxString& name) const override;
    bool HasEntry(const wxString& name) const override;
    EntryType GetEntryType(const wxString& name) const override;

    // Changes reach the shared hive at once; this also saves it to its file,
    // and answers false when that failed.
    bool Flush(bool currentOnly = false) override;

    bool RenameEntry(const wxString& oldName, const wxString& newName) override;
    bool RenameGroup(const wxString& oldName, const wxString& newName) override;
    bool DeleteEntry(const wxString& key, bool deleteGroupIfEmpty = true) override;
    bool DeleteGroup(const wxString& key) override;
    bool DeleteAll() override;

protected:
    bool DoReadString(const wxString& key, wxString* value) const override;
    bool DoReadLong(const wxString& key, long* value) const override;
    bool DoReadBinary(const wxString& key, wxMemoryBuffer* value) const override;
    bool DoWriteString(const wxString& key, const wxString& value) override;
    bool DoWriteLong(const wxString& key, long value) override;
    bool DoWriteBinary(const wxString& key, const wxMemoryBuffer& value) override;

private:
    struct RawValue {
        unsigned type = 0;
        std::vector<unsigned char> data;
    };
    enum class Kind { groups, entries };

    // The registry path of a group path ("" or "/a/b").
    std::u16string keyOf(const wxString& groupPath) const;
    // The value named by a key relative to the current path, from the user's
    // hive or else (with the fallback on) the machine's.
    bool readRaw(const wxString& key, RawValue& out) const;
    bool writeRaw(const wxString& key, unsigned type, const void* data, size_t size);
    // The user's key of a group, created when missing; kept open until Flush so
    // that a burst of writes saves the hive once.
    HKEY__* writableKey(const std::u16string& key);
    // False when saving the hive failed.
    bool closeWritableKeys();
    // Sub-groups or entries of a group: the user's first, then the machine's
    // that the user lacks.
    std::vector<wxString> namesOf(const wxString& groupPath, Kind kind) const;
    size_t countBelow(const wxString& groupPath, Kind kind, bool recursive) const;
    // The name at the index among the current group's names, advancing it.
    bool nextName(Kind kind, wxString& name, long& index) const;

    std::u16string rootKey;
    bool useMachine = false;
    wxString path;
    std::map<std::u16string, HKEY__*> writableKeys;
};

}  // namespace wxutil
