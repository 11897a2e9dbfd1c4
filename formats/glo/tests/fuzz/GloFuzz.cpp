// The GLO format over any file: the first byte picks the target (the second
// column or a new one) and whether cells are escaped, the rest is the file.
// What loads and saves must read back with every cell of every column equal,
// or the save must refuse it.
#include <string>
#include <vector>

#include "formats/core/ProjectExceptions.h"
#include "formats/glo/GloFileProject.h"
#include "formats/text/StringCodecs.h"
#include "framework/services/tests/TempFolder.h"
#include "testsupport/FuzzTarget.h"

namespace {

using namespace plv::formats::glofile;

class CFuzzSettings : public vexa::CObject, public virtual IGloSettingsSource {
public:
    bool askSettings(const std::vector<orv_lang::CLanguageID>& languages, SGloSettings& settings) override {
        settings = answer;
        settings.source = languages.front();
        if (languages.size() > 1 && !newTarget) settings.target = languages[1];
        return true;
    }
    bool askCodec(vexa::P<plv::core::IStringCodec>& codec) override {
        codec = answer.codec;
        return true;
    }
    SGloSettings answer{orv_lang::CLanguageID(), orv_lang::CLanguageID(vexa::String("fr-FR"), orv_lang::ByLanguageTag),
                        nullptr};
    bool newTarget = false;
};

std::vector<std::u16string> describe(CGloFileProject& project) {
    std::vector<std::u16string> out;
    for (int32_t i = 0; i < project.getTranslationCount(); ++i) {
        auto* term = dynamic_cast<CGloFileTranslation*>(project.getTranslationAt(i).get());
        out.push_back(term->getId());
        for (size_t c = 0; c < std::max(term->getCellCount(), project.getColumns().size()); ++c)
            out.push_back(term->getCell(c));
    }
    return out;
}

}  // namespace

PLV_FUZZ_TARGET(Glo) {
    if (size == 0 || size > (1 << 20)) return;
    vexa::CPrivateObjFactoryScope scope;
    auto settings = vexa::makeObject<CFuzzSettings>();
    settings->newTarget = data[0] % 2;
    settings->answer.codec = data[0] / 2 % 2 ? vexa::P<plv::core::IStringCodec>(vexa::makeObject<plv::stringcodecs::CStringCodecCPP>())
                                             : vexa::P<plv::core::IStringCodec>(vexa::makeObject<plv::stringcodecs::CStringCodecNone>());
    vexa::get<IGloSettingsSource>() = settings;

    vexa::test::CTempFolder folder("glo-fuzz");
    folder.put("in.glo", std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    auto project = newGloFileProject();
    try {
        project->loadFromFile(folder.uriOf("in.glo"));
    } catch (const plv::core::CExceptionErrorLoadingFile&) {
        return;
    } catch (const plv::core::CProjectException&) {
        return;  // a new column of a language without number
    }
    try {
        project->saveToFile(folder.uriOf("out.glo"));
    } catch (const plv::core::CProjectException&) {
        return;
    }
    auto back = newGloFileProject();
    back->loadFromFile(folder.uriOf("out.glo"));
    if (describe(*back) != describe(*project)) __builtin_trap();
}
