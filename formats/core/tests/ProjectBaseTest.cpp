/*
 * Tests the shared project behaviour on a test project. It checks how the project's modified flag
 * relates to its entries' flags and when a project counts as untranslated. It checks which
 * properties assign copies and how it fills them, and the default filter tree that getFilters
 * builds, with and without spelling checks.
 */
#include "formats/core/ProjectBase.h"

#include <gtest/gtest.h>

#include "core/ConfigManager.h"
#include "core/TranslationFilterFolder.h"
#include "core/TranslationFilters.h"
#include "formats/core/tests/TestProject.h"
#include "wxutil/src/wxutil/tests/RegistryTestFolder.h"

namespace plv::core {
namespace {

using test::CTestProject;

TEST(ProjectBase, ClearingTheModifiedFlagClearsTheEntriesButSettingItTouchesNone) {
    auto project = vexa::makeObject<CTestProject>();
    EXPECT_FALSE(project->isModified());
    auto edited = project->add("a");
    project->add("b");
    edited->setModified(true);
    // The project counts as modified as soon as one entry is, even though its own flag was never
    // set.
    EXPECT_TRUE(project->isModified()) << "an entry's change counts";

    // Setting the project's flag leaves every entry untouched, while clearing it also clears each
    // entry's flag.
    project->setModified(true);
    EXPECT_FALSE(project->getTranslationAt(1)->isModified());
    project->setModified(false);
    EXPECT_FALSE(edited->isModified());
    EXPECT_FALSE(project->isModified());

    auto empty = vexa::makeObject<CTestProject>();
    empty->setModified(true);
    // With no entries, the project's own flag alone decides.
    EXPECT_TRUE(empty->isModified());
}

TEST(ProjectBase, UntranslatedWhenEveryEntryIsUntranslated) {
    auto project = vexa::makeObject<CTestProject>();
    // A project with no entries counts as untranslated.
    EXPECT_TRUE(project->isUntranslated()) << "no entries";
    project->add("a");
    EXPECT_TRUE(project->isUntranslated());
    auto translated = project->add("b", "B");
    EXPECT_FALSE(project->isUntranslated());
    // resetTranslations empties each translation, so the project is untranslated again.
    project->resetTranslations();
    EXPECT_EQ(translated->getTranslation(), u"");
    EXPECT_TRUE(project->isUntranslated());
}

// Records whether a setter ran: assign must fill the members directly.
class CCountingProject : public CTestProject {
public:
    // Counts each call, so a test can prove that assign never goes through this setter.
    void setName(const vexa::String& text) override {
        ++setterCalls;
        CTestProject::setName(text);
    }
    int setterCalls = 0;
};

TEST(ProjectBase, AssignCopiesTheElevenPropertiesOnly) {
    const orv_lang::CLanguageID deDE(vexa::String("de-DE"), orv_lang::ByLanguageTag);
    auto other = vexa::makeObject<CTestProject>();
    other->setAuthor(vexa::String("Author"));
    other->setMail(vexa::String("a@example.com"));
    other->setName(vexa::String("Name"));
    other->setComment(vexa::String("Comment"));
    other->setVersion(vexa::String("1.0"));
    other->setSourceLanguage(deDE);
    other->setTargetLanguage(deDE);
    other->setLanguageName(vexa::String("Deutsch"));
    other->setCountryName(vexa::String("Deutschland"));
    other->setCreationTool(vexa::String("Tool"));
    other->setCreationToolVersion(vexa::String("2"));
    other->setProductId(vexa::String("other product"));
    other->setModified(true);
    other->add("entry");

    auto project = vexa::makeObject<CCountingProject>();
    project->setProductId(vexa::String("own product"));
    // The nine texts and the two languages are copied straight into the members. The product ID,
    // the modified flag and the entries stay as they were.
    project->assign(other);

    EXPECT_EQ(project->setterCalls, 0);
    for (auto [mine, theirs] : {std::pair{project->getAuthor(), other->getAuthor()},
                                {project->getMail(), other->getMail()},
                                {project->getName(), other->getName()},
                                {project->getComment(), other->getComment()},
                                {project->getVersion(), other->getVersion()},
                                {project->getLanguageName(), other->getLanguageName()},
                                {project->getCountryName(), other->getCountryName()},
                                {project->getCreationTool(), other->getCreationTool()},
                                {project->getCreationToolVersion(), other->getCreationToolVersion()}}) {
        EXPECT_EQ(mine, theirs);
    }
    EXPECT_TRUE(project->getSourceLanguage().equals(deDE));
    EXPECT_TRUE(project->getTargetLanguage().equals(deDE));
    EXPECT_EQ(project->getProductId(), vexa::String("own product"));
    EXPECT_FALSE(project->isModified());
    EXPECT_EQ(project->getTranslationCount(), 0);
}

class ProjectFilters : public ::testing::Test {
protected:
    wxutil::test::RegistryTestFolder registry;
    vexa::CPrivateObjFactoryScope scope;
};

TEST_F(ProjectFilters, DefaultTreeHasTheDefaultAndIssuesFolders) {
    auto project = vexa::makeObject<CTestProject>();
    std::vector<vexa::P<ITranslationFilter>> filters = project->getFilters();
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0]->getLabel(), "Default");
    EXPECT_EQ(filters[1]->getLabel(), "Issues");
    // The Default folder has 7 filters and Issues has 4 while spelling is on.
    EXPECT_EQ(filters[0]->getChildCount(), 7);
    EXPECT_EQ(filters[1]->getChildCount(), 4) << "spelling is on unless switched off";
    // Each call builds a new tree, so changing one tree does not change the next.
    EXPECT_NE(filters[0].get(), project->getFilters()[0].get()) << "a new tree on every call";
}

TEST_F(ProjectFilters, WithSpellingSwitchedOffTheIssuesHaveNoMisspellings) {
    // Switching spelling off in the configuration removes one filter from Issues, leaving 3.
    vexa::get<CConfigManager>()->writeBool(wxT("/spellcheck/enabled"), false);
    std::vector<vexa::P<ITranslationFilter>> filters = vexa::makeObject<CTestProject>()->getFilters();
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[1]->getChildCount(), 3);
}

}  // namespace
}  // namespace plv::core
