/*
 * Tests that the project tree shows a project of the test format as one bold root named after the
 * project, with no children. Selecting the root reports item data that holds the project and its
 * own copy of the project information. applyProjectInformation writes that copy back to the
 * project and marks the project modified.
 */
#include "ui/components/ProjectTreeCtrl.h"

#include "formats/core/tests/TestProject.h"
#include "ui/components/tests/ComponentTest.h"

namespace plv::components {
namespace {

class ProjectTreeCtrlTest : public test::ComponentTest {};

TEST_F(ProjectTreeCtrlTest, AProjectOfAnyOtherFormatIsOneBoldRootWhoseSnapshotIsWrittenBack) {
    auto tree = new CProjectTreeCtrl(frame, 6000);
    std::vector<CProjectTreeCtrl::CProjectTreeCtrlData*> reported;
    tree->Bind(EVT_PROJECTTREE_SELECTION_CHANGED,
               [&reported](CProjectTreeCtrl::CProjectTreeCtrlEvent& event) { reported.push_back(event.getItemData()); });
    // Without a project there is no root item, so selectRoot reports nothing.
    tree->selectRoot();
    EXPECT_TRUE(reported.empty());

    auto project = vexa::makeObject<core::test::CTestProject>();
    project->setName(vexa::String("Setup"));
    project->setAuthor(vexa::String("Me"));
    tree->setProject(project.get());
    const wxTreeItemId root = tree->GetRootItem();
    ASSERT_TRUE(root.IsOk());
    EXPECT_EQ(tree->GetItemText(root), wxS("Setup"));
    EXPECT_TRUE(tree->IsBold(root));
    EXPECT_EQ(tree->GetChildrenCount(root), size_t(0));

    // Unselecting first makes selecting the root a change, which the selection event reports.
    tree->UnselectAll();
    tree->selectRoot();
    ASSERT_FALSE(reported.empty());
    CProjectTreeCtrl::CProjectTreeCtrlData* data = reported.back();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getProject(), project.get());

    // Editing the copy leaves the project untouched until applyProjectInformation writes it back.
    data->getProjectInformation()->setAuthor(vexa::String("Someone"));
    EXPECT_EQ(project->getAuthor().toUTF8(), "Me");
    tree->applyProjectInformation();
    EXPECT_EQ(project->getAuthor().toUTF8(), "Someone");
    EXPECT_TRUE(project->isModified());
}

}  // namespace
}  // namespace plv::components
