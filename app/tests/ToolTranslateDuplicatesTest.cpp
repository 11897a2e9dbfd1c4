/*
 * Tests CToolTranslateDuplicates, which copies one entry's translation into other entries that
 * share its default text. The first test covers the single-source path: setSourceTranslation
 * followed by execute, with every rule that stops an entry from being filled. The second covers
 * the whole-project pass: executeAll with its progress callback, and stopping early.
 */
#include "app/ToolTranslateDuplicates.h"

#include <gtest/gtest.h>

#include "core/TranslationInfos.h"
#include "formats/core/tests/TestProject.h"
#include "framework/core/GlobalObjFactory.h"

namespace plv {
namespace {

using core::test::u16;

std::string utf8(const std::u16string& text) {
    return vexa::String::fromU16(text).toUTF8();
}

// The scope is declared before the project, so it is built first and destroyed last.
class ToolTranslateDuplicatesTest : public ::testing::Test {
protected:
    vexa::CPrivateObjFactoryScope scope;
    vexa::P<core::test::CTestProject> project = vexa::makeObject<core::test::CTestProject>();
};

TEST_F(ToolTranslateDuplicatesTest, FillsOnlyVisibleUntranslatedEntriesWithExactlyTheSameDefaultText) {
    // add takes an id, a translation and a default text. D, E, F and G each test one rule: a
    // longer text, different case, a hidden entry, and an empty default.
    auto source = project->add("A", "Speichern", "Save");
    auto target = project->add("B", "", "Save");
    auto other = project->add("C", "Sichern", "Save");
    auto longer = project->add("D", "", "Save as");
    auto lower = project->add("E", "", "save");
    auto hidden = project->add("F", "", "Save");
    hidden->setVisible(false);
    auto emptyDefault = project->add("G", "", "");

    auto tool = vexa::makeObject<CToolTranslateDuplicates>(project.get());
    tool->setSourceTranslation(source.get());
    // execute returns true because it filled something; only B qualifies.
    EXPECT_TRUE(tool->execute());
    EXPECT_EQ(utf8(target->getTranslation()), "Speichern");
    EXPECT_TRUE(target->isModified());
    ASSERT_EQ(target->getInfoCount(), 1);
    // The filled entry gets exactly one info that names the source's id, plus the duplicate origin
    // mark.
    EXPECT_EQ(target->getInfoAt(0)->getText().toUTF8(), "Taken from: ID=\"A\"");
    EXPECT_TRUE(target->hasInfo(nullptr, translationinfo::originDuplicate.get()));
    EXPECT_EQ(utf8(other->getTranslation()), "Sichern");
    for (auto& untouched : {longer, lower, hidden, emptyDefault}) EXPECT_TRUE(untouched->getTranslation().empty());
    ASSERT_EQ(tool->getModifiedTranslations().size(), size_t(1));

    // Nothing left to fill; an entry without default text is never a source.
    EXPECT_FALSE(tool->execute());
    // Even once translated, an entry whose default text is empty is not used as a source.
    emptyDefault->setTranslation(u"x");
    tool->setSourceTranslation(emptyDefault.get());
    EXPECT_FALSE(tool->execute());
}

TEST_F(ToolTranslateDuplicatesTest, AWholePassTakesEachGroupsFirstVisibleTranslation) {
    auto hiddenSource = project->add("H", "Versteckt", "Open");
    hiddenSource->setVisible(false);
    auto first = project->add("A", "Erste", "Open");
    auto empty1 = project->add("B", "", "Open");
    auto second = project->add("C", "Zweite", "Open");
    auto empty2 = project->add("D", "", "Open");
    auto lone = project->add("E", "", "Close");
    int calls = 0;
    auto tool = vexa::makeObject<CToolTranslateDuplicates>(project.get());
    // The callback gets steps 1, 2, 3… in order, one per entry, and returning true lets the pass
    // go on. With six entries, hidden H included, it is called six times.
    EXPECT_TRUE(tool->executeAll([&](int step) {
        EXPECT_EQ(step, ++calls);
        return true;
    }));
    EXPECT_EQ(calls, 6);
    // Both empty "Open" entries take A's translation: H comes first but is hidden, and C is later.
    EXPECT_EQ(utf8(empty1->getTranslation()), "Erste");
    EXPECT_EQ(utf8(empty2->getTranslation()), "Erste");
    EXPECT_EQ(utf8(second->getTranslation()), "Zweite");
    // An entry with no other entry of the same default text stays empty.
    EXPECT_TRUE(lone->getTranslation().empty());
    EXPECT_EQ(empty2->getInfoAt(0)->getText().toUTF8(), "Taken from: ID=\"A\"");
    const auto modified = tool->getModifiedTranslations();
    EXPECT_EQ(modified.size(), size_t(2));

    // Stopped at once: nothing is filled.
    auto fresh = vexa::makeObject<core::test::CTestProject>();
    fresh->add("A", "Eins", "One");
    auto untouched = fresh->add("B", "", "One");
    auto stopped = vexa::makeObject<CToolTranslateDuplicates>(fresh.get());
    // A callback that returns false at once makes executeAll return false and leaves everything
    // unfilled.
    EXPECT_FALSE(stopped->executeAll([](int) { return false; }));
    EXPECT_TRUE(untouched->getTranslation().empty());
}

}  // namespace
}  // namespace plv
