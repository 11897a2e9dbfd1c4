// The framework's share of opening, searching and saving a language file of
// 100,000 entries.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/core/String.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/TextFile.h"
#include "framework/services/XmlDocument.h"
#include "framework/services/XmlNode.h"

using namespace vexa;

namespace {

constexpr int entryCount = 100000;

// Rewinds first, since after writing, the position is at the stream's end.
std::string bytesOf(CMemoryIOStream* stream) {
    stream->seek(0);
    std::string bytes(size_t(stream->size()), '\0');
    stream->readExact(bytes.data(), int32_t(bytes.size()));
    return bytes;
}

P<CMemoryIOStream> streamOver(const std::string& bytes) {
    // Wraps a copy of the bytes in a memory block, so the loader reads from memory and not from
    // disk.
    return makeObject<CMemoryIOStream>(createMemoryBlock(int32_t(bytes.size()), bytes.data()).get(), nullptr);
}

void searchIgnoringCase(benchmark::State& state) {
    std::vector<String> entries;
    entries.reserve(entryCount);
    // Names with 1 to 7 x's vary the entry lengths. No entry contains "gespeichert", so every
    // search scans the whole entry, and found stays 0.
    for (int i = 0; i < entryCount; ++i)
        entries.push_back(String::fromU16(u"Die Datei \u00bb" + std::u16string(i % 7 + 1, u'x') +
                                          u"\u00ab konnte nicht ge\u00f6ffnet werden (" +
                                          String::fromUTF8(std::to_string(i)).toU16() + u")."));
    for (auto _ : state) {
        int found = 0;
        for (const String& entry : entries) found += entry->findIgnoreCase(u"GESPEICHERT").isEnd() ? 0 : 1;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(searchIgnoringCase)->Unit(benchmark::kMillisecond);

void textFileReadAndWrite(benchmark::State& state) {
    // The content starts with a UTF-8 byte order mark, and its lines end in CRLF with an é in
    // UTF-8.
    std::string content = "\xEF\xBB\xBF";
    for (int i = 0; i < entryCount; ++i)
        content += "plv.key." + std::to_string(i) + "=Text \xC3\xA9 number " + std::to_string(i) + "\r\n";
    // Each pass reads all lines from a fresh stream and writes them to a new memory stream, so
    // reading and writing are timed together.
    for (auto _ : state) {
        P<CTextFileReader> reader = makeObject<CTextFileReader>(streamOver(content).get(), textEncodingCodePage);
        String all = reader->readToEnd();
        P<CMemoryIOStream> out = createMemoryIOStream();
        makeObject<CTextFileWriter>(out.get(), false)->writeLines(all);
        benchmark::DoNotOptimize(out->size());
    }
}
BENCHMARK(textFileReadAndWrite)->Unit(benchmark::kMillisecond);

void xmlDocumentSaveAndLoad(benchmark::State& state) {
    P<CXmlDocument> document = makeObject<CXmlDocument>(String("utf-8"), String("1.0"));
    P<CXmlNode> root = createXmlNode(nullptr, xmlNodeElement, String("project"));
    // The document is built once, outside the loop, so only saving and loading are timed.
    for (int i = 0; i < entryCount; ++i) {
        P<CXmlNode> entry = root->addChild(xmlNodeElement, String("translation"));
        entry->setProperty(String("id"), String::fromUTF8("plv.key." + std::to_string(i)));
        // The "&" must be escaped on save and unescaped on load, so each entry exercises both.
        entry->setChildText(String::fromUTF8("Text \xC3\xA9 & number " + std::to_string(i)));
    }
    document->setRootNode(root.get());
    for (auto _ : state) {
        P<CMemoryIOStream> out = createMemoryIOStream();
        document->save(out.get());
        P<CXmlDocument> back = makeObject<CXmlDocument>(String("keep"), String("1.0"));
        // The saved bytes are copied into a new stream before they are parsed.
        back->load(streamOver(bytesOf(out.get())).get());
        benchmark::DoNotOptimize(back->getRootNode().get());
    }
}
BENCHMARK(xmlDocumentSaveAndLoad)->Unit(benchmark::kMillisecond);

}  // namespace
