// Filtering and building the identifier tree of a language file of 100,000
// entries: what the translator waits for when opening a file or choosing a
// filter.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/MessageCatalogues.h"
#include "core/TranslationFilterFolder.h"
#include "core/TranslationFilterID.h"
#include "core/TranslationFilterText.h"
#include "core/TranslationFilters.h"
#include "core/TranslationInfos.h"
#include "core/tests/FakeTranslation.h"

using namespace plv;
using vexa::P;

namespace {

constexpr int entryCount = 100000;

// Converts the decimal digits to UTF-16 by way of UTF-8.
std::u16string number(int i) {
    return vexa::String::fromUTF8(std::to_string(i)).toU16();
}

// Identifiers as the vendor's files have them: a few sections, some groups,
// many keys.
std::vector<std::u16string> nestedIds() {
    // For example, i = 1234 gives "section14.group237.key1234", because 1234 % 20 = 14 and 1234 %
    // 997 = 237. So 20 sections share 997 group names, and each key is unique.
    std::vector<std::u16string> ids;
    ids.reserve(entryCount);
    for (int i = 0; i < entryCount; ++i)
        ids.push_back(u"section" + number(i % 20) + u".group" + number(i % 997) + u".key" + number(i));
    return ids;
}

std::vector<P<test::CFakeTranslation>> entries() {
    std::vector<P<test::CFakeTranslation>> list;
    list.reserve(entryCount);
    std::vector<std::u16string> ids = nestedIds();
    for (int i = 0; i < entryCount; ++i) {
        // The translation is empty when i is a multiple of 3, so one entry in three is
        // untranslated.
        auto entry =
            test::makeEntry(ids[size_t(i)], u"The file \u00bbreport" + number(i) + u"\u00ab could not be opened.",
                            i % 3 ? u"Die Datei konnte nicht ge\u00f6ffnet werden." : u"");
        // Warnings go on every tenth entry and errors on every seventeenth. Entry 0 gets both, as
        // well as an empty translation.
        if (i % 10 == 0)
            entry->addInfo(vexa::makeObject<translationinfo::CTranslationInfoWarning>(vexa::String("w"), nullptr));
        if (i % 17 == 0)
            entry->addInfo(vexa::makeObject<translationinfo::CTranslationInfoError>(vexa::String("e"), nullptr));
        list.push_back(entry);
    }
    return list;
}

void buildIdTree(benchmark::State& state, const std::vector<std::u16string>& ids) {
    // The tree is rebuilt from nothing on each pass, so every addID and the final sort are timed
    // each time.
    for (auto _ : state) {
        P<filter::CTranslationFilterID> root =
            vexa::makeObject<filter::CTranslationFilterID>(wxString("ID"), wxString("."), nullptr);
        for (const auto& id : ids) root->addID(id);
        root->sortChildren();
        benchmark::DoNotOptimize(root->getChildCount());
    }
}

void buildNestedIdTree(benchmark::State& state) {
    buildIdTree(state, nestedIds());
}

void buildFlatIdTree(benchmark::State& state) {
    std::vector<std::u16string> ids;
    // 7919 shares no factor with 100,000, so (i * 7919) % 100000 visits each number once in
    // scrambled order. For example, i = 1 gives IDS_STRING_7919, and the largest product, about
    // 7.9e8, still fits in an int.
    for (int i = 0; i < entryCount; ++i) ids.push_back(u"IDS_STRING_" + number((i * 7919) % entryCount));
    buildIdTree(state, ids);
}

int countMatches(core::ITranslationFilter* filter, const std::vector<P<test::CFakeTranslation>>& list) {
    int found = 0;
    // Counts the entries whose matches call answers true, over the whole list.
    for (const auto& entry : list) found += filter->matches(entry) ? 1 : 0;
    return found;
}

void textFilterWholeWord(benchmark::State& state) {
    auto list = entries();
    P<filter::CTranslationFilterText> filter = vexa::makeObject<filter::CTranslationFilterText>();
    // Each default text ends in "opened.", so the whole-word test meets the word just before a
    // period.
    filter->setSearchText("OPENED");
    filter->setSearchDefaultText(true);
    filter->setSearchTranslation(true);
    filter->setMatchWholeWord(true);
    for (auto _ : state) benchmark::DoNotOptimize(countMatches(filter.get(), list));
}

void errorFilterUnderFolder(benchmark::State& state) {
    auto list = entries();
    // The error filter hangs under a folder as it does in the filter tree, but only the error
    // filter itself is asked to match. The folder object stays alive for the whole loop.
    P<core::ITranslationFilter> folder =
        vexa::makeObject<filter::CTranslationFilterFolder>(wxString("Issues"), nullptr);
    P<core::ITranslationFilter> error = vexa::makeObject<filter::CTranslationFilterError>();
    folder->addChild(error);
    for (auto _ : state) benchmark::DoNotOptimize(countMatches(error.get(), list));
}

void deepIdNode(benchmark::State& state) {
    auto list = entries();
    P<filter::CTranslationFilterID> root =
        vexa::makeObject<filter::CTranslationFilterID>(wxString("ID"), wxString("."), nullptr);
    for (const auto& entry : list) root->addID(entry->id);
    // Fixed child indices three levels down, so the root needs at least four top-level children
    // after the ids are added.
    P<core::ITranslationFilter> key = root->getChild(3)->getChild(0)->getChild(0);
    for (auto _ : state) benchmark::DoNotOptimize(countMatches(key.get(), list));
}

// Wall time of one run of grep over the file, its count in `count`.
double grepMilliseconds(const std::string& pattern, const std::string& file, long& count) {
    // Returns -1 when no pipe can be made. The time includes fork, exec and reading the output.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        close(pipeFds[1]);
        // Case folding of the umlauts needs a UTF-8 locale, as the filter has.
        setenv("LC_ALL", "C.UTF-8", 1);
        // -c prints a count of matching lines, -i ignores case, and -F takes the pattern as a
        // fixed string. The "--" ends option parsing.
        execlp("grep", "grep", "-ciF", "--", pattern.c_str(), file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    std::string output;
    char buffer[64];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) output.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    auto elapsed = std::chrono::steady_clock::now() - start;
    // Parses the leading number of grep's single output line. Empty output gives 0.
    count = std::strtol(output.c_str(), nullptr, 10);
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

// "Contains, ignoring case" in the translations of 100,000 real entries, and
// grep -ciF over the same texts, one per line, measured in the same run.
void textFilterAgainstGrep(benchmark::State& state) {
    std::vector<bench::CatalogueText> texts = bench::germanCatalogueTexts();
    if (texts.empty()) {
        state.SkipWithError("no German message catalogues in /usr/share/locale/de/LC_MESSAGES");
        return;
    }
    std::vector<P<test::CFakeTranslation>> list;
    list.reserve(entryCount);
    std::string file =
        (std::filesystem::temp_directory_path() / ("plv-grep-" + std::to_string(getpid()) + ".txt")).string();
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < entryCount; ++i) {
            // The catalogue texts are used in turn until 100,000 entries exist. The list and the
            // file get the same translations in the same order, so both searches see the same
            // texts.
            const bench::CatalogueText& text = texts[size_t(i) % texts.size()];
            list.push_back(test::makeEntry(u"entry" + number(i), text.original, text.translation));
            out << vexa::String::fromU16(text.translation).toUTF8() << '\n';
        }
    }
    const char* pattern = "verzeichnis";
    P<filter::CTranslationFilterText> filter = vexa::makeObject<filter::CTranslationFilterText>();
    filter->setSearchText(pattern);
    filter->setSearchTranslation(true);

    int found = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(found = countMatches(filter.get(), list));
    // Wall time over the whole loop, divided by the number of iterations, which gives the average
    // milliseconds per pass over the list.
    double filterMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                      double(state.iterations());

    // The fastest of a few runs, as the benchmark's own figure is an average
    // of warm runs.
    long grepCount = -1;
    // Starting from a huge value lets the first run's time replace it.
    double grepMs = 1e300;
    for (int run = 0; run < 5; ++run) grepMs = std::min(grepMs, grepMilliseconds(pattern, file, grepCount));
    std::filesystem::remove(file);
    state.counters["matches"] = found;
    state.counters["grep_matches"] = double(grepCount);
    state.counters["filter_ms"] = filterMs;
    state.counters["grep_ms"] = grepMs;
    // Above 1, the filter is slower than grep over the same texts.
    state.counters["ratio"] = filterMs / grepMs;
}

}  // namespace

// Each case reports in milliseconds.
BENCHMARK(textFilterAgainstGrep)->Unit(benchmark::kMillisecond);
BENCHMARK(buildNestedIdTree)->Unit(benchmark::kMillisecond);
BENCHMARK(buildFlatIdTree)->Unit(benchmark::kMillisecond);
BENCHMARK(textFilterWholeWord)->Unit(benchmark::kMillisecond);
BENCHMARK(errorFilterUnderFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(deepIdNode)->Unit(benchmark::kMillisecond);
