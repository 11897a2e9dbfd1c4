// A main window over a folder of the test's own, language files with their
// descriptive properties, and answers to the dialogs that opening a file
// shows.
#pragma once

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/log.h>
#include <wx/modalhook.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/DialogProjectProperties.h"
#include "app/tests/FrameTestSupport.h"
#include "core/WxText.h"
#include "formats/core/LanguageFileHelpers.h"
#include "ui/components/DialogLanguageSelect.h"

namespace plv::test {

inline wxString wx(const std::filesystem::path& path) {
    return wxString::FromUTF8(path.string());
}

inline vexa::P<core::IProject> openOnDisk(const std::filesystem::path& file) {
    vexa::P<vexa::IURI> uri;
    vexa::pathToUri(uri, vexa::String::fromUTF8(file.string()));
    return vexa::get<core::CProjectFactory>()->openProject(uri);
}

struct FileProperties {
    const char* name = "";
    const char* author = "";
    const char* mail = "";
    const char* comment = "";
};

// Writes the properties into a language file on disk through its format.
inline void setFileProperties(const std::filesystem::path& file, const FileProperties& properties) {
    vexa::P<core::IProject> project = openOnDisk(file);
    project->setName(vexa::String::fromUTF8(properties.name));
    project->setAuthor(vexa::String::fromUTF8(properties.author));
    project->setMail(vexa::String::fromUTF8(properties.mail));
    project->setComment(vexa::String::fromUTF8(properties.comment));
    vexa::P<vexa::IURI> uri;
    vexa::pathToUri(uri, vexa::String::fromUTF8(file.string()));
    project->saveToFile(uri);
}

// Entry id -> default text of the open project.
inline std::map<std::string, std::string> defaultTexts(CParlavoFrame* frame) {
    std::map<std::string, std::string> texts;
    vexa::P<core::IProject> project = vexa::get<CAppInfo>()->getCurrentProject();
    for (int32_t i = 0; project && i < project->getTranslationCount(); ++i) {
        vexa::P<core::ITranslation> entry = project->getTranslationAt(i);
        texts[vexa::String::fromU16(entry->getId()).toUTF8()] = vexa::String::fromU16(entry->getDefaultText()).toUTF8();
    }
    return texts;
}

// Picks a language in the source-language dialog (Skip when `tag` is
// empty) and keeps the languages it offered, in their order.
class ChooseSourceLanguage : public wxExpectModalBase<components::CDialogLanguageSelect, ChooseSourceLanguage> {
public:
    ChooseSourceLanguage(const char* tag, std::vector<std::string>* offered) : tag(tag), offered(offered) {}

protected:
    int OnInvoked(components::CDialogLanguageSelect* dialog) const override {
        components::CComboBoxLanguageCountry* box = dialog->getLanguageBox();
        for (unsigned i = 1; i < box->GetCount(); ++i) {
            box->SetSelection(int(i));
            offered->push_back(vexa::String::fromU16(core::languageIDToString(box->getSelectedLanguage())).toUTF8());
        }
        box->SetSelection(0);
        wxButton* button = dialog->getSkipButton();
        if (*tag) {
            box->selectLanguage(orv_lang::CLanguageID(vexa::String(tag), orv_lang::ByLanguageTag));
            button = dialog->getOkButton();
        }
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
        return dialog->GetReturnCode();
    }

private:
    const char* tag;
    std::vector<std::string>* offered;
};

// Runs a test's own steps on the project properties dialog, which then ends
// as its OK or Cancel button ends it.
template <class Steps>
class DriveProperties : public wxExpectModalBase<CDialogProjectProperties, DriveProperties<Steps>> {
public:
    explicit DriveProperties(Steps steps) : steps(steps) {}

protected:
    int OnInvoked(CDialogProjectProperties* dialog) const override {
        wxButton* button = steps(*dialog) ? dialog->getOkButton() : dialog->getCancelButton();
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
        return dialog->GetReturnCode();
    }

private:
    Steps steps;
};

// Notes every dialog that would be shown and cancels it, for the paths on
// which none may appear.
class RefuseDialogs : public wxModalDialogHook {
public:
    RefuseDialogs() { Register(); }
    ~RefuseDialogs() override { Unregister(); }
    std::vector<wxString> shown;

protected:
    int Enter(wxDialog* dialog) override {
        shown.push_back(dialog->GetTitle());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// Keeps the errors reported through the toolkit's log.
class KeptErrors : public wxLog {
public:
    KeptErrors() : previous(wxLog::SetActiveTarget(this)) {}
    ~KeptErrors() override { wxLog::SetActiveTarget(previous); }
    wxString text;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& line) override {
        if (level <= wxLOG_Error) text << line << "\n";
    }

private:
    wxLog* previous;
};

// A main window shown over a fresh folder of the test's own.
class FrameInFolderTest : public ShellTest<> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (IsSkipped()) return;
        folder = useTemporaryHome() / ("opening-" + std::to_string(++counter));
        std::filesystem::create_directories(folder);
        formats::registerFormats();
        vexa::get<CAppInfo>();
    }
    void TearDown() override {
        if (frame && wxTopLevelWindows.Find(frame)) frame->Destroy();
        if (wxTheApp) wxTheApp->ProcessIdle();
    }
    CParlavoFrame* makeFrame() {
        frame = new CParlavoFrame(nullptr);
        frame->init();
        frame->SetSize(0, 0, 1000, 700);
        frame->Show();
        wxTheApp->SetTopWindow(frame);
        return frame;
    }
    static std::filesystem::path dataFile(const char* name) {
        return std::filesystem::path(PLV_TEST_DATA) / "opening" / name;
    }

    static inline int counter = 0;
    std::filesystem::path folder;
    CParlavoFrame* frame = nullptr;
};

}  // namespace plv::test
