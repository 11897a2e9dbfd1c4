/*
 * Free functions in plv::frame carry out the main frame's editing, checking and comparing
 * commands, and the CParlavoFrame handlers at the end of the file forward to them. Each function
 * fetches the current project from CAppInfo and returns quietly when none is open. Entries that a
 * dialog or tool changed are pushed back into the frame's translation list, and then the title or
 * status bar is updated. Compare and import share openOtherFile, which uses a given path or asks
 * through the format file dialog, and shows any opening error in a message box. Import ends with a
 * verification run that is not explicit.
 */
#include "app/FrameEditing.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "app/AppInfo.h"
#include "app/DialogComparison.h"
#include "app/DialogEditTranslation.h"
#include "app/ParlavoFrame.h"
#include "app/ToolTranslateDuplicates.h"
#include "core/ConfigManager.h"
#include "core/ExceptionBase.h"
#include "core/TranslationFilters.h"
#include "formats/core/IFileFormat.h"
#include "formats/core/ProjectFactory.h"
#include "framework/core/Create.h"
#include "framework/win32/Pathes.h"
#include "ui/components/FormatFileDialog.h"
#include "ui/components/Status.h"
#include "ui/components/VerifyTranslations.h"
#include "wxutil/src/wxutil/SkinManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::frame {

namespace {

// Looks the text up by key, with the English text as its fallback.
wxString localized(const char* key, const char* english) {
    return vexa::localizeWx(vexa::String(key), vexa::String(english));
}

vexa::P<core::IProject> openProject() {
    return vexa::get<CAppInfo>()->getCurrentProject();
}

// Chooses and opens the other file of a comparison; null when the user
// cancelled or the file could not be opened (then the error was shown).
vexa::P<core::IProject> openOtherFile(CParlavoFrame& frame, uint32_t formatMask, wxString& path) {
    // `path` is in and out: when it is empty the user is asked, and the chosen path is written
    // back so the caller can put the file name into the dialog title.
    if (path.IsEmpty()) {
        components::CFormatFileDialog dialog(&frame, localized("plv.CParlavoFrame.dialog.importfile.title", "Import..."),
                                             wxFD_OPEN, formatMask);
        if (dialog.ShowModal() != wxID_OK) return nullptr;
        path = dialog.GetPath();
    }
    wxString problem;
    try {
        vexa::P<vexa::IURI> uri;
        vexa::pathToUri(uri, vexa::fromWxString(path));
        // When the factory returns null without throwing, the error box below still appears, with
        // empty error text.
        if (vexa::P<core::IProject> project = vexa::get<core::CProjectFactory>()->openProject(uri)) return project;
    } catch (const vexa::CException& error) {
        // Only vexa and standard exceptions are caught here; any other kind is passed up to the
        // caller.
        problem = vexa::toWxString(error.getMessage());
    } catch (const std::exception& error) {
        problem = wxString::FromUTF8(error.what());
    }
    // A wrong file must not end the program and lose the translator's work.
    wxString message = localized("plv.CParlavoFrame.message.error.exception.text",
                                 "An error occurred while opening the file \"%FILENAME%\".\n\nError:\n%ERROR%");
    message.Replace(wxS("%FILENAME%"), path);
    message.Replace(wxS("%ERROR%"), problem);
    wxMessageBox(message, localized("plv.CParlavoFrame.message.error.opening_file.title", "Error"),
                 wxOK | wxICON_ERROR, &frame);
    return nullptr;
}

wxString withFileName(const char* key, const char* english, const wxString& path) {
    wxString title = localized(key, english);
    // Only the name with its extension goes into the title; a path ending in "\work\de.po" gives
    // "de.po".
    title.Replace(wxS("%FILENAME%"), wxFileName(path).GetFullName());
    return title;
}

}  // namespace

void editTranslation(CParlavoFrame& frame, core::ITranslation* entry, int& modalDepth) {
    const vexa::P<core::IProject> project = openProject();
    // When there is no entry or no project, nothing happens and the modal depth is left unchanged.
    if (!entry || !project) return;
    components::CTranslationList* list = frame.getTranslationList();
    // The counter goes up before the find dialog is disabled. The find dialog comes back only when
    // the counter returns to 0, so an outer tool that shares this counter (CModalScope in the tool
    // commands) keeps it disabled.
    ++modalDepth;
    if (wxWindow* find = frame.getFindDialog()) find->Enable(false);
    {
        CDialogEditTranslation dialog(&frame, project.get(), list);
        dialog.setZoom(list->getZoom());
        dialog.setTranslation(entry);
        dialog.CentreOnParent(wxBOTH);
        dialog.ShowModal();
        const std::vector<vexa::P<core::ITranslation>> changed = dialog.getModifiedTranslations();
        // The list, the repaint and the title are touched only when the dialog reports modified
        // entries.
        if (!changed.empty()) {
            list->updateTranslations(changed);
            list->Refresh();
            frame.updateTitle();
        }
    }
    if (--modalDepth == 0)
        if (wxWindow* find = frame.getFindDialog()) find->Enable(true);
}

void verifyTranslations(CParlavoFrame& frame, bool explicitRun) {
    // When the setting is missing, it reads as true, so the automatic run happens.
    if (!explicitRun && !vexa::get<core::CConfigManager>()->readBool(wxS("verifier/verify_after_opening_file"), true))
        return;
    const vexa::P<core::IProject> project = openProject();
    if (!project) return;
    auto runner = vexa::makeObject<components::CVerifyTranslations>(project.get(), wxTheApp->GetTopWindow());
    // When execute returns false, no message is shown and the list gets no update.
    if (!runner->execute()) return;
    const int mistakes = runner->getMistakeCount();
    // The filters are applied again only when there are mistakes, before the error filter is
    // selected below.
    if (mistakes >= 1) frame.applyFilters();

    wxString message;
    if (mistakes < 1) {
        message = localized("plv.CParlavoFrame.message.warning.verify_translations.no_mistakes_found",
                            "No mistakes were found.");
    } else {
        message = localized("plv.CParlavoFrame.message.warning.verify_translations.found_mistakes",
                            "%COUNT_MISTAKES% mistakes in %COUNT_TRANSLATIONS% translations were found.");
        message.Replace(wxS("%COUNT_MISTAKES%"), wxString::Format(wxS("%d"), mistakes));
        message.Replace(wxS("%COUNT_TRANSLATIONS%"), wxString::Format(wxS("%d"), runner->getTranslationCount()));
        frame.getFilterTree()->selectFilter(filter::CTranslationFilterError::kind.get());
    }
    // An automatic run that finds nothing stays silent; an explicit run always reports, even "No
    // mistakes were found."
    if (explicitRun || mistakes >= 1)
        wxMessageBox(message, localized("plv.CParlavoFrame.message.verify_translations.title", "Information"),
                     wxOK | wxICON_EXCLAMATION, &frame);
    // The results are pushed into the list even when the count of mistakes is zero.
    frame.getTranslationList()->updateTranslations(runner->getResults());
    frame.getTranslationList()->Refresh();
}

void translateDuplicates(CParlavoFrame& frame) {
    const vexa::P<core::IProject> project = openProject();
    if (!project) return;
    const int count = project->getTranslationCount();
    vexa::P<core::IStatus> status = vexa::makeObject<components::CStatus>(&frame, true, true);
    status->setRange(count);
    status->setText(localized("plv.CParlavoFrame.status.translate_duplicates.text",
                              "Searching for duplicate translations..."));
    status->show();
    // The tool works on the current project directly; the filled entries are read back from it
    // afterwards.
    auto tool = vexa::makeObject<CToolTranslateDuplicates>(project.get());
    {
        // The guard lives only for the run, so it ends before the results message appears.
        components::CStatusGuard guard(status);
        int shownStep = -1;
        tool->executeAll([&](int done) {
            // Told only when the shown percentage changes.
            const int step = count > 0 ? int(int64_t(done) * 100 / count) : 0;
            if (step != shownStep) {
                shownStep = step;
                status->setProgress(done);
            }
            // The callback's result is whether the status window was not aborted.
            return !status->isAborted();
        });
    }

    const std::vector<vexa::P<core::ITranslation>> filled = tool->getModifiedTranslations();
    if (!filled.empty()) {
        frame.getTranslationList()->updateTranslations(filled);
        // The project is marked modified only when at least one duplicate was filled.
        project->setModified(true);
        frame.getFilterTree()->selectFilter(filter::CTranslationFilterDuplicate::kind.get());
    }
    wxString message;
    if (filled.empty()) {
        message = localized("plv.CParlavoFrame.message.information.translate_duplicates.no_duplicates_found",
                            "No duplicates were found.");
    } else {
        message = localized("plv.CParlavoFrame.message.information.translate_duplicates.duplicates_found",
                            "%COUNT% duplicates were translated.");
        message.Replace(wxS("%COUNT%"), wxString::Format(wxS("%zu"), filled.size()));
    }
    wxMessageBox(message,
                 localized("plv.CParlavoFrame.message.information.translate_duplicates.title", "Information"),
                 wxOK | wxICON_INFORMATION, &frame);
    // The title is updated whether or not anything was filled.
    frame.updateTitle();
}

void compareWithFile(CParlavoFrame& frame, const wxString& chosen) {
    const vexa::P<core::IProject> project = openProject();
    if (!project) return;
    wxString path = chosen;
    // FF_OPEN selects the file formats offered for comparing; import passes FF_IMPORT.
    const vexa::P<core::IProject> other = openOtherFile(frame, core::FF_OPEN, path);
    if (!other) return;
    CDialogComparison dialog(&frame, project.get(), other.get(), false);
    // The comparison window's geometry is restored from "windows/compare" and stored back after
    // the dialog closes. Import does neither.
    vexa::get<core::CConfigManager>()->restoreWindow(wxS("windows/compare"), &dialog);
    dialog.setZoom(frame.getTranslationList()->getZoom());
    dialog.SetTitle(withFileName("plv.CParlavoFrame.dialog.compare.title", "Compare [%FILENAME%]", path));
    dialog.CentreOnParent(wxBOTH);
    dialog.ShowModal();
    vexa::get<core::CConfigManager>()->storeWindow(wxS("windows/compare"), &dialog);
}

void importFromFile(CParlavoFrame& frame, const wxString& chosen) {
    const vexa::P<core::IProject> project = openProject();
    if (!project) return;
    wxString path = chosen;
    const vexa::P<core::IProject> other = openOtherFile(frame, core::FF_IMPORT, path);
    if (!other) return;
    const orv_lang::CLanguageID mine = project->getTargetLanguage();
    const orv_lang::CLanguageID theirs = other->getTargetLanguage();
    // A different target language only causes a warning, and the import goes on.
    if (!mine.equals(theirs))
        wxMessageBox(localized("plv.CParlavoFrame.message.warning.import_different_language.text",
                               "The file you are trying to import uses a different language and can cause errors."),
                     localized("plv.CParlavoFrame.message.warning.import_different_language.title", "Warning"),
                     wxOK | wxICON_EXCLAMATION, &frame);
    CDialogComparison dialog(&frame, project.get(), other.get(), true);
    dialog.SetTitle(withFileName("plv.CDialogComparison.import.title", "Import [%FILENAME%]", path));
    dialog.setZoom(frame.getTranslationList()->getZoom());
    dialog.CentreOnParent(wxBOTH);
    // Any result other than resultOk leaves the project unmodified and the list untouched.
    if (dialog.ShowModal() != CDialogComparison::resultOk) return;
    project->setModified(true);
    frame.getFilterTree()->selectFilter(filter::CTranslationFilterImported::kind.get());
    frame.getTranslationList()->updateTranslations(dialog.getModifiedTranslations());
    // Not explicit: the check runs only when the setting asks for it, and it speaks only if it
    // finds mistakes.
    verifyTranslations(frame, false);
    frame.updateStatusBar();
}

}  // namespace plv::frame

namespace plv {

void CParlavoFrame::editTranslation(const vexa::P<core::ITranslation>& entry) {
    // Passes the frame's own modal counter, the same one the tool commands' CModalScope uses.
    frame::editTranslation(*this, entry.get(), modalDepth);
}

void CParlavoFrame::verifyTranslations(bool explicitRun) {
    frame::verifyTranslations(*this, explicitRun);
}

void CParlavoFrame::onMenuEditTranslateClick(wxCommandEvent&) {
    // The list is repainted and the status bar updated even when nothing is selected.
    if (const vexa::P<core::ITranslation> entry = translationList->getSelectedTranslation()) editTranslation(entry);
    translationList->Refresh();
    updateStatusBar();
}

void CParlavoFrame::onTranslationActivated(components::CTranslationListTranslationEvent& event) {
    if (const vexa::P<core::ITranslation> entry = event.getTranslation()) editTranslation(entry);
    translationList->Refresh();
    updateStatusBar();
    // Skip lets further handlers of the activation event run as well.
    event.Skip();
}

void CParlavoFrame::onMenuToolsVerifyClick(wxCommandEvent&) {
    verifyTranslations(true);
}

void CParlavoFrame::onMenuToolsTranslateDuplicatesClick(wxCommandEvent&) {
    frame::translateDuplicates(*this);
}

void CParlavoFrame::onMenuFileCompareClick(wxCommandEvent&) {
    // The empty default path makes the file dialog ask for the other file.
    frame::compareWithFile(*this);
}

void CParlavoFrame::onMenuFileImportClick(wxCommandEvent&) {
    frame::importFromFile(*this);
}

}  // namespace plv
