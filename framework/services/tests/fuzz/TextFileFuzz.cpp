// Arbitrary bytes as a text file in every encoding a caller may name: the
// mark is detected, the text decoded, split into lines and written back.
// Damaged text may raise the framework's errors; nothing else may happen.
#include <string>

#include "framework/core/Exception.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/TextFile.h"
#include "testsupport/FuzzTarget.h"

PLV_FUZZ_TARGET(TextFile) {
    using namespace vexa;
    for (int32_t encoding : {textEncodingCodePage, textEncodingLatin1, textEncodingUTF8, textEncodingUTF16,
                             textEncodingUTF32, textEncodingUTF8OrCodePage}) {
        try {
            P<CMemoryIOStream> in = createMemoryIOStream(createMemoryBlock(int32_t(size), data).get());
            P<CTextFileReader> reader = makeObject<CTextFileReader>(in.get(), encoding);
            int32_t count = reader->getLineCount();
            int32_t read = 0;
            while (reader->hasMoreLines()) {
                reader->readLine();
                ++read;
            }
            if (read != count) __builtin_trap();
            reader->rewind();
            String rest = reader->readToEnd();
            P<CMemoryIOStream> out = createMemoryIOStream();
            P<CTextFileWriter> writer = makeObject<CTextFileWriter>(out.get(), false);
            writer->setBOMType(bomUTF16LittleEndian);
            writer->writeLines(rest);
            writer->write(reader->getText());
        } catch (const CException&) {
        }
    }
}
