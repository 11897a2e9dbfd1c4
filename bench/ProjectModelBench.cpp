// The project model at 100,000 entries: every entry owning its placeholder
// collectors and asking them for its placeholders, and merging an earlier
// translation into a new version of a language file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "formats/core/LanguageFileHelpers.h"
#include "formats/core/ProjectBase.h"
#include "formats/core/TranslationBase.h"
#include "formats/text/OrvLangPlaceholderCollector.h"
#include "formats/text/PlaceholderCollectorCPP.h"
#include "formats/text/PlaceholderCollectorList.h"

using namespace plv;
using vexa::P;

namespace {

constexpr int entryCount = 100000;

// The decimal digits of i as UTF-16, e.g. 42 gives u"42".
std::u16string number(int i) { return vexa::String::fromUTF8(std::to_string(i)).toU16(); }

// A translation with no placeholders. clone makes a new one for the same project and copies this
// one into it with assign.
class CBenchTranslation : public core::CTranslationBase {
public:
    using CTranslationBase::CTranslationBase;
    core::PlaceholderList getPlaceholders() override { return {}; }
    P<core::ITranslation> clone() override {
        auto copy = vexa::makeObject<CBenchTranslation>(getProject().get());
        copy->assign(this);
        return copy;
    }
};

// A project held only in memory: the file and stream methods do nothing, and entries keeps
// translations in the order they were added. getTranslationAt does not check the index.
class CBenchProject : public core::CProjectBase {
public:
    void loadFromFile(const P<vexa::IURI>&) override {}
    void loadFromStream(const P<vexa::IInStream>&) override {}
    void saveToFile(const P<vexa::IURI>&) override {}
    void saveToStream(const P<vexa::IOutStream>&) override {}
    P<vexa::IGUID> getFormatGuid() override { return nullptr; }
    int32_t getTranslationCount() override { return int32_t(entries.size()); }
    P<core::ITranslation> getTranslationAt(int32_t index) override { return entries[size_t(index)]; }
    vexa::String getDefaultFileName() override { return vexa::String(); }
    // After the base state is copied, every entry is cloned and then pointed at the copy, so the
    // new project's entries do not refer back to this one.
    P<core::IProject> clone() override {
        auto copy = vexa::makeObject<CBenchProject>();
        copy->CProjectBase::assign(this);
        copy->entries.reserve(entries.size());
        for (const auto& entry : entries) {
            P<core::ITranslation> cloned = entry->clone();
            cloned->setProject(copy.get());
            copy->entries.push_back(cloned);
        }
        return copy;
    }
    void clear() override { entries.clear(); }

    void add(const std::u16string& id, const std::u16string& translation) {
        auto entry = vexa::makeObject<CBenchTranslation>(this);
        entry->setId(id);
        entry->setTranslation(translation);
        entries.push_back(entry);
    }

    std::vector<P<core::ITranslation>> entries;
};

// As an OrvLang entry does: its own list of a named-field and a printf
// collector, asked once for the placeholders of its text.
void collectPlaceholdersPerEntry(benchmark::State& state) {
    // The texts are built before the loop, so only collection is timed. Each holds %FILE%, %d and
    // %s, and a lone percent sign in "100% done".
    std::vector<vexa::String> texts;
    texts.reserve(entryCount);
    for (int i = 0; i < entryCount; ++i)
        texts.push_back(vexa::String::fromU16(u"Copy %FILE% to folder " + number(i) + u" (%d of %s files, 100% done)"));
    for (auto _ : state) {
        size_t found = 0;
        for (const auto& text : texts) {
            // A new list and two new collectors for every text, as each entry owns its own, so
            // their creation is part of the measured cost.
            auto list = vexa::makeObject<placeholders::CPlaceholderCollectorList>();
            list->add(vexa::makeObject<formats::orvlang::COrvLangPlaceholderCollector>().get());
            list->add(vexa::makeObject<placeholders::CPlaceholderCollectorCPP>().get());
            found += list->collect(text).size();
        }
        benchmark::DoNotOptimize(found);
    }
}

void buildMergedProjectOfTwoVersions(benchmark::State& state) {
    auto source = vexa::makeObject<CBenchProject>();
    auto existing = vexa::makeObject<CBenchProject>();
    // j runs from 99999 down to 0, and entries whose j is a multiple of ten are left out: i=0
    // gives j=99999 (kept) and i=9 gives j=99990 (dropped). That leaves 90,000 entries in the
    // earlier version.
    for (int i = 0; i < entryCount; ++i) {
        source->add(u"plv.dialog.key" + number(i), u"Open the file number " + number(i));
        // The earlier version lacks every tenth entry and lists the rest backwards.
        const int j = entryCount - 1 - i;
        if (j % 10) existing->add(u"plv.dialog.key" + number(j), u"\u00d6ffnet die Datei Nummer " + number(j));
    }
    const orv_lang::CLanguageID english(vexa::String("en-US"), orv_lang::ByLanguageTag);
    const orv_lang::CLanguageID german(vexa::String("de-DE"), orv_lang::ByLanguageTag);
    for (auto _ : state) {
        // Every iteration builds a new merged project from the same two unchanged projects.
        P<core::IProject> merged = core::buildMergedProject(source, english, existing, german);
        benchmark::DoNotOptimize(merged->getTranslationCount());
    }
}

}  // namespace

BENCHMARK(collectPlaceholdersPerEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(buildMergedProjectOfTwoVersions)->Unit(benchmark::kMillisecond);
