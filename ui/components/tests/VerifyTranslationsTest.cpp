/*
 * Runs CVerifyTranslations over a CTestProject whose target language is German, and checks three
 * results: its mistake count, its count of translations with mistakes, and its list of entries
 * whose misspelling notes changed. The fixture skips every test when the German dictionary is not
 * installed. The cases cover a hidden entry, an entry emptied after an earlier check, a second run
 * on the same runner, a runner with an owner window and a runner without a project.
 */
#include "ui/components/VerifyTranslations.h"

#include <memory>

#include "core/TranslationInfoMisspelling.h"
#include "core/TranslationInfos.h"
#include "formats/core/tests/TestProject.h"
#include "ui/components/tests/ComponentTest.h"
#include "ui/components/tests/SpellingFixture.h"

namespace plv::components {
namespace {

using core::test::u16;

class VerifyTranslationsTest : public test::ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        if (IsSkipped()) return;
        // GTEST_SKIP returns from SetUp, so the spelling fixture and the project are never made
        // and the test body does not run.
        if (!plv::test::GermanSpelling::available()) GTEST_SKIP() << "hunspell-de-de is not installed";
        spelling = std::make_unique<plv::test::GermanSpelling>();
        project = vexa::makeObject<core::test::CTestProject>();
        project->setTargetLanguage(plv::test::GermanSpelling::german());
    }

    // An entry counts as noted when it carries an info of the misspelling kind.
    static bool hasMisspelling(core::ITranslation* entry) {
        return entry->hasInfo(verifier::CTranslationInfoMisspelling::kind.get(), nullptr);
    }

    std::unique_ptr<plv::test::GermanSpelling> spelling;
    vexa::P<core::test::CTestProject> project;
};

TEST_F(VerifyTranslationsTest, CountsTheMistakesAndReportsEveryEntryWhoseNotesChanged) {
    // Expected totals: two mistakes here and one in c give 3 mistakes in 2 translations. The
    // hidden d is neither counted nor noted, and e is reported only because its old note is
    // removed.
    auto twoWrong = project->add("a", "Das Hauss hat Fenstr", "The house has windows");
    auto right = project->add("b", "Die Datei", "The file");
    auto oneWrong = project->add("c", "Ein Feler", "An error");
    auto hidden = project->add("d", "Hauss", "House");
    hidden->setVisible(false);
    // Emptied after an earlier run: its old note points into a text that is gone.
    auto emptied = project->add("e", "Fenstr", "Window");
    // Checking e alone first gives it a note, so the run has a note to take away.
    emptied->verify();
    ASSERT_TRUE(hasMisspelling(emptied.get()));
    emptied->setTranslation(u"");

    auto runner = vexa::makeObject<CVerifyTranslations>(project.get(), nullptr);
    EXPECT_TRUE(runner->execute());
    EXPECT_EQ(runner->getMistakeCount(), 3);
    EXPECT_EQ(runner->getTranslationCount(), 2);
    std::vector<core::ITranslation*> results;
    for (const auto& entry : runner->getResults()) results.push_back(entry.get());
    // Results keep the order in which the entries were added.
    EXPECT_EQ(results, (std::vector<core::ITranslation*>{twoWrong.get(), oneWrong.get(), emptied.get()}));
    EXPECT_FALSE(hasMisspelling(right.get()));
    EXPECT_FALSE(hasMisspelling(hidden.get()));
    EXPECT_FALSE(hasMisspelling(emptied.get()));

    // A second run starts from zero and finds the same.
    oneWrong->setTranslation(u"Ein Fehler");
    EXPECT_TRUE(runner->execute());
    EXPECT_EQ(runner->getMistakeCount(), 2);
    EXPECT_EQ(runner->getTranslationCount(), 1);
    EXPECT_EQ(runner->getResults().size(), size_t(2));
}

TEST_F(VerifyTranslationsTest, WithAnOwnerAStatusWindowIsShownAndClosedAgain) {
    wxTheApp->SetTopWindow(frame);
    auto runner = vexa::makeObject<CVerifyTranslations>(project.get(), frame);
    EXPECT_TRUE(runner->execute());
    EXPECT_EQ(runner->getMistakeCount(), 0);
    project->add("a", "Hauss", "House");
    EXPECT_TRUE(runner->execute());
    EXPECT_EQ(runner->getMistakeCount(), 1);
    EXPECT_TRUE(frame->IsEnabled());
    // Every other top-level window, including the status window, must be hidden after each run.
    for (wxWindow* window : wxTopLevelWindows) EXPECT_TRUE(window == frame || !window->IsShown());
}

TEST(VerifyTranslationsWithoutProject, DoesNothing) {
    auto runner = vexa::makeObject<CVerifyTranslations>(nullptr, nullptr);
    EXPECT_TRUE(runner->execute());
    EXPECT_EQ(runner->getMistakeCount(), 0);
    EXPECT_TRUE(runner->getResults().empty());
}

}  // namespace
}  // namespace plv::components
