// The projects of the Kivra language files: flat "key=text" lines, one per
// message, whose keys and their order come from the file "index.txt" in the
// same folder (or, without one, from the language file itself). The three
// versions are read and written alike; they differ in GUID, extension and
// the class a clone makes.
#pragma once

#include <vector>

#include "core/GuidConstant.h"
#include "core/TranslationVerifier.h"
#include "formats/core/ProjectBase.h"
#include "formats/core/TranslationBase.h"
#include "formats/text/PlaceholderCollectorBase.h"

namespace plv::components {
class CIniFile;
}

namespace plv::formats::kivra {

class CKivraProjectBase;

// "%1", "%s", "%NAME", "%user_name": a percent sign and the word after it.
class CKivraPlaceholderCollector : public placeholders::CPlaceholderCollectorRegEx {
public:
    static constexpr int32_t kind = 0;
    static const placeholders::CPlaceholderPattern& pattern();

    CKivraPlaceholderCollector();
};

class CKivraTranslation : public core::CTranslationBase {
public:
    // The collector and verifier are the owner's, shared by all its entries
    // (an entry without owner makes its own).
    explicit CKivraTranslation(CKivraProjectBase* owner);
    ~CKivraTranslation() override;

    core::PlaceholderList getPlaceholders() override;
    vexa::P<core::ITranslation> clone() override;
    // Spelling, then the placeholders of the default text.
    void verify() override;

private:
    vexa::P<core::IPlaceholderCollector> collector;
    vexa::P<core::ITranslationVerifier> verifier;
};

// One line of "index.txt": the key, and "type,number,note" after it, which
// the program keeps but does not use.
class CKivraIndexEntry : public vexa::CObject {
public:
    enum : int32_t { typeNotGiven = 0, typeText = 1, typeHtml = 2, typeOther = -1 };

    // The first three non-empty parts between "," are type, number and note;
    // without a type and a number only the name is kept.
    CKivraIndexEntry(const wxString& name, const wxString& value);

    int32_t getContentType() const { return contentType; }
    int32_t getNumber() const { return number; }
    wxString getName() const { return name; }
    wxString getNote() const { return note; }

private:
    int32_t contentType = typeNotGiven;
    int32_t number = 0;
    wxString name;
    wxString note;
};

class CKivraProjectBase : public core::CProjectBase {
public:
    // Marks the placeholder notes of every version.
    static inline constinit core::CGuidConstant verifierGuid{"6D64928C-265F-421F-BEAF-0CD35AB1DB81"};
    static inline constinit core::CGuidConstant idFilterGuid{"5306EFB1-5EFC-4F3F-B811-0D37C917BFA1"};

    CKivraProjectBase();
    ~CKivraProjectBase() override;

    // The language comes from the path (CExceptionLanguageIDNotRecognized
    // without one). An index or language file that cannot be read, or holds
    // no message line, raises CExceptionErrorLoadingFile with the reason and
    // the project is left as it was. Author and mail come from their lines
    // whether the index lists them or not; lines whose keys the index does
    // not list are kept as they are and written back after the messages.
    void loadFromFile(const vexa::P<vexa::IURI>& uri) override;
    void loadFromStream(const vexa::P<vexa::IInStream>& stream) override;
    // Author, mail, then every translated message. Texts and keys the file
    // cannot hold (a lone CR, "%CRLF" written out, a key with "=" ...) are
    // refused with CProjectException naming the entry, before anything is
    // written; the file is replaced only once it is wholly written, and a
    // failure raises the error. The index is never written.
    void saveToFile(const vexa::P<vexa::IURI>& uri) override;
    void saveToStream(const vexa::P<vexa::IOutStream>& stream) override;
    int32_t getTranslationCount() override { return int32_t(translations.size()); }
    vexa::P<core::ITranslation> getTranslationAt(int32_t index) override;
    std::vector<vexa::P<core::ITranslationFilter>> getFilters() override;
    // The properties, and a copy of every translation of the other project.
    void assign(const vexa::P<core::IProject>& other) override;
    // The translations go; index and properties stay.
    void clear() override;

    // Reads a language file (and the index, null when the file is its own)
    // already in memory, as loadFromFile does after it found the files.
    void read(vexa::IURI* uri, const std::string& bytes, vexa::IURI* indexUri, const std::string* indexBytes);

    int32_t getIndexEntryCount() const { return int32_t(indexEntries.size()); }
    vexa::P<CKivraIndexEntry> getIndexEntryAt(int32_t index) const;

    vexa::P<core::IPlaceholderCollector> getPlaceholderCollector() { return placeholderCollector; }
    vexa::P<core::ITranslationVerifier> getPlaceholderVerifier() { return placeholderVerifier; }

protected:
    // A new project of the same version with a copy of this one's entries
    // and kept lines.
    void copyInto(CKivraProjectBase& copy);

private:
    void checkTexts();
    vexa::P<components::CIniFile> write();

    std::vector<vexa::P<core::ITranslation>> translations;
    std::vector<vexa::P<CKivraIndexEntry>> indexEntries;
    // Lines of the language file that the index does not list: key, value.
    std::vector<std::pair<wxString, wxString>> keptLines;
    vexa::P<core::IPlaceholderCollector> placeholderCollector;
    vexa::P<core::ITranslationVerifier> placeholderVerifier;
};

class CKivraProject : public CKivraProjectBase {
public:
    static inline constinit core::CGuidConstant formatGuid{"6D64928C-265F-421F-BEAF-0CD35AB1DB81"};
    vexa::P<vexa::IGUID> getFormatGuid() override { return formatGuid.get(); }
    // "de-DE.kivra".
    vexa::String getDefaultFileName() override;
    vexa::P<core::IProject> clone() override;
};

class CKivraProject2 : public CKivraProjectBase {
public:
    static inline constinit core::CGuidConstant formatGuid{"9172BA0E-8684-4D7C-9925-6CB570ABF52D"};
    vexa::P<vexa::IGUID> getFormatGuid() override { return formatGuid.get(); }
    vexa::String getDefaultFileName() override;
    vexa::P<core::IProject> clone() override;
};

class CKivraProject3 : public CKivraProjectBase {
public:
    static inline constinit core::CGuidConstant formatGuid{"BF93AA94-84C4-4BC9-ADF8-85BC175EFCC9"};
    vexa::P<vexa::IGUID> getFormatGuid() override { return formatGuid.get(); }
    vexa::String getDefaultFileName() override;
    vexa::P<core::IProject> clone() override;
};

}  // namespace plv::formats::kivra
