/*
 * Checks the fixed set of translation filters: their labels, kind GUIDs, flags and icons, which
 * entries each one accepts, how the includeHidden flag changes that, and how a parent filter
 * narrows a child. filterRows is the one table that drives every loop, and its order is also the
 * column order of the accepted strings in PropertyTests, so a row added or moved there must be
 * matched in each of those strings. Entries are fake translations from makeEntry, changed per case
 * by a setUp function before every filter in the table is asked about them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/EmptyGuid.h"
#include "core/TranslationFilterFolder.h"
#include "core/TranslationFilters.h"
#include "core/TranslationInfoMisspelling.h"
#include "core/TranslationInfos.h"
#include "core/tests/FakeTranslation.h"
#include "framework/core/GlobalObjFactory.h"

using namespace plv;
using namespace plv::filter;
using namespace plv::translationinfo;
using test::CFakeTranslation;
using test::makeEntry;
using vexa::P;

namespace {

// The filter is returned through the interface type, so every row of filterRows can share one
// creator signature.
template <class Filter>
P<core::ITranslationFilter> make() {
    return vexa::makeObject<Filter>();
}

// name serves only the failure traces; label is the expected display text and kind the expected
// GUID in string form.
struct FilterRow {
    const char* name;
    std::function<P<core::ITranslationFilter>()> create;
    const char* label;
    const char* kind;
};

// Order matters: PropertyTests reads the i-th character of each accepted string as the answer of
// the i-th row. The Duplicate row expects a label that differs from its name.
const FilterRow filterRows[] = {
    {"All", make<CTranslationFilterAll>, "All", "1AC01FC7-1BEF-470c-8F8E-12E475F2C88B"},
    {"Translated", make<CTranslationFilterTranslated>, "Translated", "24F1E102-D4F4-45ef-B7D1-E056A3AE865E"},
    {"Untranslated", make<CTranslationFilterUntranslated>, "Untranslated", "6F5770F7-ED43-468f-9AEA-93D103A13D26"},
    {"Modified", make<CTranslationFilterModified>, "Modified", "62A1EB2F-C0D6-4abc-BC27-7B0ACE909CB7"},
    {"Imported", make<CTranslationFilterImported>, "Imported", "397D55AD-9ADA-4d7c-BCC6-813CB9103346"},
    {"Replaced", make<CTranslationFilterReplaced>, "Replaced", "2181B800-3F36-4103-8428-E2EF8DDA3B7C"},
    {"Duplicate", make<CTranslationFilterDuplicate>, "Translated duplicates", "BEBA6828-0911-4b86-A6E8-6F269F2A9E96"},
    {"Error", make<CTranslationFilterError>, "Error", "F73673A5-B82C-4422-8645-D18757B68611"},
    {"Warning", make<CTranslationFilterWarning>, "Warning", "D53FBF62-0BA1-42d1-9181-848BB349599F"},
    {"Incomplete", make<CTranslationFilterIncomplete>, "Incomplete", "316CBDEE-401C-4b11-9C45-75E511A068C1"},
    {"Misspelling", make<CTranslationFilterMisspelling>, "Misspelling", "2761C7CD-B256-4cdb-9152-E1D94FFDC4E3"},
};

// Parses the GUID text through the factory, so that it can be compared with equals against the
// GUID a filter reports.
P<vexa::IGUID> guid(const char* text) {
    P<vexa::IGUID> out;
    vexa::get<vexa::IGUIDFactory>()->createGUIDFromString(out, vexa::String(text));
    return out;
}

// Builds an information note whose origin is the given constant; the imported, replaced and
// duplicate filters tell such notes apart by origin, not by kind.
P<core::ITranslationInfo> information(const core::CGuidConstant& origin) {
    return vexa::makeObject<CTranslationInfoInformation>(vexa::String("note"), origin.get());
}

}  // namespace

TEST(TranslationFilters, LabelsKindsAndIcons) {
    vexa::CPrivateObjFactoryScope scope;
    for (const FilterRow& row : filterRows) {
        SCOPED_TRACE(row.name);
        P<core::ITranslationFilter> filter = row.create();
        EXPECT_EQ(filter->getLabel().utf8_string(), row.label);
        EXPECT_TRUE(filter->getGUID()->equals(guid(row.kind).get()));
        // A new filter carries no flags, so includeHidden stays off until it is added.
        EXPECT_EQ(filter->getFlags(), 0u);
        // The skin images are not there in this test: no icon.
        EXPECT_EQ(filter->getIcon(), nullptr);
    }
}

// Which filters accept which entry; every row of `accepted` lists, in the
// order of filterRows, the answer of each filter.
TEST(TranslationFilters, PropertyTests) {
    vexa::CPrivateObjFactoryScope scope;
    struct Case {
        const char* entry;
        std::function<void(CFakeTranslation&)> setUp;
        std::string accepted;  // All Tr Un Mo Im Re Du Er Wa In Mi
    };
    // Read "10100000000" column by column: only All and Untranslated accept a plain entry. Each
    // later row differs from it just where its setUp adds something, for example "10110000000"
    // where Modified also accepts a modified entry.
    const Case cases[] = {
        {"plain untranslated", [](CFakeTranslation&) {}, "10100000000"},
        {"translated", [](CFakeTranslation& e) { e.translation = u"Titel"; }, "11000000000"},
        {"modified", [](CFakeTranslation& e) { e.modified = true; }, "10110000000"},
        {"imported", [](CFakeTranslation& e) { e.addInfo(information(originImported)); }, "10101000000"},
        {"replaced", [](CFakeTranslation& e) { e.addInfo(information(originReplaced)); }, "10100100000"},
        {"duplicate", [](CFakeTranslation& e) { e.addInfo(information(originDuplicate)); }, "10100010000"},
        {"error second of two",
         [](CFakeTranslation& e) {
             e.addInfo(vexa::makeObject<CTranslationInfoWarning>(vexa::String("w"), nullptr));
             e.addInfo(vexa::makeObject<CTranslationInfoError>(vexa::String("e"), nullptr));
         },
         "10100001100"},
        {"misspelling",
         [](CFakeTranslation& e) {
             e.addInfo(vexa::makeObject<verifier::CTranslationInfoMisspelling>(orv_lang::CLanguageID(), u"Titl", 0, 4,
                                                                              &e, false));
         },
         "10100000001"},
        // Kinds and origins are not mixed up: an information note with the
        // error kind's GUID as its origin is no error.
        {"origin is an error kind",
         [](CFakeTranslation& e) {
             e.addInfo(vexa::makeObject<CTranslationInfoInformation>(vexa::String("x"),
                                                                      CTranslationInfoError::kind.get()));
         },
         "10100000000"},
        {"information without origin",
         [](CFakeTranslation& e) { e.addInfo(vexa::makeObject<CTranslationInfoInformation>(vexa::String("x"), nullptr)); },
         "10100000000"},
        {"no identifier", [](CFakeTranslation& e) { e.id.clear(); }, "10100000010"},
        {"translated without default text",
         [](CFakeTranslation& e) {
             e.defaultText.clear();
             e.translation = u"Titel";
         },
         "11000000010"},
        {"hidden and noted",
         [](CFakeTranslation& e) {
             e.visible = false;
             e.modified = true;
             e.id.clear();
             e.addInfo(vexa::makeObject<CTranslationInfoError>(vexa::String("e"), nullptr));
         },
         "00000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        P<CFakeTranslation> entry = makeEntry();
        c.setUp(*entry);
        // Each check makes a fresh filter, so no state of one filter can leak into another column
        // or case.
        for (size_t i = 0; i < std::size(filterRows); ++i) {
            SCOPED_TRACE(filterRows[i].name);
            EXPECT_EQ(filterRows[i].create()->matches(entry), c.accepted[i] == '1');
        }
    }
    // A null entry is rejected by every filter.
    for (const FilterRow& row : filterRows) EXPECT_FALSE(row.create()->matches(nullptr)) << row.name;
}

TEST(TranslationFilters, IncludeHiddenBitReachesEveryTestButUntranslated) {
    vexa::CPrivateObjFactoryScope scope;
    // The entry has an empty identifier, default text "Title", no translation and an error note,
    // and is hidden.
    P<CFakeTranslation> hidden = makeEntry(u"", u"Title");
    hidden->visible = false;
    hidden->addInfo(vexa::makeObject<CTranslationInfoError>(vexa::String("e"), nullptr));
    for (const FilterRow& row : filterRows) {
        SCOPED_TRACE(row.name);
        P<core::ITranslationFilter> filter = row.create();
        filter->addFlags(core::ITranslationFilter::includeHidden);
        std::string name = row.name;
        // Once hidden entries are allowed, All, Error and Incomplete accept it; Untranslated still
        // refuses it although it has no translation.
        bool expected = name == "All" || name == "Error" || name == "Incomplete";
        EXPECT_EQ(filter->matches(hidden), expected);
    }
}

TEST(TranslationFilters, NarrowedByNonFolderParent) {
    vexa::CPrivateObjFactoryScope scope;
    P<core::ITranslationFilter> translated = make<CTranslationFilterTranslated>();
    P<core::ITranslationFilter> modified = make<CTranslationFilterModified>();
    // A child of a non-folder parent only accepts what the parent accepts too: the modified entry
    // is refused until it also has a translation.
    translated->addChild(modified);
    P<CFakeTranslation> entry = makeEntry();
    entry->modified = true;
    EXPECT_FALSE(modified->matches(entry));
    entry->translation = u"Titel";
    EXPECT_TRUE(modified->matches(entry));

    // A folder parent does not narrow its child, so All below the folder still accepts the entry.
    P<core::ITranslationFilter> folder = vexa::makeObject<CTranslationFilterFolder>(wxString("Default"), nullptr);
    P<core::ITranslationFilter> all = make<CTranslationFilterAll>();
    folder->addChild(all);
    EXPECT_TRUE(all->matches(entry));
}
