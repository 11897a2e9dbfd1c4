/*
 * Tests CProjectInformation as an editable snapshot of a project's information. The fixture fills
 * a fresh CTestProject with an author, name, target language and creation tool, and each test
 * builds snapshots over it. Edits stay in the snapshot until applyToProject writes them back. The
 * tests check what reaches the project, whether the project is marked modified, and that of two
 * snapshots the one applied last decides.
 */
#include "core/ProjectInformation.h"

#include <gtest/gtest.h>

#include "formats/core/tests/TestProject.h"

namespace plv::core {
namespace {

using test::CTestProject;

class ProjectInformation : public ::testing::Test {
protected:
    // Runs before each test on a fresh project; snapshots taken afterwards start from these
    // values, which is why getAuthor reads "Author".
    void SetUp() override {
        project->setAuthor(vexa::String("Author"));
        project->setName(vexa::String("Name"));
        project->setTargetLanguage(orv_lang::CLanguageID(vexa::String("de-DE"), orv_lang::ByLanguageTag));
        project->setCreationTool(vexa::String("Tool"));
    }
    vexa::P<CTestProject> project = vexa::makeObject<CTestProject>();
};

TEST_F(ProjectInformation, ApplyingWritesTheEditsBackAndMarksTheProjectModified) {
    auto information = vexa::makeObject<CProjectInformation>(vexa::P<IProject>(project));
    EXPECT_EQ(information->getProject().get(), static_cast<IProject*>(project.get()));
    EXPECT_EQ(information->getAuthor(), vexa::String("Author"));

    information->setMail(vexa::String("a@example.com"));
    information->setTargetLanguage(orv_lang::CLanguageID(vexa::String("fr-FR"), orv_lang::ByLanguageTag));
    EXPECT_EQ(project->getMail(), vexa::String("")) << "nothing reaches the project before applying";

    // Mail and target language change, while the creation tool, never edited in the snapshot,
    // keeps its value from SetUp.
    information->applyToProject();
    EXPECT_EQ(project->getMail(), vexa::String("a@example.com"));
    EXPECT_EQ(project->getTargetLanguage().toString(), vexa::String("fr-FR"));
    EXPECT_EQ(project->getCreationTool(), vexa::String("Tool"));
    EXPECT_TRUE(project->isModified());
}

TEST_F(ProjectInformation, ApplyingAnUneditedSnapshotLeavesTheProjectUnmodified) {
    auto information = vexa::makeObject<CProjectInformation>(project.get());
    information->applyToProject();
    EXPECT_EQ(project->getName(), vexa::String("Name"));
    // Applying a snapshot without edits does not mark the project modified, unlike the first test.
    EXPECT_FALSE(project->isModified());
}

TEST_F(ProjectInformation, TheSnapshotAppliedLastWins) {
    auto first = vexa::makeObject<CProjectInformation>(project.get());
    auto second = vexa::makeObject<CProjectInformation>(project.get());
    first->setName(vexa::String("First"));
    second->setName(vexa::String("Second"));
    // Both snapshots were taken before either was applied, so the second overwrites the first's
    // name instead of building on it.
    first->applyToProject();
    second->applyToProject();
    EXPECT_EQ(project->getName(), vexa::String("Second"));
}

}  // namespace
}  // namespace plv::core
