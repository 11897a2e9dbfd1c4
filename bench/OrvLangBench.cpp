// Opening and saving a language file of 100,000 entries in the chunked binary
// format: reading it into resource maps and writing them back.
#include <benchmark/benchmark.h>

#include <string>

#include "formats/orvlang/OrvLangFormat.h"
#include "formats/resource/ResourceFactory.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/tests/TempFolder.h"

using namespace vexa;
using namespace parlavo;

namespace {

constexpr int entryCount = 100000;

P<format::IFormat> largeDocument() {
    P<format::IFormat> document = format::orvlang::newOrvLangFormat();
    P<resource::CResourceCollection> resources = document->getResources();
    resources->setTargetLocale(resource::CLocale::fromString(String("de-DE")).get());
    auto english = makeObject<resource::CResourceMap>(resources->getSourceLocale().get());
    auto german = makeObject<resource::CResourceMap>(resources->getTargetLocale().get());
    resources->addMap(english.get());
    resources->addMap(german.get());
    P<resource::CResourceFactory>& factory = get<resource::CResourceFactory>();
    for (int i = 0; i < entryCount; ++i) {
        String id = String::fromUTF8("plv.CParlavoFrame.menu.item." + std::to_string(i));
        english->add(factory
                         ->createStringResource(id, String::fromUTF8("Open the file number " + std::to_string(i)),
                                                String("menu"))
                         .get());
        german->add(factory
                        ->createStringResource(id,
                                               String::fromUTF8("\xC3\x96"
                                                                "ffnet die Datei Nummer " +
                                                                std::to_string(i)),
                                               String("menu"))
                        .get());
    }
    return document;
}

P<CMemoryIOStream> written(format::IFormat* document) {
    P<CMemoryIOStream> stream = createMemoryIOStream();
    document->writeToStream(stream.get());
    return stream;
}

void orvLangRead(benchmark::State& state) {
    P<IMemoryBlock> bytes = written(largeDocument().get())->getMemoryBlock();
    for (auto _ : state) {
        P<format::IFormat> document = format::orvlang::newOrvLangFormat();
        document->readFromStream(createMemoryIOStream(bytes.get()).get());
        benchmark::DoNotOptimize(document.get());
    }
}
BENCHMARK(orvLangRead)->Unit(benchmark::kMillisecond);

void orvLangWrite(benchmark::State& state) {
    P<format::IFormat> document = largeDocument();
    for (auto _ : state) benchmark::DoNotOptimize(written(document.get())->size());
}
BENCHMARK(orvLangWrite)->Unit(benchmark::kMillisecond);

// Through the disk and the safe save, as the editor opens and saves.
void orvLangSaveAndLoad(benchmark::State& state) {
    test::CTempFolder folder("orvlang-bench");
    P<IURI> location = folder.uriOf("de-DE.orvlang");
    P<format::IFormat> document = largeDocument();
    for (auto _ : state) {
        document->save(location.get());
        P<format::IFormat> loaded = format::orvlang::newOrvLangFormat();
        loaded->load(location.get());
        benchmark::DoNotOptimize(loaded.get());
    }
}
BENCHMARK(orvLangSaveAndLoad)->Unit(benchmark::kMillisecond);

// A new language following the source language, as when a translator
// starts a language of their own.
void resourceMapAssign(benchmark::State& state) {
    P<format::IFormat> document = largeDocument();
    P<resource::CResourceMap> source = document->getResources()->getSourceMap();
    for (auto _ : state) {
        auto french = makeObject<resource::CResourceMap>(resource::CLocale::fromString(String("fr-FR")).get());
        french->assign(source.get());
        benchmark::DoNotOptimize(french.get());
    }
}
BENCHMARK(resourceMapAssign)->Unit(benchmark::kMillisecond);

}  // namespace
