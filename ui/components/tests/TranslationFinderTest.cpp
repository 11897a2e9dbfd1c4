/*
 * Tests finding a project's entry by the id of another entry, which need not belong to that
 * project. The helper makes such a detached entry that carries only an id. The second test changes
 * the project after the finder is made and checks that later searches see the project as it is at
 * that time.
 */
#include "ui/components/TranslationFinder.h"

#include <gtest/gtest.h>

#include "formats/core/tests/TestProject.h"

namespace plv::components {
namespace {

using core::test::CTestProject;
using core::test::u16;

vexa::P<core::ITranslation> entryWithId(const char* id) {
    auto entry = vexa::makeObject<core::test::CTestTranslation>(nullptr);
    entry->setId(u16(id));
    return entry;
}

TEST(TranslationFinder, FindsTheFirstEntryWithExactlyTheSameId) {
    auto project = vexa::makeObject<CTestProject>();
    project->add("ID", "upper");
    project->add("dup", "first");
    project->add("dup", "second");
    project->add("", "no id");
    auto finder = vexa::makeObject<CTranslationFinder>(project.get());

    struct Case {
        const char* id;
        const char16_t* found;
    } cases[] = {{"dup", u"first"}, {"ID", u"upper"}, {"id", nullptr}, {"du", nullptr}, {"", u"no id"}};
    for (const auto& c : cases) {
        vexa::P<core::ITranslation> found = finder->find(entryWithId(c.id));
        if (c.found) {
            ASSERT_TRUE(found) << c.id;
            EXPECT_EQ(found->getTranslation(), c.found) << c.id;
        } else {
            EXPECT_FALSE(found) << c.id;
        }
    }
}

TEST(TranslationFinder, SeesEntriesAddedOrRenamedAfterItsFirstSearch) {
    auto project = vexa::makeObject<CTestProject>();
    EXPECT_FALSE(vexa::makeObject<CTranslationFinder>(project.get())->find(entryWithId("a")));

    auto renamed = project->add("a", "A");
    auto finder = vexa::makeObject<CTranslationFinder>(project.get());
    EXPECT_TRUE(finder->find(entryWithId("a")));

    project->add("b", "B");
    ASSERT_TRUE(finder->find(entryWithId("b")));

    // The first entry is renamed, a second "a" is appended and "b" at index 1 is removed, so only
    // the new entry still has the id "a".
    renamed->setId(u"z");
    project->add("a", "second A");
    project->entries.erase(project->entries.begin() + 1);
    vexa::P<core::ITranslation> found = finder->find(entryWithId("a"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->getTranslation(), u"second A");
}

}  // namespace
}  // namespace plv::components
