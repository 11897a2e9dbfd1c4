// The INI format over any file: the first byte picks the key pattern, the
// quote and whether texts are escaped, the rest is the file. What loads and
// saves must read back as the same entries, or the save must refuse it.
#include <string>
#include <vector>

#include "formats/core/ProjectExceptions.h"
#include "formats/ini/IniFileProject.h"
#include "formats/text/StringCodecs.h"
#include "framework/services/tests/TempFolder.h"
#include "testsupport/FuzzTarget.h"

namespace {

using namespace plv::formats::inifile;

class CFuzzSettings : public vexa::CObject, public virtual IIniSettingsSource {
public:
    bool askSettings(SIniSettings& settings) override {
        settings = answer;
        return true;
    }
    SIniSettings answer;
};

// The texts a pattern keeps through a save: the identifier is the key itself
// under the source-text pattern, so only the texts are compared there.
std::vector<std::u16string> describe(plv::core::IProject& project, bool withId) {
    std::vector<std::u16string> out;
    for (int32_t i = 0; i < project.getTranslationCount(); ++i) {
        auto entry = project.getTranslationAt(i);
        if (withId) out.push_back(entry->getId());
        out.push_back(entry->getDefaultText());
        out.push_back(entry->getTranslation());
    }
    return out;
}

}  // namespace

PLV_FUZZ_TARGET(IniFormat) {
    if (size == 0 || size > (1 << 20)) return;
    static const char* const patterns[] = {CIniFileProject::patternIdTranslation,
                                           CIniFileProject::patternSourceTranslation, CIniFileProject::patternIdSource};
    static const wxString quotes[] = {wxString(), wxS("'"), wxS("\"")};
    vexa::CPrivateObjFactoryScope scope;
    auto settings = vexa::makeObject<CFuzzSettings>();
    settings->answer.pattern = patterns[data[0] % 3];
    settings->answer.quote = quotes[data[0] / 3 % 3];
    if (data[0] / 9 % 2 == 0) settings->answer.codec = vexa::makeObject<plv::stringcodecs::CStringCodecCPP>();
    vexa::get<IIniSettingsSource>() = settings;
    const bool withId = settings->answer.pattern != CIniFileProject::patternSourceTranslation;

    vexa::test::CTempFolder folder("ini-format-fuzz");
    folder.put("in.ini", std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    auto project = newIniFileProject();
    project->loadFromFile(folder.uriOf("in.ini"));
    try {
        project->saveToFile(folder.uriOf("out.ini"));
    } catch (const plv::core::CProjectException&) {
        return;
    }
    auto back = newIniFileProject();
    back->loadFromFile(folder.uriOf("out.ini"));
    if (describe(*back, withId) != describe(*project, withId)) __builtin_trap();
}
