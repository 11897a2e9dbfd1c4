// The translator's checks over a whole file: verifying every entry through
// the verification runner against verifying them one by one, filling
// duplicates, and matching two files for comparison, at 10,000 and 100,000
// entries.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <wx/filename.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/ToolTranslateDuplicates.h"
#include "bench/MessageCatalogues.h"
#include "core/SpellCheckManager.h"
#include "formats/core/tests/TestProject.h"
#include "framework/core/Create.h"
#include "framework/core/GlobalObjFactory.h"
#include "ui/components/TranslationComparisonList.h"
#include "ui/components/VerifyTranslations.h"

namespace plv {
namespace {

namespace fs = std::filesystem;
using vexa::P;

// A new id on each call, used for the project's target language and the manager's dictionary
// check.
orv_lang::CLanguageID german() {
    return orv_lang::CLanguageID(vexa::String("de-DE"), orv_lang::ByLanguageTag);
}

// Joins prefix and number as UTF-16: numbered("id", 7) is u"id7".
std::u16string numbered(const char* prefix, int i) {
    return vexa::String::fromUTF8(std::string(prefix) + std::to_string(i)).toU16();
}

// Entries of the machine's German catalogues, repeated up to the count.
P<core::test::CTestProject> germanProject(const std::vector<bench::CatalogueText>& texts, int count) {
    auto project = vexa::makeObject<core::test::CTestProject>();
    project->setTargetLanguage(german());
    project->entries.reserve(size_t(count));
    // Ids stay unique while texts repeat: with 1,000 texts, entries 0 and 1,000 share a text but
    // are id0 and id1000.
    for (int i = 0; i < count; ++i) {
        const bench::CatalogueText& text = texts[size_t(i) % texts.size()];
        auto entry = vexa::makeObject<core::test::CTestTranslation>(project.get());
        entry->setId(numbered("id", i));
        entry->setDefaultText(text.original);
        entry->setTranslation(text.translation);
        project->entries.push_back(entry);
    }
    return project;
}

// Compares verifying through CVerifyTranslations with calling verify on each entry, reporting
// per-run averages, their ratio and the runner's mistake count.
void verifyWithTheRunner(benchmark::State& state) {
    const std::vector<bench::CatalogueText> texts = bench::germanCatalogueTexts();
    const fs::path folder = texts.empty() ? fs::path() : bench::germanDictionaryFolder("verifybench");
    if (folder.empty()) {
        state.SkipWithError("needs German message catalogues and the de_DE hunspell dictionary");
        return;
    }

    const int count = int(state.range(0));
    double runnerMs = 0, directMs = 0;
    int mistakes = 0;
    std::optional<vexa::CPrivateObjFactoryScope> scope;
    for (auto _ : state) {
        // Each run starts without cached answers, as right after start-up;
        // the runner and the plain loop each get a fresh manager.
        for (const bool viaRunner : {false, true}) {
            // Scope, dictionaries and project are set up with timing paused; only the work until
            // the next pause is measured.
            state.PauseTiming();
            scope.reset();
            scope.emplace();
            vexa::get<core::CSpellCheckManager>()->loadDictionaries(
                wxFileName::DirName(wxString::FromUTF8((folder / "dictionary").native())));
            vexa::get<core::CSpellCheckManager>()->hasSpellCheckers(german());
            // Each pass builds its own project, so notes left by one pass do not carry into the
            // other.
            P<core::test::CTestProject> project = germanProject(texts, count);
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            if (viaRunner) {
                auto runner = vexa::makeObject<components::CVerifyTranslations>(project.get(), nullptr);
                runner->execute();
                // Kept from the last runner pass only.
                mistakes = runner->getMistakeCount();
            } else {
                for (const P<core::ITranslation>& entry : project->entries) entry->verify();
            }
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            (viaRunner ? runnerMs : directMs) += ms;
            state.PauseTiming();
            // Releasing the project stays outside the timed part.
            project = nullptr;
            state.ResumeTiming();
        }
    }
    scope.reset();
    fs::remove_all(folder);
    state.counters["runner_ms"] = runnerMs / double(state.iterations());
    state.counters["direct_ms"] = directMs / double(state.iterations());
    // Both sums cover the same number of runs, so this equals the ratio of the averages.
    state.counters["ratio"] = runnerMs / directMs;
    state.counters["mistakes"] = mistakes;
}

// Half the entries share their default text with another one.
P<core::test::CTestProject> duplicatesProject(int count) {
    auto project = vexa::makeObject<core::test::CTestProject>();
    for (int i = 0; i < count; ++i) {
        // Entries i and i + count / 2 share a text: with count 10, groups run 0 to 4 and entry 7
        // shares entry 2's text.
        const int group = i % (count / 2);
        auto entry = vexa::makeObject<core::test::CTestTranslation>(project.get());
        entry->setId(numbered("id", i));
        entry->setDefaultText(numbered("Text number ", group));
        // Only even entries of the first half are translated: for count 10 these are 0, 2 and 4,
        // leaving their partners 5, 7 and 9 and both entries of groups 1 and 3 untranslated.
        if (i < count / 2 && i % 2 == 0) entry->setTranslation(numbered("Text Nummer ", group));
        project->entries.push_back(entry);
    }
    return project;
}

// Measures only creating the tool and running executeAll; building and releasing the project
// happen with timing paused.
void fillDuplicates(benchmark::State& state) {
    vexa::CPrivateObjFactoryScope scope;
    size_t filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        P<core::test::CTestProject> project = duplicatesProject(int(state.range(0)));
        state.ResumeTiming();
        auto tool = vexa::makeObject<CToolTranslateDuplicates>(project.get());
        tool->executeAll();
        // The number of translations the tool changed, from the last run.
        filled = tool->getModifiedTranslations().size();
        state.PauseTiming();
        tool = nullptr;
        project = nullptr;
        state.ResumeTiming();
    }
    state.counters["filled"] = double(filled);
    // Records the entry count for the O(n) fit requested at registration.
    state.SetComplexityN(state.range(0));
}

void compareTwoFiles(benchmark::State& state) {
    vexa::CPrivateObjFactoryScope scope;
    const int count = int(state.range(0));
    // Passed on as the third argument of matchTranslations; the registrations use 0 and 1.
    const int matching = int(state.range(1));
    std::vector<P<core::ITranslation>> mine, theirs;
    auto mineProject = vexa::makeObject<core::test::CTestProject>();
    auto theirsProject = vexa::makeObject<core::test::CTestProject>();
    for (int i = 0; i < count; ++i) {
        // A tenth of the entries exist on one side only.
        mine.push_back(mineProject->add("", "", ""));
        mine.back()->setId(numbered("id", i));
        mine.back()->setDefaultText(numbered("Text ", i));
        theirs.push_back(theirsProject->add("", "", ""));
        // Every tenth entry of theirs gets a "new" id such as new0 or new10, so its id has no
        // partner in mine while its default text still matches.
        theirs.back()->setId(numbered(i % 10 == 0 ? "new" : "id", i));
        theirs.back()->setDefaultText(numbered("Text ", i));
        theirs.back()->setTranslation(numbered("Übersetzung ", i));
    }
    size_t rows = 0;
    // Only matching is timed; both lists are built once before the loop.
    for (auto _ : state) {
        rows = components::matchTranslations(mine, theirs, matching).size();
        // Keeps the result from being optimised away.
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
    state.SetComplexityN(count);
}

}  // namespace
}  // namespace plv

// One iteration, holding two full passes over 100,000 entries.
BENCHMARK(plv::verifyWithTheRunner)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
// Two sizes for the linear complexity fit.
BENCHMARK(plv::fillDuplicates)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
// Each size with both values of the second argument.
BENCHMARK(plv::compareTwoFiles)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);
