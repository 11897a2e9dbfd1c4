#include "app/ParlavoFrame.h"

#include <wx/artprov.h>
#include <wx/iconbndl.h>

#include "app/AppInfo.h"
#include "core/ConfigManager.h"
#include "core/MenuItems.h"
#include "core/RecentFiles.h"
#include "formats/core/FileFormatFactory.h"
#include "formats/core/LanguageFileHelpers.h"
#include "ui/common/SkinManager.h"
#include "ui/common/TitleWindow.h"
#include "wxutil/src/wxutil/SkinManager.h"
#include "wxutil/src/wxutil/ToolBarTool.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

namespace {

const wxString productName = CAppInfo::applicationName;

wxString text(const char* key, const char* english) {
    return vexa::localizeWx(vexa::String(key), vexa::String(english));
}

wxString menuText(const char* item, const char* english) {
    return text((std::string("plv.CParlavoFrame.menu.") + item).c_str(), english);
}

const wxBitmap* skinBitmap(const char* name) {
    if (!name) return nullptr;
    const wxBitmap* bitmap = vexa::get<wxutil::CSkinManager>()->getBitmap(name);
    return bitmap && bitmap->IsOk() ? bitmap : nullptr;
}

struct MenuRow {
    int id;  // 0: a separator
    const char* key;
    const char* english;
    const char* accelerator;
    const char* image;
};

void appendRows(wxMenu* menu, std::initializer_list<MenuRow> rows) {
    for (const MenuRow& row : rows) {
        if (row.id == 0) {
            menu->AppendSeparator();
            continue;
        }
        core::appendMenuItem(menu, row.id, menuText(row.key, row.english), row.accelerator, skinBitmap(row.image));
    }
}

struct ToolRow {
    int id;  // 0: a separator
    const char* key;
    const char* english;
    const char* image;
    // Shown when the skin lacks the picture, so that the tool stays usable.
    wxArtID fallback;
};

// Commands whose handling exists in this build. Every other command of the
// menus and the toolbar stays disabled until its handling is there.
constexpr int availableCommands[] = {idFileExit, idViewZoomFirst, idViewZoomFirst + 1, idViewZoomFirst + 2,
                                     idViewZoomFirst + 3, idViewZoomLast};

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CParlavoFrame, CParlavoFrameBase)
    EVT_CLOSE(CParlavoFrame::onClose)
    EVT_MENU(idFileExit, CParlavoFrame::onMenuFileExitClick)
    EVT_MENU_RANGE(idViewZoomFirst, idViewZoomLast, CParlavoFrame::onMenuViewZoomClick)
    EVT_UPDATE_UI(idEditTranslate, CParlavoFrame::onListHasRowsUpdateUI)
    EVT_UPDATE_UI(idEditSearch, CParlavoFrame::onProjectOpenUpdateUI)
    EVT_UPDATE_UI(idEditReplace, CParlavoFrame::onProjectOpenUpdateUI)
    EVT_UPDATE_UI(idFileSave, CParlavoFrame::onSaveUpdateUI)
    EVT_UPDATE_UI(idFileSaveAs, CParlavoFrame::onSaveAsUpdateUI)
    EVT_UPDATE_UI(idFileCompare, CParlavoFrame::onProjectOpenUpdateUI)
    EVT_UPDATE_UI(idFileExport, CParlavoFrame::onProjectOpenUpdateUI)
    EVT_UPDATE_UI(idFileImport, CParlavoFrame::onProjectOpenUpdateUI)
    EVT_UPDATE_UI(idFileProperties, CParlavoFrame::onProjectOpenUpdateUI)
    EVT_UPDATE_UI(idFileStatistic, CParlavoFrame::onProjectOpenUpdateUI)
    EVT_UPDATE_UI(idToolsTranslateDuplicates, CParlavoFrame::onProjectOpenUpdateUI)
    EVT_UPDATE_UI(idToolsVerify, CParlavoFrame::onProjectOpenUpdateUI)
    EVT_UPDATE_UI(idFileClose, CParlavoFrame::onProjectOpenUpdateUI)
    EVT_UPDATE_UI(idViewShowId, CParlavoFrame::onProjectOpenUpdateUI)
    EVT_UPDATE_UI(idViewRefresh, CParlavoFrame::onListHasRowsUpdateUI)
    EVT_UPDATE_UI(idFileOpen, CParlavoFrame::onUnavailableUpdateUI)
    EVT_UPDATE_UI(idFileProductTranslations, CParlavoFrame::onUnavailableUpdateUI)
    EVT_UPDATE_UI(idToolsLanguageIds, CParlavoFrame::onUnavailableUpdateUI)
    EVT_UPDATE_UI(idToolsOptions, CParlavoFrame::onUnavailableUpdateUI)
    EVT_UPDATE_UI(idSettingsLanguage, CParlavoFrame::onUnavailableUpdateUI)
    EVT_UPDATE_UI(idHelpAbout, CParlavoFrame::onUnavailableUpdateUI)
    EVT_UPDATE_UI_RANGE(idRecentFileFirst, idRecentFileLast, CParlavoFrame::onUnavailableUpdateUI)
    EVT_UPDATE_UI(wxID_ANY, CParlavoFrame::onOtherUpdateUI)
wxEND_EVENT_TABLE()
// clang-format on

CParlavoFrame::CParlavoFrame(wxWindow* parent)
    : CParlavoFrameBase(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(541, 637),
                        wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL) {
    // The sash comes from the stored position alone.
    disconnectSplitterIdle();
    SetMinSize(wxSize(800, 600));

    if (wxIconBundle* icons = vexa::get<wxutil::CSkinManager>()->getIconBundle("parlavo.ico");
        icons && !icons->IsEmpty())
        SetIcons(*icons);

    statusBar = CreateStatusBar(3, wxSTB_SIZEGRIP, idStatusBar);

    toolbar = new wxToolBar(topPanel, idToolBar, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxNO_BORDER);
    createToolBar(toolbar);
    toolbar->Realize();
    toolbar->SetBackgroundColour(wxColour(231, 231, 231));
    topPanel->GetSizer()->Insert(1, toolbar, 0, wxEXPAND, 5);

    titleSizer = titleHostPanel->GetSizer();
    titleWindow = new common::components::wx::CTitleWindow(titleHostPanel, wxID_ANY, wxDefaultPosition,
                                                            wxDefaultSize, 0);
    titleWindow->setLeftBitmap(skinBitmap("title_left.png"), false);
    titleWindow->setRightBitmap(skinBitmap("title_right.png"), false);
    titleWindow->setMiddleBitmap(skinBitmap("title_tile.png"), false);
    titleSizer->Add(titleWindow, 1, wxEXPAND);

    leftPane->SetMinSize(wxSize(200, 50));

    splitter->SetSashPosition(
        vexa::get<core::CConfigManager>()->readInt("/windows/mainwindow.splitter.pos", 200), true);

    Layout();
}

CParlavoFrame::~CParlavoFrame() {
    zoomItems.clear();
}

void CParlavoFrame::init() {
    createMenuBar();
    updateShowIdMenuItem();
    updateTitle();
    Layout();
}

wxMenu* CParlavoFrame::createFileMenu() {
    auto* menu = new wxMenu;
    appendRows(menu, {
                         {idFileOpen, "file.open", "&Open", "Ctrl+O", "16x16_Open.png"},
                         {0},
                         {idFileProductTranslations, "file.product_translations", "Product Translations", "",
                          "16x16_product_translations.png"},
                         {0},
                         {idFileSave, "file.save", "&Save", "Ctrl+S", "16x16_Save.png"},
                         {idFileSaveAs, "file.saveas", "Save &As...", "Ctrl+Shift+S", nullptr},
                         {0},
                         {idFileClose, "file.close", "&Close", "", nullptr},
                         {0},
                         {idFileImport, "file.import", "Import...", "", "16x16_Import.png"},
                         {idFileExport, "file.export", "Export...", "", "16x16_Export.png"},
                         {0},
                         {idFileCompare, "file.compare", "Compare...", "", nullptr},
                         {0},
                         {idFileStatistic, "file.statistic", "S&tatistic...", "Ctrl+T", "16x16_statistic.png"},
                         {idFileProperties, "file.properties", "&Properties...", "Ctrl+P",
                          "16x16_project_properties.png"},
                         {0},
                     });
    recentFilesMenu = new wxMenu;
    menu->AppendSubMenu(recentFilesMenu, menuText("file.recent_files", "Recent Files"));
    vexa::get<core::CRecentFiles>()->fillMenu(recentFilesMenu);
    // Ctrl+X belongs to Cut in every text field; Exit takes the usual Ctrl+Q.
    appendRows(menu, {{0}, {idFileExit, "file.exit", "E&xit", "Ctrl+Q", "16x16_Exit.png"}});
    return menu;
}

wxMenu* CParlavoFrame::createEditMenu() {
    auto* menu = new wxMenu;
    // No accelerator for Translate: a frame-wide Return would take the key
    // from the search field and the tree; the list opens an entry on Return
    // itself.
    appendRows(menu, {
                         {idEditTranslate, "edit.translate", "&Translate", "", nullptr},
                         {0},
                         {idEditSearch, "edit.search", "Search...", "Ctrl+F", "16x16_search.png"},
                         {idEditReplace, "edit.replace", "Replace...", "Ctrl+H", nullptr},
                     });
    return menu;
}

wxMenu* CParlavoFrame::createViewMenu() {
    auto* menu = new wxMenu;
    showIdItem = menu->AppendCheckItem(idViewShowId, menuText("view.showid", "Show ID"));
    menu->AppendSeparator();
    auto* zoom = new wxMenu;
    static const char* const steps[] = {"100%", "125%", "150%", "175%", "200%"};
    zoomItems.clear();
    for (int i = 0; i < 5; ++i) zoomItems.push_back(zoom->AppendCheckItem(idViewZoomFirst + i, steps[i]));
    zoomItems.front()->Check(true);
    menu->AppendSubMenu(zoom, menuText("view.zoom", "Zoom"));
    menu->AppendSeparator();
    core::appendMenuItem(menu, idViewRefresh, menuText("view.refresh", "Refresh"), "F5", nullptr);
    return menu;
}

wxMenu* CParlavoFrame::createToolsMenu() {
    auto* menu = new wxMenu;
    appendRows(menu, {
                         {idToolsTranslateDuplicates, "tools.translate_duplicates", "Translate duplicates", "",
                          nullptr},
                         {idToolsVerify, "tools.verify_translations", "Verify translations", "F10",
                          "16x16_verify.png"},
                         {0},
                         {idToolsLanguageIds, "tools.languageids", "Language IDs", "", "16x16_language_id_tool.png"},
                     });
    return menu;
}

wxMenu* CParlavoFrame::createSettingsMenu() {
    auto* menu = new wxMenu;
    appendRows(menu, {
                         {idSettingsLanguage, "settings.language", "&Language", "", "16x16_language.png"},
                         {idToolsOptions, "tools.options", "&Options...", "", "16x16_options.png"},
                     });
    return menu;
}

wxMenu* CParlavoFrame::createHelpMenu() {
    auto* menu = new wxMenu;
    appendRows(menu, {{0}, {idHelpAbout, "help.about", "&About", "", "16x16_about.png"}});
    return menu;
}

void CParlavoFrame::createMenuBar() {
    auto* bar = new wxMenuBar;
    bar->Append(createFileMenu(), menuText("file", "&File"));
    bar->Append(createEditMenu(), menuText("edit", "&Edit"));
    bar->Append(createViewMenu(), menuText("view", "&View"));

    const int percent = vexa::get<core::CConfigManager>()->readInt("/view/Percent", 100);
    wxMenuItem* chosen = zoomItems[zoomItemIndex(percent)];
    wxCommandEvent zoom(wxEVT_MENU, chosen->GetId());
    zoom.SetEventObject(chosen);
    ProcessWindowEvent(zoom);

    bar->Append(createToolsMenu(), menuText("tools", "&Tools"));
    bar->Append(createSettingsMenu(), menuText("settings", "&Settings"));
    bar->Append(createHelpMenu(), menuText("help", "?"));
    SetMenuBar(bar);
}

void CParlavoFrame::createToolBar(wxToolBar* bar) {
    bar->SetToolBitmapSize(wxSize(16, 16));
    static const ToolRow rows[] = {
        {idFileOpen, "file.open", "Open", "16x16_Open.png", wxART_FILE_OPEN},
        {idFileSave, "file.save", "Save", "16x16_Save.png", wxART_FILE_SAVE},
        {0},
        {idFileStatistic, "file.statistic", "Statistic", "16x16_statistic.png", wxART_REPORT_VIEW},
        {0},
        {idFileProductTranslations, "files.product_translations", "Product Translations",
         "16x16_product_translations.png", wxART_FOLDER},
        {0},
        {idToolsVerify, "tools.verify_translation", "Verify translation", "16x16_verify.png", wxART_TICK_MARK},
        {0},
        {idToolsLanguageIds, "tools.languageids", "Language IDs", "16x16_language_id_tool.png", wxART_LIST_VIEW},
        {0},
        {idToolsOptions, "tools.options", "Options", "16x16_options.png", wxART_HELP_SETTINGS},
    };
    for (const ToolRow& row : rows) {
        if (row.id == 0) {
            bar->AddSeparator();
            continue;
        }
        const wxBitmap* skin = skinBitmap(row.image);
        const wxBitmap bitmap = skin ? *skin : wxArtProvider::GetBitmap(row.fallback, wxART_TOOLBAR, wxSize(16, 16));
        wxutil::addToolBarTool(bar, row.id,
                               text((std::string("plv.CParlavoFrame.toolbar.") + row.key).c_str(), row.english),
                               bitmap);
    }
}

int CParlavoFrame::zoomItemIndex(int percent) {
    return percent >= 100 && percent <= 200 ? (percent - 100) / 25 : 0;
}

bool CParlavoFrame::isCommandAvailable(int id) {
    for (int available : availableCommands)
        if (available == id) return true;
    return false;
}

void CParlavoFrame::updateShowIdMenuItem() {
    if (showIdItem) showIdItem->Check(vexa::get<core::CConfigManager>()->readBool("/view/ShowId", true));
}

void CParlavoFrame::updateTitle() {
    auto& appInfo = vexa::get<CAppInfo>();
    wxString title = productName;
    if (appInfo->getLogLevel() != vexa::ELogLevel::info) title << " (Logging)";

    wxString author, comment, mail;
    uint32_t flags = 0;
    orv_lang::CLanguageID language;
    if (vexa::P<core::IProject> project = appInfo->getCurrentProject()) {
        title << " [" << appInfo->getCurrentFileName() << (project->isModified() ? "*" : "") << "]";
        author = vexa::toWxString(project->getAuthor());
        comment = vexa::toWxString(project->getComment());
        mail = vexa::toWxString(project->getMail());
        if (vexa::P<core::IFileFormat> format = core::getFileFormatFactory()->getFormatByGuid(project->getFormatGuid()))
            flags = format->getFlags();
        language = project->getTargetLanguage();
    }
    if (author.empty()) author = text("plv.CParlavoFrame.information.author.no_information", "<no information>");
    if (comment.empty()) comment = text("plv.CParlavoFrame.information.comment.no_information", "<no information>");
    if (mail.empty()) mail = text("plv.CParlavoFrame.information.mail.no_information", "<no information>");
    translatorValue->SetLabel(author);
    commentValue->SetLabel(comment);
    mailValue->SetLabel(mail);
    translatorCaption->Show((flags & 0x001) != 0);
    translatorValue->Show((flags & 0x001) != 0);
    commentCaption->Show((flags & 0x002) != 0);
    commentValue->Show((flags & 0x002) != 0);
    mailCaption->Show((flags & 0x004) != 0);
    mailValue->Show((flags & 0x004) != 0);

    const wxBitmap* flag = vexa::get<common::dialog::wx::CSkinManager>()->getFlagBitmap(language);
    languageFlag->SetBitmap(flag && flag->IsOk() ? *flag : wxNullBitmap);

    wxString languageText;
    if ((flags & 0x020) && language.getLanguageName())
        languageText << vexa::toWxString(vexa::String(language.getLanguageName()));
    if ((flags & 0x080) && language.getCountryName()) {
        if (!languageText.empty()) languageText << " - ";
        languageText << vexa::toWxString(vexa::String(language.getCountryName()));
    }
    if (!language.isEmpty())
        languageText << " (" << vexa::toWxString(vexa::String(core::languageIDToString(language).c_str())) << ")";
    languageValue->SetLabel(languageText);
    informationPanel->Layout();
    SetTitle(title);
}

void CParlavoFrame::onProjectOpenUpdateUI(wxUpdateUIEvent& event) {
    event.Enable(vexa::get<CAppInfo>()->getCurrentProject() && isCommandAvailable(event.GetId()));
}

void CParlavoFrame::onListHasRowsUpdateUI(wxUpdateUIEvent& event) {
    // The entries' list is not part of this window yet.
    event.Enable(false);
}

void CParlavoFrame::onSaveUpdateUI(wxUpdateUIEvent& event) {
    event.Enable(false);
}

void CParlavoFrame::onSaveAsUpdateUI(wxUpdateUIEvent& event) {
    event.Enable(false);
}

void CParlavoFrame::onUnavailableUpdateUI(wxUpdateUIEvent& event) {
    event.Enable(isCommandAvailable(event.GetId()));
}

void CParlavoFrame::onSplitterSashPosChanged(wxSplitterEvent& event) {
    vexa::get<core::CConfigManager>()->writeInt("/windows/mainwindow.splitter.pos", splitter->GetSashPosition());
    event.Skip();
}

void CParlavoFrame::onMenuViewZoomClick(wxCommandEvent& event) {
    const int index = event.GetId() - idViewZoomFirst;
    for (size_t i = 0; i < zoomItems.size(); ++i) zoomItems[i]->Check(static_cast<int>(i) == index);
    vexa::get<core::CConfigManager>()->writeInt("/view/Percent", 100 + 25 * index);
}

void CParlavoFrame::onMenuFileExitClick(wxCommandEvent&) {
    // Exit takes the same road as the window's close box.
    Close();
}

void CParlavoFrame::onClose(wxCloseEvent& event) {
    vexa::get<CAppInfo>()->clearCurrentProject();
    vexa::get<core::CConfigManager>()->storeWindow("windows/mainwindow", this);
    vexa::get<core::CRecentFiles>()->save();
    Destroy();
}

}  // namespace plv
