/*
 * Runs the main frame end to end on a real file. Each test writes a German language file into its
 * own folder under a temporary home, registers the formats, builds a CParlavoFrame and loads the
 * file. The frame's editing functions are then called directly, and the modal dialogs they open
 * are answered by TypeAndConfirm, AcceptImport and AnswerMessage. One test checks that edit,
 * verification, duplicate search and import change only what they should and that saving writes
 * those changes; the other checks that a broken or missing file yields a message and leaves the
 * project unmodified.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "app/DialogComparison.h"
#include "app/DialogEditTranslation.h"
#include "app/FrameEditing.h"
#include "app/tests/FrameTestSupport.h"
#include "core/TranslationFilters.h"
#include "core/TranslationInfos.h"
#include "ui/components/tests/SpellingFixture.h"

namespace {

using namespace plv::test;
using plv::CParlavoFrame;

// Types a translation into the edit dialog and confirms it.
class TypeAndConfirm : public wxExpectModalBase<plv::CDialogEditTranslation, TypeAndConfirm> {
public:
    explicit TypeAndConfirm(const char* text) : text(text) {}

protected:
    // Fills the editor and clicks OK by a direct event, returning the code OK set so the frame
    // treats the edit as confirmed.
    int OnInvoked(plv::CDialogEditTranslation* dialog) const override {
        dialog->getEditor()->SetText(wxString::FromUTF8(text));
        wxCommandEvent click(wxEVT_BUTTON, dialog->getOkButton()->GetId());
        click.SetEventObject(dialog->getOkButton());
        dialog->getOkButton()->ProcessWindowEvent(click);
        return dialog->GetReturnCode();
    }

private:
    const char* text;
};

// Accepts every take-over the import offers.
class AcceptImport : public wxExpectModalBase<plv::CDialogComparison, AcceptImport> {
protected:
    int OnInvoked(plv::CDialogComparison* dialog) const override {
        wxCommandEvent click(wxEVT_BUTTON, dialog->getAcceptButton()->GetId());
        click.SetEventObject(dialog->getAcceptButton());
        dialog->getAcceptButton()->ProcessWindowEvent(click);
        return dialog->GetReturnCode();
    }
};

class FrameEditingTest : public ShellTest<> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (IsSkipped()) return;
        if (!GermanSpelling::available()) GTEST_SKIP() << "hunspell-de-de is not installed";
        // The counter gives each test its own folder, so files from an earlier test never collide
        // with this one.
        folder = useTemporaryHome() / ("editing-" + std::to_string(++counter));
        std::filesystem::create_directories(folder);
        file = folder / "app_de-DE.orvlang";
        writeOrvLang(file, "de-DE", sampleEntries());
        plv::formats::registerFormats();
        vexa::get<plv::CAppInfo>();
        spelling = std::make_unique<GermanSpelling>();
        frame = new CParlavoFrame(nullptr);
        frame->init();
        frame->SetSize(0, 0, 1000, 700);
        frame->Show();
        wxTheApp->SetTopWindow(frame);
        ASSERT_TRUE(frame->loadFromFile(wxString::FromUTF8(file.string()), 0));
    }
    void TearDown() override {
        // The frame is destroyed only while it is still among the top-level windows.
        if (frame && wxTopLevelWindows.Find(frame)) frame->Destroy();
        if (wxTheApp) wxTheApp->ProcessIdle();
        spelling.reset();
    }
    // Searches the current project linearly by id and returns null when no entry has that id.
    vexa::P<plv::core::ITranslation> entry(const char* id) {
        vexa::P<plv::core::IProject> project = vexa::get<plv::CAppInfo>()->getCurrentProject();
        for (int32_t i = 0; i < project->getTranslationCount(); ++i)
            if (vexa::String::fromU16(project->getTranslationAt(i)->getId()).toUTF8() == id)
                return project->getTranslationAt(i);
        return nullptr;
    }

    static inline int counter = 0;
    std::filesystem::path folder;
    std::filesystem::path file;
    std::unique_ptr<GermanSpelling> spelling;
    CParlavoFrame* frame = nullptr;
};

TEST_F(FrameEditingTest, EditVerifyImportAndSaveKeepExactlyTheChanges) {
    int depth = 0;
    wxTEST_DIALOG(plv::frame::editTranslation(*frame, entry("file.close").get(), depth),
                  TypeAndConfirm("Datei schlie\xC3\x9F" "en"));
    // depth is passed by reference and must be back at 0 once the edit dialog has closed.
    EXPECT_EQ(depth, 0);

    wxString message;
    wxTEST_DIALOG(plv::frame::verifyTranslations(*frame, true), AnswerMessage(wxID_OK, &message));
    EXPECT_EQ(message, wxS("No mistakes were found."));

    wxTEST_DIALOG(plv::frame::translateDuplicates(*frame), AnswerMessage(wxID_OK, &message));
    EXPECT_EQ(message, wxS("No duplicates were found."));

    // A colleague's file: their translation of "New file" is taken over.
    const std::filesystem::path theirs = folder / "colleague_de-DE.orvlang";
    writeOrvLang(theirs, "de-DE",
                 {{"file.open", "Open file", "Datei öffnen"},
                  {"file.save", "Save file", "Datei speichern"},
                  {"file.close", "Close file", "Datei schließen"},
                  {"edit.copy", "Copy", "Kopieren"},
                  {"file.new", "New file", "Neue Datei"}});
    wxTEST_DIALOG(plv::frame::importFromFile(*frame, wxString::FromUTF8(theirs.string())), AcceptImport(),
                  AnswerMessage(wxID_OK).Optional());
    EXPECT_TRUE(entry("file.new")->hasInfo(nullptr, plv::translationinfo::originImported.get()));

    ASSERT_TRUE(frame->saveFile());
    // Each id maps to its default text and translation on disk, joined by " => ".
    const auto onDisk = entriesOnDisk(file);
    EXPECT_EQ(onDisk.at("file.new"), "New file => Neue Datei");
    EXPECT_EQ(onDisk.at("file.close"), "Close file => Datei schließen");
    EXPECT_EQ(onDisk.at("file.open"), "Open file => Datei öffnen");
    // Entries the edit and import did not touch are written back unchanged.
    EXPECT_EQ(onDisk.at("edit.copy"), "Copy => Kopieren");
}

TEST_F(FrameEditingTest, AFileThatCannotBeOpenedIsReportedAndNothingChanges) {
    const std::filesystem::path broken = folder / "broken_de-DE.orvlang";
    { std::ofstream(broken) << "not a language file"; }
    wxString message;
    wxTEST_DIALOG(plv::frame::importFromFile(*frame, wxString::FromUTF8(broken.string())),
                  AnswerMessage(wxID_OK, &message));
    // The error message names the file that could not be opened.
    EXPECT_TRUE(message.Contains(wxS("broken_de-DE.orvlang")));
    wxTEST_DIALOG(plv::frame::compareWithFile(*frame, wxString::FromUTF8((folder / "missing.orvlang").string())),
                  AnswerMessage(wxID_OK));
    // Neither failed call marks the current project as modified.
    EXPECT_FALSE(vexa::get<plv::CAppInfo>()->getCurrentProject()->isModified());
}

}  // namespace
