// The text file model over any bytes: the first byte picks the encoding code,
// the rest is the file. Whatever loads must save and read back the same.
#include <string>
#include <vector>

#include "formats/text/TextFile.h"
#include "framework/core/Create.h"
#include "framework/services/MemoryStream.h"
#include "testsupport/FuzzTarget.h"

namespace {

std::vector<wxString> linesOf(plv::components::CTextFile& file) {
    std::vector<wxString> out;
    for (int32_t i = 0; i < file.getLineCount(); ++i) out.push_back(file.getLine(i));
    return out;
}

vexa::P<vexa::CMemoryIOStream> streamOver(const uint8_t* data, size_t size) {
    return vexa::createMemoryIOStream(vexa::createMemoryBlock(int32_t(size), data).get());
}

}  // namespace

PLV_FUZZ_TARGET(TextFileModel) {
    using plv::components::CTextFile;
    if (size == 0 || size > (1 << 20)) return;
    int32_t encoding = data[0] % 6;  // 5 is no encoding at all
    auto file = vexa::makeObject<CTextFile>();
    if (!file->load(streamOver(data + 1, size - 1).get(), encoding)) {
        if (file->getLineCount() != 0) __builtin_trap();
        return;
    }
    file->sortLines();
    auto out = vexa::createMemoryIOStream();
    file->save(*out, CTextFile::encodingUTF16LittleEndian);
    out->seek(0);
    auto back = vexa::makeObject<CTextFile>();
    if (!back->load(out.get(), CTextFile::encodingAuto) || linesOf(*back) != linesOf(*file)) __builtin_trap();
}
