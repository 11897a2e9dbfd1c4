// Opening and saving a language file of 100,000 entries in the chunked binary
// format, as the editor does it: the project factory opens the file, the
// project saves it. Measured in the same run against gettext's msgunfmt on a
// catalogue of the same entries and against cp of the same bytes, with the
// memory the open project takes at its peak.
//
// The entries come from the German message catalogues installed under
// /usr/share/locale/de/LC_MESSAGES (original and translation of every
// message); where none are installed, synthetic texts of the lengths such
// catalogues have stand in.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/core/ProjectFactory.h"
#include "formats/orvlang/OrvLangFactory.h"
#include "formats/orvlang/OrvLangFileFormat.h"
#include "formats/orvlang/OrvLangFormat.h"
#include "formats/resource/ResourceFactory.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/tests/TempFolder.h"

using namespace vexa;
using namespace parlavo;

namespace {

constexpr int entryCount = 100000;

struct Entry {
    std::string id;
    std::string original;     // UTF-8
    std::string translation;  // UTF-8
};

// The generator: 100,000 entries from the installed catalogues.
namespace generator {

uint32_t word(const std::string& data, size_t at, bool swapped) {
    if (at + 4 > data.size()) return 0;
    uint32_t value;
    std::memcpy(&value, data.data() + at, 4);
    return swapped ? __builtin_bswap32(value) : value;
}

// The first of the texts a plural message holds, without its context.
std::string text(const std::string& data, size_t tableEntry, bool swapped) {
    uint32_t length = word(data, tableEntry, swapped);
    uint32_t offset = word(data, tableEntry + 4, swapped);
    if (size_t(offset) + length > data.size()) return {};
    std::string all = data.substr(offset, length);
    all = all.substr(0, all.find('\0'));
    size_t context = all.find('\x04');
    return context == std::string::npos ? all : all.substr(context + 1);
}

std::vector<Entry> fromCatalogues() {
    std::vector<Entry> entries;
    const std::filesystem::path folder = "/usr/share/locale/de/LC_MESSAGES";
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& file : std::filesystem::directory_iterator(folder, error))
        if (file.path().extension() == ".mo") files.push_back(file.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bool swapped = word(data, 0, false) == 0xde120495u;
        if (!swapped && word(data, 0, false) != 0x950412deu) continue;
        uint32_t count = word(data, 8, swapped);
        uint32_t originals = word(data, 12, swapped);
        uint32_t translations = word(data, 16, swapped);
        std::string domain = file.stem().string();
        // Catalogues in other character sets would need converting first.
        bool utf8 = false;
        for (uint32_t i = 0; i < count && !utf8; ++i)
            if (text(data, originals + 8 * size_t(i), swapped).empty())
                utf8 = text(data, translations + 8 * size_t(i), swapped).find("charset=UTF-8") != std::string::npos;
        if (!utf8) continue;
        for (uint32_t i = 0; i < count; ++i) {
            std::string original = text(data, originals + 8 * size_t(i), swapped);
            std::string translation = text(data, translations + 8 * size_t(i), swapped);
            // The catalogue's header has no original; it is no entry.
            if (original.empty()) continue;
            entries.push_back({domain + "." + std::to_string(i), original, translation});
        }
    }
    return entries;
}

// Texts of the lengths German catalogues have, made of letters.
std::vector<Entry> synthetic() {
    std::vector<Entry> entries;
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < entryCount; ++i) {
        size_t length = 8 + next() % 60;
        std::string original, translation;
        for (size_t k = 0; k < length; ++k) original += char('a' + next() % 26);
        for (size_t k = 0; k < length * 6 / 5; ++k) translation += char('a' + next() % 26);
        entries.push_back({"msg." + std::to_string(i), original, translation});
    }
    return entries;
}

// 100,000 entries; catalogues with fewer messages are taken again under
// ids of their own.
std::vector<Entry> entries() {
    std::vector<Entry> found = fromCatalogues();
    if (found.empty()) return synthetic();
    std::vector<Entry> all;
    all.reserve(entryCount);
    for (int round = 0; int(all.size()) < entryCount; ++round)
        for (const Entry& entry : found) {
            if (int(all.size()) == entryCount) break;
            all.push_back({round ? entry.id + "." + std::to_string(round) : entry.id, entry.original,
                           entry.translation});
        }
    return all;
}

// The same entries as a language file of the editor.
void writeOrvLang(const std::vector<Entry>& all, IURI* location) {
    P<format::IFormat> document = format::orvlang::newOrvLangFormat();
    P<resource::CResourceCollection> resources = document->getResources();
    resources->setTargetLocale(resource::CLocale::fromString(String("de-DE")).get());
    auto english = makeObject<resource::CResourceMap>(resources->getSourceLocale().get());
    auto german = makeObject<resource::CResourceMap>(resources->getTargetLocale().get());
    resources->addMap(english.get());
    resources->addMap(german.get());
    P<resource::CResourceFactory>& factory = get<resource::CResourceFactory>();
    for (const Entry& entry : all) {
        String id = String::fromUTF8(entry.id);
        english->add(factory->createStringResource(id, String::fromUTF8(entry.original), String()).get());
        german->add(factory->createStringResource(id, String::fromUTF8(entry.translation), String()).get());
    }
    document->save(location);
}

// The same entries as a gettext catalogue: the id as context, so that every
// message is one of its own, sorted as the format wants.
void writeCatalogue(const std::vector<Entry>& all, const std::string& path) {
    std::vector<std::pair<std::string, std::string>> messages;
    messages.reserve(all.size() + 1);
    messages.emplace_back("", "Content-Type: text/plain; charset=UTF-8\n");
    for (const Entry& entry : all) messages.emplace_back(entry.id + '\x04' + entry.original, entry.translation);
    std::sort(messages.begin(), messages.end());
    auto n = uint32_t(messages.size());
    std::string header(28, '\0'), originals, translations, texts;
    auto put = [](std::string& out, uint32_t value) { out.append(reinterpret_cast<const char*>(&value), 4); };
    uint32_t textsStart = 28 + 16 * n;
    for (const auto& [original, translation] : messages) {
        put(originals, uint32_t(original.size()));
        put(originals, textsStart + uint32_t(texts.size()));
        texts += original + '\0';
    }
    for (const auto& [original, translation] : messages) {
        put(translations, uint32_t(translation.size()));
        put(translations, textsStart + uint32_t(texts.size()));
        texts += translation + '\0';
    }
    const uint32_t fields[7] = {0x950412deu, 0, n, 28, 28 + 8 * n, 0, 28 + 16 * n};
    std::memcpy(header.data(), fields, sizeof fields);
    std::ofstream(path, std::ios::binary) << header << originals << translations << texts;
}

// The bytes the texts take as UTF-16: ids, originals and translations.
size_t textBytes(const std::vector<Entry>& all) {
    size_t units = 0;
    for (const Entry& entry : all)
        units += String::fromUTF8(entry.id).toU16().size() + String::fromUTF8(entry.original).toU16().size() +
                 String::fromUTF8(entry.translation).toU16().size();
    return units * 2;
}

}  // namespace generator

// The files, made once for every benchmark of the run.
struct Files {
    vexa::test::CTempFolder folder{"orvlang-bench"};
    P<IURI> orvLang;
    P<IURI> saved;
    std::string catalogue;
    size_t texts = 0;

    Files() {
        std::vector<Entry> all = generator::entries();
        texts = generator::textBytes(all);
        orvLang = folder.uriOf("de-DE.orvlang");
        saved = folder.uriOf("saved-de-DE.orvlang");
        generator::writeOrvLang(all, orvLang.get());
        catalogue = folder.at("de.mo").string();
        generator::writeCatalogue(all, catalogue);
        plv::formats::orvlang::registerOrvLangFileFormat();
    }
};

Files& files() {
    static Files made;
    return made;
}

// Wall time of one run of the command, which must succeed.
double run(const std::vector<std::string>& command) {
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        std::vector<char*> arguments;
        for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
        arguments.push_back(nullptr);
        execvp(arguments[0], arguments.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long statusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
    return 0;
}

void openAndSave(Files& made) {
    P<plv::core::IProject> project = get<plv::core::CProjectFactory>()->openProject(made.orvLang);
    project->saveToFile(made.saved);
}

// Open and save through the project, as the editor does; the peak memory of
// one round above what the process held before it.
void orvLangOpenAndSave(benchmark::State& state) {
    Files& made = files();
    malloc_trim(0);
    // Resets the peak to what is held now.
    std::ofstream("/proc/self/clear_refs") << "5";
    long before = statusKiB("VmRSS:");
    openAndSave(made);
    long peak = statusKiB("VmHWM:") - before;
    for (auto _ : state) openAndSave(made);
    state.counters["peakMiB"] = double(peak) / 1024;
    state.counters["textsUTF16MiB"] = double(made.texts) / (1024 * 1024);
    state.counters["peakPerTexts"] = double(peak) * 1024 / double(made.texts);
    state.counters["fileMiB"] = double(std::filesystem::file_size(made.folder.at("de-DE.orvlang"))) / (1024 * 1024);
}
BENCHMARK(orvLangOpenAndSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void msgunfmtSameEntries(benchmark::State& state) {
    Files& made = files();
    std::string output = made.folder.at("de.po").string();
    for (auto _ : state) {
        double seconds = run({"msgunfmt", made.catalogue, "-o", output});
        if (seconds < 0) {
            state.SkipWithError("msgunfmt failed or is not installed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(msgunfmtSameEntries)->Unit(benchmark::kMillisecond)->UseManualTime();

void cpSameBytes(benchmark::State& state) {
    Files& made = files();
    std::string source = made.folder.at("de-DE.orvlang").string();
    std::string copy = made.folder.at("copy.orvlang").string();
    for (auto _ : state) {
        double seconds = run({"cp", source, copy});
        if (seconds < 0) {
            state.SkipWithError("cp failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(cpSameBytes)->Unit(benchmark::kMillisecond)->UseManualTime();

// Reading and writing the document alone, in memory.
void orvLangDocumentReadAndWrite(benchmark::State& state) {
    Files& made = files();
    P<format::IFormat> document = format::orvlang::newOrvLangFactory()->openFormat(made.orvLang.get());
    P<CMemoryIOStream> bytes = createMemoryIOStream();
    document->writeToStream(bytes.get());
    P<IMemoryBlock> block = bytes->getMemoryBlock();
    for (auto _ : state) {
        P<format::IFormat> read = format::orvlang::newOrvLangFormat();
        read->readFromStream(createMemoryIOStream(block.get()).get());
        P<CMemoryIOStream> out = createMemoryIOStream();
        read->writeToStream(out.get());
        benchmark::DoNotOptimize(out->size());
    }
}
BENCHMARK(orvLangDocumentReadAndWrite)->Unit(benchmark::kMillisecond);

// A new language following the source language, as when a translator
// starts a language of their own.
void resourceMapAssign(benchmark::State& state) {
    Files& made = files();
    P<format::IFormat> document = format::orvlang::newOrvLangFactory()->openFormat(made.orvLang.get());
    P<resource::CResourceMap> source = document->getResources()->getSourceMap();
    for (auto _ : state) {
        auto french = makeObject<resource::CResourceMap>(resource::CLocale::fromString(String("fr-FR")).get());
        french->assign(source.get());
        benchmark::DoNotOptimize(french.get());
    }
}
BENCHMARK(resourceMapAssign)->Unit(benchmark::kMillisecond);

}  // namespace
