// Arbitrary bytes as JSON text, read as UTF-8, as a file's bytes decoded while
// they are parsed, and as UTF-16 units; whatever parses is printed both ways
// and must parse again. Damaged text may raise the framework's errors; nothing
// else may happen.
#include <string>

#include "framework/core/Exception.h"
#include "framework/services/JsonParser.h"
#include "framework/services/JsonPrinter.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/TextFile.h"
#include "testsupport/FuzzTarget.h"

namespace {

using namespace vexa;

// One round may still change the text (a double -0 prints as "-0" and reads
// back as the integer 0); from the second round on it must stay the same.
void printAndParseAgain(IVariant* value) {
    if (!value) return;
    for (bool pretty : {false, true}) {
        try {
            String text = makeObject<CJsonPrinter>(pretty)->print(value);
            P<IVariant> once = makeObject<CJsonParser>()->parseText(text);
            String second = makeObject<CJsonPrinter>(pretty)->print(once.get());
            P<IVariant> twice = makeObject<CJsonParser>()->parseText(second);
            if (makeObject<CJsonPrinter>(pretty)->print(twice.get()) != second) __builtin_trap();
        } catch (const CException&) {
            // The program's own output must always read back.
            __builtin_trap();
        }
    }
}

}  // namespace

PLV_FUZZ_TARGET(JsonText) {
    try {
        P<IVariant> value = makeObject<CJsonParser>()->parseText(String::fromUTF8Text(data, int32_t(size)));
        printAndParseAgain(value.get());
    } catch (const CException&) {
    }
    try {
        P<CMemoryIOStream> in = createMemoryIOStream(createMemoryBlock(int32_t(size), data).get());
        P<IVariant> value = makeObject<CJsonParser>()->parseBytes(in.get(), textEncodingUTF8OrCodePage);
        printAndParseAgain(value.get());
    } catch (const CException&) {
    }
    try {
        P<CMemoryIOStream> in = createMemoryIOStream(createMemoryBlock(int32_t(size), data).get());
        P<IVariant> value = makeObject<CJsonParser>()->parse(in.get());
        printAndParseAgain(value.get());
    } catch (const CException&) {
    }
}
