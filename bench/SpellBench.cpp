// Verifying a language file of 100,000 real German entries (spelling and
// placeholders), against the hunspell command checking the same texts.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <wx/filename.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/MessageCatalogues.h"
#include "core/SpellCheckManager.h"
#include "core/TranslationInfoMisspelling.h"
#include "core/VerifierPlaceholders.h"
#include "core/VerifierSpellcheck.h"
#include "core/tests/FakeTranslation.h"
#include "formats/text/PlaceholderCollectorCPP.h"
#include "framework/core/Create.h"
#include "framework/core/GlobalObjFactory.h"

using namespace plv;
using vexa::P;

namespace {

namespace fs = std::filesystem;

// Texts are reused in turn up to this count, so the text file and the verified set both hold
// exactly this many entries.
constexpr int entryCount = 100000;

// Built once on first use and shared by every entry and the manager's dictionary check.
const orv_lang::CLanguageID& german() {
    static const orv_lang::CLanguageID language(vexa::String("de-DE"), orv_lang::ByLanguageTag);
    return language;
}

// An entry as a printf-style format keeps it: placeholders collected from the
// default text, notes removed by kind as the verifiers ask.
class CBenchEntry : public test::CFakeTranslation {
public:
    // The collector is not owned; the benchmark's reference keeps it alive as long as the entries.
    explicit CBenchEntry(core::IPlaceholderCollector* collector) : collector(collector) {}
    orv_lang::CLanguageID getSourceLanguage() override { return orv_lang::kLanguageEnUS(); }
    orv_lang::CLanguageID getTargetLanguage() override { return german(); }
    // Placeholders are collected again from defaultText on every call; nothing is cached.
    core::PlaceholderList getPlaceholders() override { return collector->collect(vexa::String::fromU16(defaultText)); }
    // A null kind or origin matches everything, so passing both null clears all notes.
    void removeInfos(const P<vexa::IGUID>& kind, const P<vexa::IGUID>& origin) override {
        // Walks backwards so erasing index i shifts only notes already visited: with three notes
        // it checks 2, 1, 0, and on an empty list the body never runs.
        for (size_t i = infos.size(); i-- > 0;) {
            if (kind && !infos[i]->getKindGUID()->equals(kind.get())) continue;
            if (origin && !infos[i]->getOriginGUID()->equals(origin.get())) continue;
            infos.erase(infos.begin() + ptrdiff_t(i));
        }
    }

private:
    core::IPlaceholderCollector* collector;
};

// Wall time of one run of the hunspell command listing the misspelt words of
// the file; the number of words it lists goes to `count`.
double hunspellMilliseconds(const std::string& dictionary, const std::string& file, long& count) {
    // Returns -1 if the pipe cannot be made or hunspell does not exit normally with status 0,
    // which includes a failed exec.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    // The clock starts before fork, so process start-up and exec count, as they do for anyone
    // running the command.
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // Standard output goes into the pipe and both original ends close, so the parent's read
        // ends only when hunspell exits.
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        close(pipeFds[1]);
        setenv("LC_ALL", "C.UTF-8", 1);
        execlp("hunspell", "hunspell", "-i", "UTF-8", "-d", dictionary.c_str(), "-l", file.c_str(),
               static_cast<char*>(nullptr));
        // Reached only if exec fails; _exit skips exit handlers and stdio buffers copied from the
        // parent, and 127 makes the parent report failure.
        _exit(127);
    }
    // The parent must drop its own write end, or read would never see end of file and the loop
    // would block.
    close(pipeFds[1]);
    count = 0;
    char buffer[65536];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        count += long(std::count(buffer, buffer + n, '\n'));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void verifyGermanEntriesAgainstHunspell(benchmark::State& state) {
    const std::vector<bench::CatalogueText> texts = bench::germanCatalogueTexts();
    // The dictionary folder is only prepared when catalogue texts exist; an empty path from either
    // step skips the benchmark.
    const fs::path folder = texts.empty() ? fs::path() : bench::germanDictionaryFolder("spellbench");
    if (folder.empty()) {
        state.SkipWithError("needs German message catalogues and the de_DE hunspell dictionary");
        return;
    }

    const fs::path textFile = folder / "texts.txt";
    // Held in an optional so each run can replace it with a fresh scope.
    std::optional<vexa::CPrivateObjFactoryScope> scope;
    scope.emplace();
    // Made once and shared by all entries and the placeholder verifier of every run.
    P<core::IPlaceholderCollector> collector = vexa::makeObject<placeholders::CPlaceholderCollectorCPP>();
    std::vector<P<CBenchEntry>> entries;
    entries.reserve(entryCount);
    {
        // The stream closes at the end of this block, so the whole file is written before hunspell
        // reads it.
        std::ofstream out(textFile, std::ios::binary);
        for (int i = 0; i < entryCount; ++i) {
            // With 30,000 texts, entry 30,000 reuses the first text.
            const bench::CatalogueText& text = texts[size_t(i) % texts.size()];
            P<CBenchEntry> entry = vexa::makeObject<CBenchEntry>(collector.get());
            entry->defaultText = text.original;
            entry->translation = text.translation;
            entries.push_back(entry);
            out << vexa::String::fromU16(text.translation).toUTF8() << '\n';
        }
    }

    double verifyMs = 0;
    size_t misspelt = 0, missingPlaceholders = 0;
    for (auto _ : state) {
        // Every run starts without any answer cached, as a verification right
        // after the program started would.
        state.PauseTiming();
        // Replacing the scope before getting the manager gives a new manager with nothing cached.
        scope.reset();
        scope.emplace();
        P<core::CSpellCheckManager>& manager = vexa::get<core::CSpellCheckManager>();
        manager->loadDictionaries(wxFileName::DirName(wxString::FromUTF8((folder / "dictionary").native())));
        // Called while timing is paused, so its cost stays outside the measured part.
        manager->hasSpellCheckers(german());
        P<verifier::CVerifierSpellcheck> spelling = vexa::makeObject<verifier::CVerifierSpellcheck>();
        P<verifier::CVerifierPlaceholders> placeholders =
            vexa::makeObject<verifier::CVerifierPlaceholders>(collector, nullptr);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        for (const P<CBenchEntry>& entry : entries) {
            spelling->verify(entry.get());
            placeholders->verify(entry.get());
        }
        verifyMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        // Counts are taken afresh each run, so the reported numbers come from the last run.
        misspelt = missingPlaceholders = 0;
        for (const P<CBenchEntry>& entry : entries)
            for (const P<core::ITranslationInfo>& info : entry->infos)
                (verifier::CTranslationInfoMisspelling::kind.isGUIDOf(info->getKindGUID().get()) ? misspelt
                                                                                                 : missingPlaceholders)++;
        state.ResumeTiming();
    }
    // An average per run: runs of 900, 960 and 930 ms give 930.
    verifyMs /= double(state.iterations());

    // The fastest of a few runs of the command, against the average of the
    // verification runs.
    long hunspellCount = -1;
    // Starts above any real time so the first successful run sets the minimum.
    double hunspellMs = 1e300;
    for (int run = 0; run < 3; ++run) {
        const double ms = hunspellMilliseconds((folder / "dictionary" / "de_DE").string(), textFile.string(),
                                               hunspellCount);
        // On failure the remaining runs are skipped and the benchmark is marked as errored.
        if (ms < 0) {
            state.SkipWithError("the hunspell command is missing or failed");
            break;
        }
        hunspellMs = std::min(hunspellMs, ms);
    }
    entries.clear();
    scope.reset();
    fs::remove_all(folder);

    state.counters["verify_ms"] = verifyMs;
    state.counters["hunspell_ms"] = hunspellMs;
    // Above 1 the verification is slower: 930 ms against 310 ms gives 3.
    state.counters["ratio"] = verifyMs / hunspellMs;
    state.counters["misspelt"] = double(misspelt);
    state.counters["hunspell_misspelt"] = double(hunspellCount);
    state.counters["missing_placeholders"] = double(missingPlaceholders);
}

}  // namespace

// Exactly three runs, reported in milliseconds.
BENCHMARK(verifyGermanEntriesAgainstHunspell)->Unit(benchmark::kMillisecond)->Iterations(3);
