// The program's main window: the information panel and title band, the
// toolbar, the splitter with the filter tree and the entries, the status bar
// and the menu bar, with every command routed through one event table.
#pragma once

#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <array>
#include <vector>

#include "app/generated/ParlavoFrameBase.h"

namespace common::components::wx {
class CTitleWindow;
}

namespace plv {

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

    void updateTitle();
    void updateShowIdMenuItem();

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

protected:
    void onProjectOpenUpdateUI(wxUpdateUIEvent& event) override;
    void onSplitterSashPosChanged(wxSplitterEvent& event) override;

private:
    void onClose(wxCloseEvent& event);
    void onMenuFileExitClick(wxCommandEvent& event);
    void onMenuViewZoomClick(wxCommandEvent& event);
    void onListHasRowsUpdateUI(wxUpdateUIEvent& event);
    void onSaveUpdateUI(wxUpdateUIEvent& event);
    void onSaveAsUpdateUI(wxUpdateUIEvent& event);
    void onUnavailableUpdateUI(wxUpdateUIEvent& event);
    void onOtherUpdateUI(wxUpdateUIEvent& event) {}

    wxMenu* createFileMenu();
    wxMenu* createEditMenu();
    wxMenu* createViewMenu();
    wxMenu* createToolsMenu();
    wxMenu* createSettingsMenu();
    wxMenu* createHelpMenu();

    common::components::wx::CTitleWindow* titleWindow = nullptr;
    wxSizer* titleSizer = nullptr;
    wxMenu* recentFilesMenu = nullptr;
    wxMenuItem* showIdItem = nullptr;
    std::vector<wxMenuItem*> zoomItems;
    wxStatusBar* statusBar = nullptr;
    wxToolBar* toolbar = nullptr;
    int modalDepth = 0;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace plv
