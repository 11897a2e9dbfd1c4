// The INI model over any bytes: the first byte picks the encoding code, the
// rest is the file. Whatever loads must save and read back as the same model.
#include <string>
#include <vector>

#include "formats/text/IniFile.h"
#include "formats/text/TextFile.h"
#include "framework/core/Create.h"
#include "framework/services/MemoryStream.h"
#include "testsupport/FuzzTarget.h"

namespace {

std::vector<wxString> describe(plv::components::CIniFile& ini) {
    std::vector<wxString> out;
    for (int32_t i = 0; i < ini.getCommentCount(); ++i) out.push_back(wxT(";") + ini.getComment(i));
    for (int32_t i = 0; i < ini.getEntryCount(); ++i)
        out.push_back(ini.getEntry(i)->getKey() + wxT("\n") + ini.getEntry(i)->getValue());
    for (int32_t g = 0; g < ini.getGroupCount(); ++g) {
        auto group = ini.getGroup(g);
        out.push_back(wxT("[") + group->getName());
        for (int32_t i = 0; i < group->getEntryCount(); ++i) {
            auto entry = group->getEntry(i);
            out.push_back(entry->getKey() + wxT("\n") + entry->getValue());
            // Every entry read is found again under its key (the first of them).
            if (!group->findEntry(entry->getKey())) __builtin_trap();
        }
    }
    return out;
}

}  // namespace

PLV_FUZZ_TARGET(IniFile) {
    using plv::components::CTextFile;
    if (size == 0 || size > (1 << 20)) return;
    int32_t encoding = data[0] % 2 ? CTextFile::encodingUTF16LittleEndian : CTextFile::encodingAuto;
    auto ini = vexa::makeObject<plv::components::CIniFile>();
    auto in = vexa::createMemoryIOStream(vexa::createMemoryBlock(int32_t(size - 1), data + 1).get());
    if (!ini->load(in.get(), encoding)) {
        if (ini->getGroupCount() != 0 || ini->getEntryCount() != 0) __builtin_trap();
        return;
    }
    auto out = vexa::createMemoryIOStream();
    ini->save(*out, CTextFile::encodingUTF16LittleEndian);
    out->seek(0);
    auto back = vexa::makeObject<plv::components::CIniFile>();
    if (!back->load(out.get(), CTextFile::encodingAuto) || describe(*back) != describe(*ini)) __builtin_trap();
}
