// Translations kept in an INI-style file of key=value lines, where the user
// chooses how a line maps onto an entry, how texts are escaped and whether
// values stand in quotes. The file's groups and comments play no part: the
// format is for import and export, and writes one line per entry.
#pragma once

#include <vector>

#include "core/GuidConstant.h"
#include "formats/core/ProjectBase.h"
#include "formats/core/TranslationBase.h"
#include "formats/ini/IniSettings.h"

namespace plv::components {
class CIniFileEntry;
}

namespace plv::formats::inifile {

class CIniFileProject : public core::CProjectBase {
public:
    static inline constinit core::CGuidConstant formatGuid{"D04746B3-DFF7-4b77-9E72-37EF00ADD5CF"};

    // The key patterns, compared exactly.
    static constexpr const char* patternIdTranslation = "%ID%=%TRANSLATION%";
    static constexpr const char* patternSourceTranslation = "%SOURCE_TEXT%=%TRANSLATION%";
    static constexpr const char* patternIdSource = "%ID%=%SOURCE_TEXT%";

    CIniFileProject();
    ~CIniFileProject() override;

    // Reads the file, then asks for the settings. A file that cannot be read
    // raises CExceptionErrorLoadingFile, a cancelled question
    // CExceptionCancelled; either way the project stays as it was.
    void loadFromFile(const vexa::P<vexa::IURI>& uri) override;
    void loadFromStream(const vexa::P<vexa::IInStream>& stream) override;
    // Asks for the settings, then replaces the file through a temporary one.
    // A cancelled question raises CExceptionCancelled, an entry whose line
    // would not read back as written a CProjectException naming it; nothing
    // is written in either case.
    void saveToFile(const vexa::P<vexa::IURI>& uri) override;
    void saveToStream(const vexa::P<vexa::IOutStream>& stream) override;
    vexa::P<vexa::IGUID> getFormatGuid() override { return formatGuid.get(); }
    int32_t getTranslationCount() override { return int32_t(translations.size()); }
    vexa::P<core::ITranslation> getTranslationAt(int32_t index) override;
    vexa::String getDefaultFileName() override { return vexa::String(""); }
    // Properties and entries; the settings are asked again on every load and save.
    void assign(const vexa::P<core::IProject>& other) override;
    vexa::P<core::IProject> clone() override;
    void clear() override { translations.clear(); }

    const SIniSettings& getSettings() const { return settings; }

private:
    vexa::P<core::ITranslation> createTranslation(components::CIniFileEntry& entry, const SIniSettings& chosen);

    std::vector<vexa::P<core::ITranslation>> translations;
    SIniSettings settings;
};

class CIniFileTranslation : public core::CTranslationBase {
public:
    explicit CIniFileTranslation(core::IProject* project) : CTranslationBase(project) {}

    core::PlaceholderList getPlaceholders() override { return {}; }

    vexa::P<core::ITranslation> clone() override;
};

vexa::P<CIniFileProject> newIniFileProject();

}  // namespace plv::formats::inifile
