// The project of a Marbolt language file: a UTF-16 INI text with a header
// group and one group per set of entries, where one entry line holds several
// texts separated by "|". The default texts come from the English file of
// the same set, found beside it by name; it also decides which groups and
// entries exist.
#pragma once

#include <unordered_map>
#include <vector>

#include <wx/hashmap.h>

#include "core/GuidConstant.h"
#include "formats/core/ProjectBase.h"
#include "formats/marbolt/MarboltTranslation.h"

namespace plv::components {
class CIniFile;
}

namespace plv::formats::marbolt {

// One key of a group: its line's texts, one translation each.
class CMarboltEntry : public vexa::CObject {
public:
    explicit CMarboltEntry(const wxString& name) : name(name) {}

    wxString getName() const { return name; }
    int32_t getTranslationCount() const { return int32_t(translations.size()); }
    vexa::P<CMarboltTranslation> getTranslationAt(int32_t index) const;
    void addTranslation(const vexa::P<CMarboltTranslation>& translation) { translations.push_back(translation); }
    // The same name, each translation cloned (same owner).
    vexa::P<CMarboltEntry> clone() const;

private:
    const wxString name;
    std::vector<vexa::P<CMarboltTranslation>> translations;
};

class CMarboltGroup : public vexa::CObject {
public:
    explicit CMarboltGroup(const wxString& name) : name(name) {}

    wxString getName() const { return name; }
    int32_t getEntryCount() const { return int32_t(entries.size()); }
    vexa::P<CMarboltEntry> getEntryAt(int32_t index) const;
    void addEntry(const vexa::P<CMarboltEntry>& entry);
    // The first entry of the name (exact, case-sensitive), or null.
    vexa::P<CMarboltEntry> findEntry(const wxString& entryName) const;
    vexa::P<CMarboltGroup> clone() const;

private:
    const wxString name;
    std::vector<vexa::P<CMarboltEntry>> entries;
    std::unordered_map<wxString, CMarboltEntry*, wxStringHash, wxStringEqual> byName;
};

class CMarboltProject : public core::CProjectBase {
public:
    static inline constinit core::CGuidConstant formatGuid{"A6D2F595-3C4A-4F76-846C-B40FE9FB1485"};
    static inline constinit core::CGuidConstant idFilterGuid{"3C37C7B4-C6EA-46FA-8D1B-9E08B224E5AF"};

    CMarboltProject();
    ~CMarboltProject() override;

    // Reads the file and the English file of its set. The language comes
    // from the path (CExceptionLanguageIDNotRecognized without one). A file
    // (or English file) that cannot be read, or is no Marbolt text, raises
    // CExceptionErrorLoadingFile with the reason, and the project is left as
    // it was.
    void loadFromFile(const vexa::P<vexa::IURI>& uri) override;
    void loadFromStream(const vexa::P<vexa::IInStream>& stream) override;
    // Texts the file cannot hold ("|" inside a text, a lone CR, the escape of
    // a line break written out) are refused with CProjectException naming
    // the entry, before anything is written; the file is replaced only once
    // it is wholly written, and a failure raises the error.
    void saveToFile(const vexa::P<vexa::IURI>& uri) override;
    void saveToStream(const vexa::P<vexa::IOutStream>& stream) override;
    vexa::P<vexa::IGUID> getFormatGuid() override { return formatGuid.get(); }
    int32_t getTranslationCount() override { return int32_t(translations.size()); }
    vexa::P<core::ITranslation> getTranslationAt(int32_t index) override;
    // The base name, "-" and the target language: "MYAPP-de-DE".
    vexa::String getDefaultFileName() override;
    // The base tree and a tree of the entries' ids split at ".".
    std::vector<vexa::P<core::ITranslationFilter>> getFilters() override;
    // The properties. A project that has no groups yet (one made to save
    // another project as Marbolt) also takes the other's entries: those of
    // a Marbolt project with its groups; those of any other project grouped
    // by their ids "group.key" or "group.key.number", which must name what
    // a Marbolt file can hold, else CProjectException names the entry and
    // nothing changes.
    void assign(const vexa::P<core::IProject>& other) override;
    vexa::P<core::IProject> clone() override;
    // The groups and translations go; properties and base name stay.
    void clear() override;

    // Reads the texts of a file (and of the English file of its set, null
    // when there is none) already in memory into this project, as
    // loadFromFile does after it has found the language and the files.
    void read(vexa::IURI* uri, const std::string& bytes, vexa::IURI* englishUri, const std::string* englishBytes);

    int32_t getGroupCount() const { return int32_t(groups.size()); }
    vexa::P<CMarboltGroup> getGroupAt(int32_t index) const;

    vexa::P<core::IPlaceholderCollector> getPlaceholderCollector() { return placeholderCollector; }
    vexa::P<core::ITranslationVerifier> getPlaceholderVerifier() { return placeholderVerifier; }

private:
    void rebuildTranslations();
    // Every text that would read back otherwise raises CProjectException.
    void checkTexts();
    vexa::P<components::CIniFile> write();
    void takeEntriesByIds(core::IProject* other);

    std::vector<vexa::P<CMarboltGroup>> groups;
    std::vector<vexa::P<core::ITranslation>> translations;
    vexa::String baseName;
    vexa::P<core::IPlaceholderCollector> placeholderCollector;
    vexa::P<core::ITranslationVerifier> placeholderVerifier;
};

}  // namespace plv::formats::marbolt
