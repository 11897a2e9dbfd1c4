// The program's main window: the information panel and title band, the
// toolbar, the splitter with the filter tree and the entries, the search bar,
// the status bar and the menu bar, with every command routed through one
// event table.
#pragma once

#include <wx/fdrepdlg.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <memory>
#include <vector>

#include "app/generated/ParlavoFrameBase.h"
#include "core/Product.h"
#include "formats/core/IFileFormat.h"
#include "formats/core/IProject.h"
#include "ui/components/FilterTreeCtrl.h"
#include "ui/components/TranslationList.h"

namespace common::components::wx {
class CTitleWindow;
}

namespace plv::components {
class CPanelTextSearch;
}

namespace plv {

class CFindPattern;

// The frame's window and command ids.
enum EFrameId : int {
    idTranslationList = 6000,
    idFilterTree = 6001,
    idStatusBar = 6002,
    idToolBar = 6003,
    idSearchPanel = 6004,
    idFileOpen = 6005,
    idFileProductTranslations = 6006,
    idFileSave = 6007,
    idFileSaveAs = 6008,
    idFileImport = 6009,
    idFileExport = 6010,
    idFileStatistic = 6011,
    idFileProperties = 6012,
    idFileClose = 6014,
    idFileCompare = 6015,
    idFileExit = 6016,
    idEditTranslate = 6019,
    idEditSearch = 6020,
    idEditReplace = 6021,
    idToolsTranslateDuplicates = 6022,
    idToolsVerify = 6024,
    idToolsLanguageIds = 6025,
    idToolsOptions = 6028,
    idViewShowId = 6031,
    idViewRefresh = 6032,
    idViewZoomFirst = 6033,
    idViewZoomLast = 6037,
    idSettingsLanguage = 6038,
    idHelpAbout = 6039,
    idServicesFirst = 6040,
    idServicesLast = 6140,
    idRecentFileFirst = 6141,
    idRecentFileLast = 6146,
};

class CParlavoFrame : public CParlavoFrameBase {
public:
    explicit CParlavoFrame(wxWindow* parent);
    ~CParlavoFrame() override;

    void init();
    void createMenuBar();
    void createToolBar(wxToolBar* toolbar);

    // Asks for the Product Translations command with the product, once the
    // current event is handled: the products dialog then adds it.
    void requestProductTranslations(const vexa::P<components::CProduct>& product);

    // Opening, showing and closing a project. productFile is 1 for the
    // project of a product translation, 0 for any other file. Asks nothing
    // about unsaved changes: callers do that first.
    bool loadFromFile(const wxString& path, int productFile);
    void showProject(const vexa::P<core::IProject>& project);
    void closeProject();

    // Saving. askSaveChanges is true when the caller may go on and drop the
    // open project.
    bool askSaveChanges();
    bool saveFile();
    bool saveFileAs();
    bool saveToFile(const vexa::P<core::IFileFormat>& format, const wxString& path);
    // Writes a copy of the open project in the format; the open state stays
    // as it is. False, with the error shown, when writing failed.
    bool exportToFile(const vexa::P<core::IFileFormat>& format, const wxString& path);

    // What the window shows of the open project.
    void updateTitle();
    void updateStatusBar();
    void rebuildFilterTree();
    // The list's rows from the tree's filter and the search text.
    void applyFilters();
    void updateShowIdMenuItem();
    void applyShowId();
    void storeMainWindow();

    // Editing and checking: the edit dialog for one entry, and verifying the
    // open project (explicitly, or after opening when the settings ask).
    void editTranslation(const vexa::P<core::ITranslation>& entry);
    void verifyTranslations(bool explicitRun);

    // The find-and-replace dialog's search over the shown rows: the find text
    // is a regular expression matched against translations only.
    int findNextTranslation(wxFindDialogEvent& event);
    bool matchesFindData(wxFindDialogEvent& event, const vexa::P<core::ITranslation>& entry);
    // 1 when the translation changed (it is then stored and marked
    // modified), 0 when the replacement left it as it was.
    int replaceInTranslation(wxFindDialogEvent& event, const vexa::P<core::ITranslation>& entry);

    // The zoom step chosen at start for a stored percentage: steps of 25 from
    // 100 to 200, rounded down; anything outside falls back to 100.
    static int zoomItemIndex(int percent);
    // Whether the command of an id has its handling in this build; the others
    // stay disabled rather than pretend to work.
    static bool isCommandAvailable(int id);

    wxToolBar* getToolBar() const { return toolbar; }
    wxMenuItem* getShowIdItem() const { return showIdItem; }
    const std::vector<wxMenuItem*>& getZoomItems() const { return zoomItems; }
    wxMenu* getRecentFilesMenu() const { return recentFilesMenu; }
    components::CTranslationList* getTranslationList() const { return translationList; }
    components::CFilterTreeCtrl* getFilterTree() const { return filterTree; }
    components::CPanelTextSearch* getSearchPanel() const { return searchPanel; }
    wxFindReplaceDialog* getFindDialog() const { return findDialog; }
    wxButton* getPropertiesButton() const { return propertiesButton; }

protected:
    void onProjectOpenUpdateUI(wxUpdateUIEvent& event) override;
    // The Properties command and the information panel's button.
    void onPropertiesClick(wxCommandEvent& event) override;
    void onSplitterSashPosChanged(wxSplitterEvent& event) override;

private:
    void onTranslationSelected(components::CTranslationListTranslationEvent& event);
    void onFilterTreeChanged(components::CFilterTreeCtrl::CFilterTreeCtrlEvent& event);
    void onClose(wxCloseEvent& event);
    void onMenuFileCloseClick(wxCommandEvent& event);
    void onMenuFileExitClick(wxCommandEvent& event);
    void onMenuFileOpenClick(wxCommandEvent& event);
    void onMenuFileSaveClick(wxCommandEvent& event);
    void onMenuFileSaveAsClick(wxCommandEvent& event);
    void onMenuFileExportClick(wxCommandEvent& event);
    void onMenuViewShowIdClick(wxCommandEvent& event);
    void onMenuViewRefreshClick(wxCommandEvent& event);
    void onMenuViewZoomClick(wxCommandEvent& event);
    void onMenuEditSearchClick(wxCommandEvent& event);
    void onMenuFileRecentFileClick(wxCommandEvent& event);
    void onMenuEditTranslateClick(wxCommandEvent& event);
    void onTranslationActivated(components::CTranslationListTranslationEvent& event);
    void onMenuToolsVerifyClick(wxCommandEvent& event);
    void onMenuToolsTranslateDuplicatesClick(wxCommandEvent& event);
    void onMenuFileCompareClick(wxCommandEvent& event);
    void onMenuFileStatisticClick(wxCommandEvent& event);
    void onMenuFileProductTranslationsClick(wxCommandEvent& event);
    void onMenuToolsLanguageIdsClick(wxCommandEvent& event);
    void onMenuToolsOptionsClick(wxCommandEvent& event);
    void onMenuSettingsLanguageClick(wxCommandEvent& event);
    void onMenuHelpAboutClick(wxCommandEvent& event);
    // Hands the entry to the services library; its false answer closes the
    // program's top window.
    void onServicesMenuItem(wxCommandEvent& event);
    void onMenuFileImportClick(wxCommandEvent& event);
    void onFindDialogFind(wxFindDialogEvent& event);
    void onFindDialogReplace(wxFindDialogEvent& event);
    void onFindDialogReplaceAll(wxFindDialogEvent& event);
    void onFindDialogClose(wxFindDialogEvent& event);
    void onSearchChanged(wxCommandEvent& event);
    void onListHasRowsUpdateUI(wxUpdateUIEvent& event);
    void onSaveUpdateUI(wxUpdateUIEvent& event);
    void onSaveAsUpdateUI(wxUpdateUIEvent& event);
    void onUnavailableUpdateUI(wxUpdateUIEvent& event);
    void onOtherUpdateUI(wxUpdateUIEvent&) {}

    wxMenu* createFileMenu();
    wxMenu* createEditMenu();
    wxMenu* createViewMenu();
    wxMenu* createToolsMenu();
    wxMenu* createSettingsMenu();
    wxMenu* createHelpMenu();
    // The services library's entries of one group (settings, its own menu,
    // help) as the frame places them; its own menu is null without entries.
    void appendServicesMenuItems(wxMenu* menu, int group);
    wxMenu* createServicesMenu();

    // The default texts of a one-language file from its sibling in the
    // default source language, when there is one.
    void completeDefaultTexts(const vexa::P<core::IProject>& project, const vexa::P<core::IFileFormat>& format,
                              const wxString& path, int productFile);
    // The file to take the default texts from when the default source
    // language has none: the translator picks a language of which the folder
    // holds a complete set. Empty when there is none or none was picked.
    wxString askSourceLanguageFile(const wxString& path, const orv_lang::CLanguageID& target);
    // The compiled find text of the event, made again only when the text or
    // the flags change; null, with the error shown, for an invalid pattern.
    CFindPattern* findPattern(wxFindDialogEvent& event);
    void selectFoundRow(wxFindDialogEvent& event, int row);
    void renewReplacedFilter();
    void destroyFindDialog();
    void showError(const wxString& message, const wxString& title);

    common::components::wx::CTitleWindow* titleWindow = nullptr;
    wxSizer* titleSizer = nullptr;
    components::CTranslationList* translationList = nullptr;
    components::CFilterTreeCtrl* filterTree = nullptr;
    wxMenu* recentFilesMenu = nullptr;
    wxMenuItem* showIdItem = nullptr;
    std::vector<wxMenuItem*> zoomItems;
    components::CPanelTextSearch* searchPanel = nullptr;
    wxStatusBar* statusBar = nullptr;
    wxToolBar* toolbar = nullptr;
    wxFindReplaceDialog* findDialog = nullptr;
    std::unique_ptr<wxFindReplaceData> findData;
    int modalDepth = 0;
    std::unique_ptr<CFindPattern> pattern;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace plv
