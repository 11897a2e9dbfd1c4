// Filtering and building the identifier tree of a language file of 100,000
// entries: what the translator waits for when opening a file or choosing a
// filter.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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

std::u16string number(int i) { return vexa::String::fromUTF8(std::to_string(i)).toU16(); }

// Identifiers as the vendor's files have them: a few sections, some groups,
// many keys.
std::vector<std::u16string> nestedIds() {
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
        auto entry = test::makeEntry(ids[size_t(i)], u"The file \u00bbreport" + number(i) + u"\u00ab could not be opened.",
                                     i % 3 ? u"Die Datei konnte nicht ge\u00f6ffnet werden." : u"");
        if (i % 10 == 0) entry->addInfo(vexa::makeObject<translationinfo::CTranslationInfoWarning>(vexa::String("w"), nullptr));
        if (i % 17 == 0) entry->addInfo(vexa::makeObject<translationinfo::CTranslationInfoError>(vexa::String("e"), nullptr));
        list.push_back(entry);
    }
    return list;
}

void buildIdTree(benchmark::State& state, const std::vector<std::u16string>& ids) {
    for (auto _ : state) {
        P<filter::CTranslationFilterID> root =
            vexa::makeObject<filter::CTranslationFilterID>(wxString("ID"), wxString("."), nullptr);
        for (const auto& id : ids) root->addID(id);
        root->sortChildren();
        benchmark::DoNotOptimize(root->getChildCount());
    }
}

void buildNestedIdTree(benchmark::State& state) { buildIdTree(state, nestedIds()); }

void buildFlatIdTree(benchmark::State& state) {
    std::vector<std::u16string> ids;
    for (int i = 0; i < entryCount; ++i) ids.push_back(u"IDS_STRING_" + number((i * 7919) % entryCount));
    buildIdTree(state, ids);
}

int countMatches(core::ITranslationFilter* filter, const std::vector<P<test::CFakeTranslation>>& list) {
    int found = 0;
    for (const auto& entry : list) found += filter->matches(entry) ? 1 : 0;
    return found;
}

void textFilterWholeWord(benchmark::State& state) {
    auto list = entries();
    P<filter::CTranslationFilterText> filter = vexa::makeObject<filter::CTranslationFilterText>();
    filter->setSearchText("OPENED");
    filter->setSearchDefaultText(true);
    filter->setSearchTranslation(true);
    filter->setMatchWholeWord(true);
    for (auto _ : state) benchmark::DoNotOptimize(countMatches(filter.get(), list));
}

void errorFilterUnderFolder(benchmark::State& state) {
    auto list = entries();
    P<core::ITranslationFilter> folder = vexa::makeObject<filter::CTranslationFilterFolder>(wxString("Issues"), nullptr);
    P<core::ITranslationFilter> error = vexa::makeObject<filter::CTranslationFilterError>();
    folder->addChild(error);
    for (auto _ : state) benchmark::DoNotOptimize(countMatches(error.get(), list));
}

void deepIdNode(benchmark::State& state) {
    auto list = entries();
    P<filter::CTranslationFilterID> root =
        vexa::makeObject<filter::CTranslationFilterID>(wxString("ID"), wxString("."), nullptr);
    for (const auto& entry : list) root->addID(entry->id);
    P<core::ITranslationFilter> key = root->getChild(3)->getChild(0)->getChild(0);
    for (auto _ : state) benchmark::DoNotOptimize(countMatches(key.get(), list));
}

}  // namespace

BENCHMARK(buildNestedIdTree)->Unit(benchmark::kMillisecond);
BENCHMARK(buildFlatIdTree)->Unit(benchmark::kMillisecond);
BENCHMARK(textFilterWholeWord)->Unit(benchmark::kMillisecond);
BENCHMARK(errorFilterUnderFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(deepIdNode)->Unit(benchmark::kMillisecond);
