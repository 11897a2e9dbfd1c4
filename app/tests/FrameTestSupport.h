// Driving the main frame in tests: commands by id, update-UI answers, find
// events, answers to message boxes, and language files on disk.
#pragma once

#include <gtest/gtest.h>

#include <wx/fdrepdlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/AppInfo.h"
#include "app/ParlavoFrame.h"
#include "app/tests/AppTestSupport.h"
#include "formats/core/ProjectFactory.h"
#include "formats/registry/FormatRegistration.h"

namespace plv::test {

// Answers a message box and keeps its text for the test to check.
class AnswerMessage : public wxExpectModalBase<wxMessageDialog, AnswerMessage> {
public:
    AnswerMessage(int answer, wxString* seen = nullptr) : answer(answer), seen(seen) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        if (seen) *seen = dialog->GetMessage();
        return answer;
    }

private:
    int answer;
    wxString* seen;
};

inline void command(CParlavoFrame* frame, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
}

inline bool enabled(CParlavoFrame* frame, int id) {
    wxUpdateUIEvent event(id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
    return !event.GetSetEnabled() || event.GetEnabled();
}

inline void find(CParlavoFrame* frame, wxEventType type, const wxString& text, const wxString& replacement,
                 int flags = wxFR_DOWN) {
    wxFindDialogEvent event(type, wxID_ANY);
    event.SetFindString(text);
    event.SetReplaceString(replacement);
    event.SetFlags(flags);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
}

// Entry id -> "default text => translation", read from disk as a new
// project through the formats.
inline std::map<std::string, std::string> entriesOnDisk(const std::filesystem::path& file) {
    vexa::P<vexa::IURI> uri;
    vexa::pathToUri(uri, vexa::String::fromUTF8(file.string()));
    vexa::P<core::IProject> project = vexa::get<core::CProjectFactory>()->openProject(uri);
    std::map<std::string, std::string> entries;
    for (int32_t i = 0; i < project->getTranslationCount(); ++i) {
        vexa::P<core::ITranslation> entry = project->getTranslationAt(i);
        entries[vexa::String::fromU16(entry->getId()).toUTF8()] =
            vexa::String::fromU16(entry->getDefaultText()).toUTF8() + " => " +
            vexa::String::fromU16(entry->getTranslation()).toUTF8();
    }
    return entries;
}

inline const std::vector<Entry>& sampleEntries() {
    static const std::vector<Entry> entries = {
        {"file.open", "Open file", "Datei öffnen"},
        {"file.save", "Save file", "Datei speichern"},
        {"file.close", "Close file", ""},
        {"edit.copy", "Copy", "Kopieren"},
        {"file.new", "New file", ""},
    };
    return entries;
}

}  // namespace plv::test
