// The main frame's files: opening, showing and closing a project, the save
// question, saving, exporting and the file commands.
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "app/AppInfo.h"
#include "app/DialogProjectProperties.h"
#include "app/ParlavoFrame.h"
#include "app/ParlavoFrameSupport.h"
#include "core/ConfigManager.h"
#include "core/ExceptionBase.h"
#include "core/GuidConstant.h"
#include "core/RecentFiles.h"
#include "core/WxText.h"
#include "formats/core/FileFormatFactory.h"
#include "formats/core/LanguageFileHelpers.h"
#include "formats/core/ProjectExceptions.h"
#include "formats/core/ProjectFactory.h"
#include "framework/core/URIErrors.h"
#include "framework/win32/Pathes.h"
#include "ui/components/DialogLanguageSelect.h"
#include "ui/components/FormatFileDialog.h"
#include "ui/components/PanelTextSearch.h"
#include "ui/components/Status.h"
#include "ui/components/TranslationFileFinder.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

using frame::formatOf;
using frame::skinBitmap;
using frame::text;

namespace {

// The program's own project files carry their languages and are never
// completed from a sibling.
constinit core::CGuidConstant projectFormatGuid{"DDEFCE2A-C9E8-4C6E-B604-9B6468BDCFC4"};

vexa::P<vexa::IURI> fileUri(const wxString& path) {
    vexa::P<vexa::IURI> uri;
    vexa::pathToUri(uri, vexa::fromWxString(path));
    return uri;
}

// The file itself when it exists, else the one file of its folder whose name
// equals it ignoring case: the sibling's name is built from a lower-case
// code while the files carry "en-US".
wxString existingFileIgnoringCase(const wxString& path) {
    // Returns the URI form of a wx path; opening, saving and exporting all pass their paths
    // through here before handing them to the project code.
    if (wxFileName::FileExists(path)) return path;
    const wxFileName wanted(path);
    wxDir folder(wanted.GetPath());
    // An unreadable folder gives an empty string, which the callers treat as "no such file".
    if (!folder.IsOpened()) return {};
    wxString name;
    wxString found;
    // Only plain files are listed. When several names match ignoring case, the lexically smallest
    // wins, so the result does not depend on listing order. For example, with "App_EN-US.xml" and
    // "app_en-US.xml" both present, 'A' (65) sorts before 'a' (97) and the first is chosen.
    for (bool more = folder.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = folder.GetNext(&name))
        if (name.IsSameAs(wanted.GetFullName(), false) && (found.empty() || name < found)) found = name;
    // The match is rebuilt as a full path in the wanted folder; no match gives an empty string.
    return found.empty() ? wxString() : wxFileName(wanted.GetPath(), found).GetFullPath();
}

// format must not be null, since it is dereferenced here; the answer compares its GUID with
// projectFormatGuid.
bool isProjectFormat(core::IFileFormat* format) {
    return projectFormatGuid.isGUIDOf(format->getGuid().get());
}

// Each status carries the message and, when skinBitmap finds the named picture, that bitmap;
// otherwise it shows only the text.
vexa::P<core::IStatus> makeStatus(wxWindow* parent, const char* picture, const wxString& message) {
    vexa::P<core::IStatus> status;
    vexa::createObjectAs<components::CStatus>(status, parent, false, false);
    if (const wxBitmap* bitmap = skinBitmap(picture)) status->setBitmap(*bitmap);
    status->setText(message);
    return status;
}

}  // namespace

void CParlavoFrame::showError(const wxString& message, const wxString& title) {
    wxMessageBox(message, title, wxOK | wxICON_ERROR, this);
}

// True only when the project was opened and shown. False when an exception was caught or the
// properties dialog was cancelled; a failed open from the recent-files menu then drops that entry.
bool CParlavoFrame::loadFromFile(const wxString& path, int productFile) {
    frame::logInfo(wxString::Format("CParlavoFrame::loadFromFile(%s)", path));
    components::CStatusGuard status(
        makeStatus(this, "16x16_Open.png", text("plv.CParlavoFrame.status.loadfile.text", "Loading...")));
    status->show();

    // Substitutes %FILENAME% with the path and, only when an error is given, %ERROR% with its
    // message; the text used with a null error has no %ERROR%.
    auto replaced = [&path](wxString message, const vexa::CException* error) {
        message.Replace("%FILENAME%", path);
        if (error) message.Replace("%ERROR%", vexa::toWxString(error->getMessage()));
        return message;
    };
    try {
        vexa::P<core::IProject> project = vexa::get<core::CProjectFactory>()->openProject(fileUri(path));
        // The format is looked up by the GUID the opened project reports, and completeDefaultTexts
        // dereferences it.
        vexa::P<core::IFileFormat> format = core::getFileFormatFactory()->getFormatByGuid(project->getFormatGuid());
        // This runs before the language check; if opening the sibling throws, the exception
        // reaches the catches below and the whole open fails.
        completeDefaultTexts(project, format, path, productFile);

        const orv_lang::CLanguageID language = project->getTargetLanguage();
        // An invalid or empty target language sends the translator to the properties dialog;
        // cancelling it returns false before anything on screen has changed.
        if (!language.isValid() || language.isEmpty()) {
            wxLogError("%s", text("plv.CParlavoFrame.exception.language_id_not_valid",
                                  "The language of this project is not valid. Please check the properties of the "
                                  "project and correct the language settings."));
            CDialogProjectProperties properties(this, project.get(), false);
            properties.CentreOnParent(wxBOTH);
            if (properties.ShowModal() != CDialogProjectProperties::resultOk) {
                status.hide();
                return false;
            }
            // A language corrected in the dialog exists only in memory, so the project is marked
            // modified and the save question will cover it.
            project->setModified(true);
        }

        // Everything that can fail has run: only now does the window change,
        // so a failed open leaves what was open as it was.
        auto& appInfo = vexa::get<CAppInfo>();
        // The previous project is dropped here, just before the new one's file name and product
        // flag are recorded.
        appInfo->clearCurrentProject();
        appInfo->setCurrentFileName(path);
        appInfo->setProductFileFlag(productFile);
        // Only ordinary files go into the recent list; the path is removed and then added again,
        // so it is re-entered rather than listed beside its old entry.
        if (productFile == 0) {
            auto& recentFiles = vexa::get<core::CRecentFiles>();
            recentFiles->removeFile(wxFileName(path));
            recentFiles->addFile(wxFileName(path));
            recentFiles->fillMenu(recentFilesMenu);
        }
        showProject(project);
        status.hide();
    } catch (const core::CProjectException& error) {
        status.hide();
        showError(replaced(text("plv.CParlavoFrame.message.error.exception.text",
                                "An error occurred while opening the file \"%FILENAME%\".\n\nError:\n%ERROR%"),
                           &error),
                  text("plv.CParlavoFrame.message.error.opening_file.title", "Error"));
        return false;
    } catch (const core::CExceptionBase& error) {
        status.hide();
        showError(replaced(text("plv.CParlavoFrame.message.exception.exception.text",
                                "An exception occurred while opening the file \"%FILENAME%\".\n\nError:\n%ERROR%"),
                           &error),
                  text("plv.CParlavoFrame.message.exception.exception.title", "Error"));
        return false;
    } catch (const vexa::CFileNotFoundError& error) {
        status.hide();
        showError(vexa::toWxString(error.getMessage()),
                  text("plv.CParlavoFrame.message.exception.exception.title", "Error"));
        return false;
    } catch (const std::exception&) {
        status.hide();
        showError(replaced(text("plv.CParlavoFrame.message.error.opening_file.text",
                                "An error occurred while opening the file \"%FILENAME%\". Maybe the file is broken."),
                           nullptr),
                  text("plv.CParlavoFrame.message.error.opening_file.title", "Error"));
        return false;
    }
    // The file is open by now: a verification that fails is logged, and the
    // translator keeps the file rather than being told it could not be opened.
    try {
        verifyTranslations(false);
    } catch (const std::exception& error) {
        frame::logError(wxString::Format("CParlavoFrame::loadFromFile(%s): verification failed: %s", path,
                                         wxString::FromUTF8(error.what())));
    }
    return true;
}

// Does nothing unless the conditions below hold. The sibling's matching translations are copied
// into the freshly opened project.
void CParlavoFrame::completeDefaultTexts(const vexa::P<core::IProject>& project,
                                         const vexa::P<core::IFileFormat>& format, const wxString& path,
                                         int productFile) {
    auto& configuration = vexa::get<core::CConfigManager>();
    // Skipped for the program's own project format, for formats flagged FF_OWN_LANGUAGES, for
    // product files, and when the setting is off (it defaults to on).
    if (isProjectFormat(format.get()) || (format->getFlags() & core::FF_OWN_LANGUAGES) || productFile != 0 ||
        !configuration->readBool("default_source_langid_enabled", true))
        return;
    const orv_lang::CLanguageID target = project->getTargetLanguage();
    // An empty target language cannot be replaced in the file name, so there is no sibling to look
    // for.
    if (target.isEmpty()) return;

    // The source comes from the settings, "en-us" by default, and is tried first as the full tag
    // and then as its language code alone, so "en-us" also tries "en".
    const orv_lang::CLanguageID source(vexa::fromWxString(configuration->readString("default_source_langid", "en-us")),
                                       orv_lang::ByLanguageTag);
    const orv_lang::CLanguageID sourceLanguageOnly(vexa::String(source.getLanguageCode2()), orv_lang::ByISO639_1);
    const std::u16string own = core::toU16(path);
    wxString sibling;
    for (const orv_lang::CLanguageID& candidate : {source, sourceLanguageOnly}) {
        if (!candidate.isValid() || candidate.isEmpty()) continue;
        const std::u16string name = core::replaceLanguageInURI(own, target, candidate);
        // An unchanged name means the path holds no language code that could be replaced, so this
        // candidate is skipped.
        if (name == own) continue;
        sibling = existingFileIgnoringCase(core::toWx(name));
        // Rejecting the file itself matters when target and candidate differ only in case. With
        // target "en-US" and source "en-us", the case-insensitive search finds the project's own
        // file, and comparing against path throws that match away.
        if (!sibling.empty() && sibling != path) break;
        // Cleared so that a rejected match is not left in sibling after the last candidate.
        sibling.clear();
    }
    if (sibling.empty()) sibling = askSourceLanguageFile(path, target);
    if (sibling.empty()) return;
    // An exception while opening the sibling is not caught here; it propagates to loadFromFile,
    // which reports the open as failed.
    vexa::P<core::IProject> sourceProject = vexa::get<core::CProjectFactory>()->openProject(fileUri(sibling));
    core::copyMatchingTranslations(project.get(), sourceProject.get());
}

wxString CParlavoFrame::askSourceLanguageFile(const wxString& path, const orv_lang::CLanguageID& target) {
    components::CDialogLanguageSelect dialog(this);
    const std::u16string own = core::toU16(path);
    // The finder scans the project's folder with a mask built from the project's name and its
    // target language.
    auto finder = vexa::makeObject<components::CTranslationFileFinder>(
        wxFileName(path).GetPath(), core::toWx(core::makeLanguageFileMask(own, target)), 0);
    finder->execute();
    // Only languages with as many files as the fullest one form a complete
    // set to take the default texts from.
    int offered = 0;
    for (int i = 0; i < finder->getLanguageCount(); ++i) {
        const orv_lang::CLanguageID language = finder->getLanguageAt(i);
        // Example: a folder holding 3 German, 3 French and 2 Italian files has a maximum of 3, so
        // German and French are offered and Italian is not; the target language is never offered.
        if (finder->getFileCount(i) != finder->getMaxFileCount() || language.equals(target)) continue;
        dialog.addLanguage(language);
        ++offered;
    }
    // With nothing to offer, no dialog is shown and the caller gets an empty string.
    if (offered == 0) return {};
    dialog.CentreOnParent(wxBOTH);
    if (dialog.ShowModal() != wxID_OK) return {};
    const std::u16string chosen = core::replaceLanguageInURI(own, target, dialog.getSelectedLanguage());
    // The chosen file may still be missing on disk, and then existingFileIgnoringCase returns an
    // empty string.
    if (chosen == own) return {};
    return existingFileIgnoringCase(core::toWx(chosen));
}

void CParlavoFrame::showProject(const vexa::P<core::IProject>& project) {
    // The project becomes current before the list is refilled from it and before the tree, status
    // bar, title and Show Id item are updated.
    vexa::get<CAppInfo>()->setCurrentProject(project);
    translationList->clear();
    translationList->addTranslations(project.get());
    searchPanel->close();
    translationList->SetFocus();
    // Selecting "All" in the rebuilt tree fills the list's rows.
    rebuildFilterTree();
    updateStatusBar();
    updateTitle();
    updateShowIdMenuItem();
}

// The list's rows and filters are cleared and the empty filter applied before the current project
// is dropped, so the list holds nothing of the closed project.
void CParlavoFrame::closeProject() {
    translationList->clear();
    translationList->clearFilters();
    translationList->applyFilters();
    // The current project is cleared before the Show Id item, status bar, tree and title are
    // updated.
    vexa::get<CAppInfo>()->clearCurrentProject();
    updateShowIdMenuItem();
    updateStatusBar();
    rebuildFilterTree();
    updateTitle();
    searchPanel->close();
    translationList->SetFocus();
}

// With no project, or none modified, this is true at once. Yes returns saveFile's result, which is
// false when Save As is cancelled, No returns true, and Cancel or closing the box returns false.
bool CParlavoFrame::askSaveChanges() {
    vexa::P<core::IProject> project = vexa::get<CAppInfo>()->getCurrentProject();
    if (!project || !project->isModified()) return true;
    const int answer = wxMessageBox(
        text("plv.CParlavoFrame.message.question.save_changes_to_file.text", "Save changes?"),
        text("plv.CParlavoFrame.message.question.save_changes_to_file.title", "Save"),
        wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
    if (answer == wxYES) return saveFile();
    return answer == wxNO;
}

bool CParlavoFrame::saveFile() {
    frame::logInfo("CParlavoFrame::saveFile()");
    auto& appInfo = vexa::get<CAppInfo>();
    // An empty file name, a path that gives no URI, or a parent folder that does not exist sends
    // the save to Save As. Save As is also reached after a failed in-place save.
    const wxString path = wxFileName(appInfo->getCurrentFileName()).GetFullPath();
    vexa::P<vexa::IURI> uri;
    vexa::get<vexa::IPathes>()->fromSystemPath(uri, vexa::fromWxString(path));
    vexa::P<vexa::IURI> folder = uri ? uri->getParentFolderURI() : nullptr;
    if (!path.empty() && folder && vexa::get<vexa::ISystem>()->folderExists(folder.get())) {
        vexa::P<core::IFileFormat> format = formatOf(appInfo->getCurrentProject().get());
        if (format && saveToFile(format, path)) return true;
    }
    return saveFileAs();
}

bool CParlavoFrame::saveFileAs() {
    frame::logInfo("CParlavoFrame::saveFileAs()");
    vexa::P<core::IProject> project = vexa::get<CAppInfo>()->getCurrentProject();
    // The dialog offers only formats flagged FF_SAVE and starts on the project's own format.
    components::CFormatFileDialog dialog(this, project.get(), text("plv.CParlavoFrame.dialog.savefile.title", "Save..."),
                                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT, core::FF_SAVE);
    dialog.selectFormat(project.get());
    if (dialog.ShowModal() != wxID_OK) return false;
    vexa::P<core::IFileFormat> format = dialog.getSelectedFilter();
    // When the dialog names no format, the project's own format is used; with none at all, nothing
    // is written.
    if (!format) format = formatOf(project.get());
    if (!format) return false;
    return saveToFile(format, dialog.GetPath());
}

bool CParlavoFrame::saveToFile(const vexa::P<core::IFileFormat>& format, const wxString& path) {
    frame::logInfo(wxString::Format("CParlavoFrame::saveToFile(%s)", path));
    auto& appInfo = vexa::get<CAppInfo>();
    vexa::P<core::IProject> project = appInfo->getCurrentProject();
    if (!project || !format) return false;
    // The folder's write permission is checked before anything is written, and a failure is only
    // logged as an error and returns false.
    if (!wxFileName(path).IsDirWritable()) {
        wxLogError("%s", text("plv.CParlavoFrame.exception.no_write_permission",
                              "You don't have write permissions for this folder. Please choose another folder."));
        return false;
    }
    vexa::get<core::CProjectFactory>()->applyCreationTool(project);

    components::CStatusGuard status(
        makeStatus(this, "16x16_Save.png", text("plv.CParlavoFrame.status.savefile.text", "Saving...")));
    status->show();
    // A conversion is written from a copy, which becomes the open project
    // only once it is on disk: a failed write leaves the open project, its
    // format and its file name as they were.
    vexa::P<core::IProject> written = project;
    try {
        vexa::P<vexa::IGUID> chosen = format->getGuid();
        // A missing or different GUID on the chosen format means a conversion, so a new project of
        // that format is filled by assign from the open one.
        if (!chosen || !chosen->equals(project->getFormatGuid().get())) {
            written = format->createProject();
            if (!written) throw vexa::CException(vexa::String("The format cannot hold this project."),
                                                 vexa::String("CParlavoFrame"));
            written->assign(project);
        }
        written->saveToFile(fileUri(path));
    } catch (const std::exception& error) {
        const wxString message = wxString::FromUTF8(error.what());
        frame::logError(wxString::Format("CParlavoFrame::saveToFile(%s): %s", path, message));
        status.hide();
        wxString shown = text("plv.CParlavoFrame.message.error.saving_file.text",
                              "The file \"%FILENAME%\" could not be saved. The file on disk was not changed.\n\n"
                              "Error:\n%ERROR%");
        shown.Replace("%FILENAME%", path);
        shown.Replace("%ERROR%", message);
        showError(shown, text("plv.CParlavoFrame.message.error.saving_file.title", "Error"));
        return false;
    }
    status.hide();
    // Only after a successful conversion does the copy replace the open project, and showProject
    // rebuilds the list from it.
    if (written.get() != project.get()) {
        appInfo->setCurrentProject(written);
        showProject(written);
    }
    appInfo->setCurrentFileName(path);
    translationList->Refresh(true);
    // The modified flag is cleared before the status bar and title are updated at the end.
    written->setModified(false);
    // The file enters the recent list only when the saved project's format is flagged FF_SAVE.
    if (vexa::P<core::IFileFormat> savedFormat = formatOf(written.get());
        savedFormat && (savedFormat->getFlags() & core::FF_SAVE)) {
        auto& recentFiles = vexa::get<core::CRecentFiles>();
        recentFiles->addFile(wxFileName(path));
        recentFiles->fillMenu(recentFilesMenu);
    }
    updateStatusBar();
    updateTitle();
    return true;
}

// Always writes through a new project of the given format, even when it matches the open one. The
// current project, its file name and its modified flag are never changed.
bool CParlavoFrame::exportToFile(const vexa::P<core::IFileFormat>& format, const wxString& path) {
    vexa::P<core::IProject> project = vexa::get<CAppInfo>()->getCurrentProject();
    if (!project || !format) return false;
    components::CStatusGuard status(
        makeStatus(this, nullptr, text("plv.CParlavoFrame.status.export.text", "Exporting...")));
    status->show();
    try {
        vexa::P<core::IProject> copy = format->createProject();
        if (!copy)
            throw vexa::CException(vexa::String("The format cannot hold this project."), vexa::String("CParlavoFrame"));
        copy->assign(project);
        copy->saveToFile(fileUri(path));
    } catch (const std::exception& error) {
        const wxString message = wxString::FromUTF8(error.what());
        frame::logError(wxString::Format("CParlavoFrame::exportToFile(%s): %s", path, message));
        status.hide();
        wxString shown = text("plv.CParlavoFrame.message.error.exporting_file.text",
                              "The file \"%FILENAME%\" could not be exported.\n\nError:\n%ERROR%");
        shown.Replace("%FILENAME%", path);
        shown.Replace("%ERROR%", message);
        showError(shown, text("plv.CParlavoFrame.message.error.saving_file.title", "Error"));
        return false;
    }
    return true;
}

void CParlavoFrame::onMenuFileSaveClick(wxCommandEvent&) {
    saveFile();
}

void CParlavoFrame::onMenuFileSaveAsClick(wxCommandEvent&) {
    saveFileAs();
}

// The dialog offers only formats flagged FF_EXPORT; if none was selected, exportToFile returns
// false without a message.
void CParlavoFrame::onMenuFileExportClick(wxCommandEvent&) {
    vexa::P<core::IProject> project = vexa::get<CAppInfo>()->getCurrentProject();
    if (!project) return;
    components::CFormatFileDialog dialog(this, project.get(),
                                         text("plv.CParlavoFrame.dialog.exportfile.title", "Export..."),
                                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT, core::FF_EXPORT);
    if (dialog.ShowModal() != wxID_OK) return;
    exportToFile(dialog.getSelectedFilter(), dialog.GetPath());
}

void CParlavoFrame::onMenuFileOpenClick(wxCommandEvent&) {
    // The save question comes before the open dialog, so cancelling it leaves the current project
    // open.
    if (!askSaveChanges()) return;
    components::CFormatFileDialog dialog(this, text("plv.CParlavoFrame.dialog.openfile.title", "Open..."), wxFD_OPEN,
                                         core::FF_OPEN);
    if (dialog.ShowModal() == wxID_OK) loadFromFile(dialog.GetPath(), 0);
}

void CParlavoFrame::onMenuFileRecentFileClick(wxCommandEvent& event) {
    if (!askSaveChanges()) return;
    auto& recentFiles = vexa::get<core::CRecentFiles>();
    // The menu id minus idRecentFileFirst is the list index: 6141 gives 0 and 6146 gives 5.
    const wxFileName file = recentFiles->getFile(event.GetId() - idRecentFileFirst);
    if (!file.IsOk()) return;
    // A recent file that fails to open is dropped from the list, and the menu is refilled.
    if (!loadFromFile(file.GetFullPath(), 0)) {
        recentFiles->removeFile(file);
        recentFiles->fillMenu(recentFilesMenu);
    }
}

void CParlavoFrame::onPropertiesClick(wxCommandEvent&) {
    vexa::P<core::IProject> project = vexa::get<CAppInfo>()->getCurrentProject();
    if (!project) return;
    CDialogProjectProperties dialog(this, project.get(), false);
    dialog.CentreOnParent(wxBOTH);
    if (dialog.ShowModal() != CDialogProjectProperties::resultOk) return;
    // Confirming the dialog marks the project modified even if nothing was changed, and the title
    // is refreshed.
    project->setModified(true);
    updateTitle();
}

void CParlavoFrame::onMenuFileCloseClick(wxCommandEvent&) {
    if (askSaveChanges()) closeProject();
}

void CParlavoFrame::onClose(wxCloseEvent& event) {
    // A close request that arrives while a file is being opened or saved
    // waits: the operation runs on below this handler.
    if (components::CStatus::isBusy()) {
        // When the close can be vetoed it is; otherwise a forced Close is queued to run after the
        // current event.
        if (event.CanVeto())
            event.Veto();
        else
            CallAfter([this] { Close(true); });
        return;
    }
    // A declined or failed save question keeps the window only when the close can be vetoed; a
    // close that cannot be vetoed goes on without saving.
    if (!askSaveChanges() && event.CanVeto()) {
        event.Veto();
        return;
    }
    // Teardown runs in order: close the project, store the window layout, save the recent-files
    // list, destroy the find dialog, then destroy the frame.
    closeProject();
    storeMainWindow();
    vexa::get<core::CRecentFiles>()->save();
    destroyFindDialog();
    Destroy();
}

void CParlavoFrame::onMenuFileExitClick(wxCommandEvent&) {
    // Exit takes the window's close road, with its save question, so that no
    // unsaved work is lost.
    Close();
}

void CParlavoFrame::onTranslationSelected(components::CTranslationListTranslationEvent&) {
    // The status bar is refreshed on each selection change in the list.
    updateStatusBar();
}

void CParlavoFrame::storeMainWindow() {
    // The frame's window state is stored under the "windows/mainwindow" key of the configuration.
    vexa::get<core::CConfigManager>()->storeWindow("windows/mainwindow", this);
}

}  // namespace plv
