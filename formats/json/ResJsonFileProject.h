// Flat JSON resource files of one language each: an object whose members map
// a resource key to a text, with an optional comment per key stored under
// "_" + key + ".comment". Files of one set differ only by the language code
// in their names; the English file beside the opened one supplies the keys
// and the default texts.
#pragma once

#include <vector>

#include "core/GuidConstant.h"
#include "formats/core/ProjectBase.h"
#include "formats/core/TranslationBase.h"
#include "framework/services/Variant.h"

namespace plv::formats::resjson {

class CResJsonFileProject : public core::CProjectBase {
public:
    static inline constinit core::CGuidConstant formatGuid{"AA60120C-B244-4DE0-90E3-B5C551CAFD26"};

    CResJsonFileProject();
    ~CResJsonFileProject() override;

    // Reads the English file (when there is one beside it) and the file; any
    // error of either leaves the project as it was.
    void loadFromFile(const vexa::P<vexa::IURI>& uri) override;
    void loadFromStream(const vexa::P<vexa::IInStream>& stream) override;
    // Writes every non-empty translation and comment, then the members of the
    // file read that are no entry's (keys the English file lacks, values that
    // are not texts); replaces the file through a temporary one.
    void saveToFile(const vexa::P<vexa::IURI>& uri) override;
    void saveToStream(const vexa::P<vexa::IOutStream>& stream) override;
    vexa::P<vexa::IGUID> getFormatGuid() override { return formatGuid.get(); }
    int32_t getTranslationCount() override { return int32_t(entries.size()); }
    vexa::P<core::ITranslation> getTranslationAt(int32_t index) override;
    // "app de-de" for the name App and the target language de-DE.
    vexa::String getDefaultFileName() override;
    void assign(const vexa::P<core::IProject>& other) override;
    vexa::P<core::IProject> clone() override;
    void clear() override { entries.clear(); }

private:
    std::vector<vexa::P<core::ITranslation>> entries;
    // The members of the file read, for those no entry writes.
    vexa::P<vexa::CVariantMap> read;
};

class CResJsonFileTranslation : public core::CTranslationBase {
public:
    explicit CResJsonFileTranslation(core::IProject* project) : CTranslationBase(project) {}

    core::PlaceholderList getPlaceholders() override { return {}; }
    vexa::P<core::ITranslation> clone() override;
};

vexa::P<CResJsonFileProject> newResJsonFileProject();

// The file's members; an empty file gives an empty map. Raises the JSON
// parser's errors for malformed text and vexa::CCastError for a document
// that is not an object. Files without byte-order mark are read as UTF-8
// (or the code page where they are not), and as UTF-16 little-endian when
// they hold NUL bytes, as such a file without its mark does.
vexa::P<vexa::CVariantMap> readResJsonFile(vexa::IURI* uri);
vexa::P<vexa::CVariantMap> parseResJson(const std::string& bytes);

}  // namespace plv::formats::resjson
