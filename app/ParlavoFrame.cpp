/*
 * Main window of the translation editor. The constructor builds the toolbar, title strip,
 * translation list, filter tree and a hidden search panel; the menu bar is built later by init. A
 * static event table routes menu, list, tree, find-dialog and search events. The update-UI
 * handlers enable a command only when its id is in availableCommands and the project or list state
 * allows it. View settings such as show-ID, zoom percent and splitter position are read from and
 * written back to the configuration manager. The frame namespace helpers supply localized text,
 * usable skin bitmaps, a project's file format and logging.
 */
#include "app/ParlavoFrame.h"

#include <wx/artprov.h>
#include <wx/iconbndl.h>

#include "app/AppInfo.h"
#include "app/FindPattern.h"
#include "app/ParlavoFrameSupport.h"
#include "core/ConfigManager.h"
#include "core/MenuItems.h"
#include "core/RecentFiles.h"
#include "core/TranslationFilters.h"
#include "core/WxText.h"
#include "formats/core/FileFormatFactory.h"
#include "formats/core/LanguageFileHelpers.h"
#include "framework/services/LogManager.h"
#include "ui/common/SkinManager.h"
#include "ui/common/TitleWindow.h"
#include "ui/components/PanelTextSearch.h"
#include "wxutil/src/wxutil/SkinManager.h"
#include "wxutil/src/wxutil/ToolBarTool.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

using frame::formatOf;
using frame::skinBitmap;
using frame::text;

namespace {

// Every window title built by updateTitle starts from this name.
const wxString productName = CAppInfo::applicationName;

// Prefixes the item to form the localization key; for example, "file.open" becomes
// "plv.CParlavoFrame.menu.file.open", and english is passed along with it.
wxString menuText(const char* item, const char* english) {
    return text((std::string("plv.CParlavoFrame.menu.") + item).c_str(), english);
}

// A row written as {0} zero-initializes the remaining members, so the texts and image are null and
// only the separator case reads it.
struct MenuRow {
    int id;  // 0: a separator
    const char* key;
    const char* english;
    const char* accelerator;
    const char* image;
};

// Rows are appended in list order. A null image is allowed because skinBitmap returns nullptr for
// a null name.
void appendRows(wxMenu* menu, std::initializer_list<MenuRow> rows) {
    for (const MenuRow& row : rows) {
        if (row.id == 0) {
            menu->AppendSeparator();
            continue;
        }
        core::appendMenuItem(menu, row.id, menuText(row.key, row.english), row.accelerator, skinBitmap(row.image));
    }
}

// As with MenuRow, {0} marks a separator and leaves the pointers null.
struct ToolRow {
    int id;  // 0: a separator
    const char* key;
    const char* english;
    const char* image;
    // Shown when the skin lacks the picture, so that the tool stays usable.
    wxArtID fallback;
};

// Commands whose handling exists in this build. Every other command of the
// menus and the toolbar stays disabled until its handling is there; a
// command that gains its handler gets its id added here and its row in the
// event table.
constexpr int availableCommands[] = {
    idFileOpen,     idFileSave,       idFileSaveAs,    idFileClose,         idFileExport,        idFileExit,
    idFileStatistic, idToolsLanguageIds, idToolsOptions, idFileProductTranslations,
    idEditTranslate, idToolsVerify,   idToolsTranslateDuplicates, idFileCompare, idFileImport,
    idEditSearch,   idEditReplace,    idViewShowId,    idViewRefresh,       idViewZoomFirst,     idViewZoomFirst + 1,
    idViewZoomFirst + 2, idViewZoomFirst + 3, idViewZoomLast, idFileProperties,
    idSettingsLanguage, idHelpAbout,
};

using TranslationEventFunction = void (wxEvtHandler::*)(components::CTranslationListTranslationEvent&);
using FilterTreeEventFunction = void (wxEvtHandler::*)(components::CFilterTreeCtrl::CFilterTreeCtrlEvent&);

}  // namespace

// Event-table entries for the translation list's and filter tree's own event classes: the handler
// is cast to a wxEvtHandler member taking that event type, which the generic entry macro needs.
#define PLV_EVT_TRANSLATIONLIST(type, id, fn) \
    wx__DECLARE_EVT1(type, id, wxEVENT_HANDLER_CAST(TranslationEventFunction, fn))
#define PLV_EVT_FILTERTREE(type, id, fn) wx__DECLARE_EVT1(type, id, wxEVENT_HANDLER_CAST(FilterTreeEventFunction, fn))

// clang-format off
wxBEGIN_EVENT_TABLE(CParlavoFrame, CParlavoFrameBase)
    PLV_EVT_TRANSLATIONLIST(components::EVT_TRANSLATIONLIST_SELECTION_CHANGED, idTranslationList,
                            CParlavoFrame::onTranslationSelected)
    PLV_EVT_FILTERTREE(components::EVT_FILTERTREE_SELECTION_CHANGED, idFilterTree, CParlavoFrame::onFilterTreeChanged)
    EVT_CLOSE(CParlavoFrame::onClose)
    EVT_MENU(idFileClose, CParlavoFrame::onMenuFileCloseClick)
    EVT_MENU(idFileExit, CParlavoFrame::onMenuFileExitClick)
    EVT_MENU(idFileOpen, CParlavoFrame::onMenuFileOpenClick)
    EVT_MENU(idFileSave, CParlavoFrame::onMenuFileSaveClick)
    EVT_MENU(idFileSaveAs, CParlavoFrame::onMenuFileSaveAsClick)
    EVT_MENU(idFileExport, CParlavoFrame::onMenuFileExportClick)
    EVT_MENU(idFileProperties, CParlavoFrame::onPropertiesClick)
    EVT_MENU(idViewShowId, CParlavoFrame::onMenuViewShowIdClick)
    EVT_MENU(idViewRefresh, CParlavoFrame::onMenuViewRefreshClick)
    EVT_MENU_RANGE(idViewZoomFirst, idViewZoomLast, CParlavoFrame::onMenuViewZoomClick)
    EVT_MENU(idEditSearch, CParlavoFrame::onMenuEditSearchClick)
    EVT_MENU(idEditReplace, CParlavoFrame::onMenuEditSearchClick)
    EVT_MENU_RANGE(idRecentFileFirst, idRecentFileLast, CParlavoFrame::onMenuFileRecentFileClick)
    PLV_EVT_TRANSLATIONLIST(components::EVT_TRANSLATIONLIST_ITEM_ACTIVATED, idTranslationList,
                            CParlavoFrame::onTranslationActivated)
    EVT_MENU(idEditTranslate, CParlavoFrame::onMenuEditTranslateClick)
    EVT_MENU(idToolsVerify, CParlavoFrame::onMenuToolsVerifyClick)
    EVT_MENU(idToolsTranslateDuplicates, CParlavoFrame::onMenuToolsTranslateDuplicatesClick)
    EVT_MENU(idFileCompare, CParlavoFrame::onMenuFileCompareClick)
    EVT_MENU(idFileImport, CParlavoFrame::onMenuFileImportClick)
    EVT_MENU(idFileStatistic, CParlavoFrame::onMenuFileStatisticClick)
    EVT_MENU(idFileProductTranslations, CParlavoFrame::onMenuFileProductTranslationsClick)
    EVT_MENU(idToolsLanguageIds, CParlavoFrame::onMenuToolsLanguageIdsClick)
    EVT_MENU(idToolsOptions, CParlavoFrame::onMenuToolsOptionsClick)
    EVT_MENU(idSettingsLanguage, CParlavoFrame::onMenuSettingsLanguageClick)
    EVT_MENU_RANGE(idServicesFirst, idServicesLast, CParlavoFrame::onServicesMenuItem)
    EVT_MENU(idHelpAbout, CParlavoFrame::onMenuHelpAboutClick)
    EVT_FIND(wxID_ANY, CParlavoFrame::onFindDialogFind)
    EVT_FIND_NEXT(wxID_ANY, CParlavoFrame::onFindDialogFind)
    EVT_FIND_REPLACE(wxID_ANY, CParlavoFrame::onFindDialogReplace)
    EVT_FIND_REPLACE_ALL(wxID_ANY, CParlavoFrame::onFindDialogReplaceAll)
    EVT_FIND_CLOSE(wxID_ANY, CParlavoFrame::onFindDialogClose)
    EVT_TEXT(idSearchPanel, CParlavoFrame::onSearchChanged)
    EVT_CHECKBOX(idSearchPanel, CParlavoFrame::onSearchChanged)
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
    EVT_UPDATE_UI(idFileProductTranslations, CParlavoFrame::onUnavailableUpdateUI)
    EVT_UPDATE_UI(idToolsLanguageIds, CParlavoFrame::onUnavailableUpdateUI)
    EVT_UPDATE_UI(idToolsOptions, CParlavoFrame::onUnavailableUpdateUI)
    EVT_UPDATE_UI(idSettingsLanguage, CParlavoFrame::onUnavailableUpdateUI)
    EVT_UPDATE_UI(idHelpAbout, CParlavoFrame::onUnavailableUpdateUI)
    EVT_UPDATE_UI(wxID_ANY, CParlavoFrame::onOtherUpdateUI)
wxEND_EVENT_TABLE()
// clang-format on

CParlavoFrame::CParlavoFrame(wxWindow* parent)
    : CParlavoFrameBase(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(541, 637),
                        wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL) {
    // The sash comes from the stored position alone.
    disconnectSplitterIdle();
    SetMinSize(wxSize(800, 600));

    // The icon bundle is applied only when the skin provides a non-empty one; otherwise the frame
    // keeps its default icon.
    if (wxIconBundle* icons = vexa::get<wxutil::CSkinManager>()->getIconBundle("parlavo.ico");
        icons && !icons->IsEmpty())
        SetIcons(*icons);

    // Three fields, which updateStatusBar fills with the entry count, the untranslated count and
    // the selected ID.
    statusBar = CreateStatusBar(3, wxSTB_SIZEGRIP, idStatusBar);

    toolbar = new wxToolBar(topPanel, idToolBar, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxNO_BORDER);
    createToolBar(toolbar);
    // Realize must follow createToolBar so the added tools are laid out.
    toolbar->Realize();
    toolbar->SetBackgroundColour(wxColour(231, 231, 231));
    // Inserted at index 1 of the top panel's sizer, after its first item rather than at the end.
    topPanel->GetSizer()->Insert(1, toolbar, 0, wxEXPAND, 5);

    titleSizer = titleHostPanel->GetSizer();
    titleWindow = new common::components::wx::CTitleWindow(titleHostPanel, wxID_ANY, wxDefaultPosition,
                                                            wxDefaultSize, 0);
    titleWindow->setLeftBitmap(skinBitmap("title_left.png"), false);
    titleWindow->setRightBitmap(skinBitmap("title_right.png"), false);
    titleWindow->setMiddleBitmap(skinBitmap("title_tile.png"), false);
    titleSizer->Add(titleWindow, 1, wxEXPAND);

    auto& configuration = vexa::get<core::CConfigManager>();
    // Diff display starts from the stored "show_diff" setting, which defaults to on.
    translationList = new components::CTranslationList(rightPane, idTranslationList, wxDefaultPosition,
                                                       wxDefaultSize, 0, "TranslationList");
    translationList->setWordWrap(false);
    translationList->setMultiLine(true);
    translationList->setShowDiff(configuration->readBool("show_diff", true));
    rightPane->GetSizer()->Add(translationList, 1, wxEXPAND);

    // The root is hidden, so the filters that rebuildFilterTree appends under it appear as
    // top-level entries.
    filterTree = new components::CFilterTreeCtrl(leftPane, idFilterTree, wxDefaultPosition, wxDefaultSize,
                                                 wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT, wxDefaultValidator,
                                                 "FilterTreeCtrl");
    leftPane->SetMinSize(wxSize(200, 50));
    leftPane->GetSizer()->Add(filterTree, 1, wxEXPAND);

    // With the idle hook disconnected above, this stored value, defaulting to 200, is the only
    // source of the initial sash position.
    splitter->SetSashPosition(configuration->readInt("/windows/mainwindow.splitter.pos", 200), true);

    searchPanel = new components::CPanelTextSearch(this, "main", idSearchPanel, wxDefaultPosition, wxDefaultSize,
                                                   wxTAB_TRAVERSAL);
    // Placed at index 2 of the frame's sizer and hidden until the user opens a search.
    GetSizer()->Insert(2, searchPanel, 0, wxEXPAND);
    searchPanel->Hide();

    Layout();
}

// zoomItems holds only pointers into the menus; clearing it releases no menu items.
CParlavoFrame::~CParlavoFrame() {
    zoomItems.clear();
    // The modeless dialog points at the find data, which goes before the
    // frame's children do.
    delete findDialog;
}

// createMenuBar must come first, because it sets showIdItem and zoomItems, which the following
// calls and the zoom handler use.
void CParlavoFrame::init() {
    createMenuBar();
    updateShowIdMenuItem();
    updateTitle();
    applyShowId();
    searchPanel->close();
    translationList->SetFocus();
    Layout();
}

// The recent-files submenu is filled by the recent-files service; its ids fall in the
// idRecentFileFirst..idRecentFileLast range that the event table routes to one handler.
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

// Every item here is a plain command routed by the event table.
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

// The zoom items get ids idViewZoomFirst+0 to +4, meaning 100% to 200% in steps of 25. Their
// position in zoomItems equals that offset.
wxMenu* CParlavoFrame::createViewMenu() {
    auto* menu = new wxMenu;
    // Kept so the show-ID click handler can read the check state and updateShowIdMenuItem can set
    // it from configuration.
    showIdItem = menu->AppendCheckItem(idViewShowId, menuText("view.showid", "Show ID"));
    menu->AppendSeparator();
    auto* zoom = new wxMenu;
    static const char* const steps[] = {"100%", "125%", "150%", "175%", "200%"};
    zoomItems.clear();
    for (int i = 0; i < 5; ++i) zoomItems.push_back(zoom->AppendCheckItem(idViewZoomFirst + i, steps[i]));
    // Checked as a default only; createMenuBar then applies the stored percent.
    zoomItems.front()->Check(true);
    menu->AppendSubMenu(zoom, menuText("view.zoom", "Zoom"));
    menu->AppendSeparator();
    core::appendMenuItem(menu, idViewRefresh, menuText("view.refresh", "Refresh"), "F5", nullptr);
    return menu;
}

// Verify carries F10 as its accelerator.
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

// The service entries of the settings group follow Language and Options.
wxMenu* CParlavoFrame::createSettingsMenu() {
    auto* menu = new wxMenu;
    appendRows(menu, {
                         {idSettingsLanguage, "settings.language", "&Language", "", "16x16_language.png"},
                         {idToolsOptions, "tools.options", "&Options...", "", "16x16_options.png"},
                     });
    appendServicesMenuItems(menu, orv_manager2::COrvInetManager::settingsGroup);
    return menu;
}

// The help group's service entries come first, then a separator and About.
wxMenu* CParlavoFrame::createHelpMenu() {
    auto* menu = new wxMenu;
    appendServicesMenuItems(menu, orv_manager2::COrvInetManager::helpGroup);
    appendRows(menu, {{0}, {idHelpAbout, "help.about", "&About", "", "16x16_about.png"}});
    return menu;
}

// The View menu must exist before the zoom event below, since that event indexes zoomItems.
void CParlavoFrame::createMenuBar() {
    auto* bar = new wxMenuBar;
    bar->Append(createFileMenu(), menuText("file", "&File"));
    bar->Append(createEditMenu(), menuText("edit", "&Edit"));
    bar->Append(createViewMenu(), menuText("view", "&View"));

    // The stored percent is mapped to a menu item; for example, 150 gives index 2, which is item
    // idViewZoomFirst+2.
    const int percent = vexa::get<core::CConfigManager>()->readInt("/view/Percent", 100);
    wxMenuItem* chosen = zoomItems[zoomItemIndex(percent)];
    wxCommandEvent zoom(wxEVT_MENU, chosen->GetId());
    zoom.SetEventObject(chosen);
    // A synthetic menu event runs onMenuViewZoomClick as if the user had chosen the item, so the
    // list zoom, the check marks and the stored value all agree.
    ProcessWindowEvent(zoom);

    bar->Append(createToolsMenu(), menuText("tools", "&Tools"));
    bar->Append(createSettingsMenu(), menuText("settings", "&Settings"));
    // The services menu is added only when createServicesMenu returns one.
    if (wxMenu* services = createServicesMenu()) bar->Append(services, menuText("myorvantis", "&MyOrvantis"));
    bar->Append(createHelpMenu(), menuText("help", "?"));
    SetMenuBar(bar);
}

// Tools are added in row order, and the caller must call Realize afterwards.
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
        // A skin picture that is missing or not usable is replaced by a stock toolbar image, so
        // every tool still shows an icon.
        const wxBitmap bitmap = skin ? *skin : wxArtProvider::GetBitmap(row.fallback, wxART_TOOLBAR, wxSize(16, 16));
        wxutil::addToolBarTool(bar, row.id,
                               text((std::string("plv.CParlavoFrame.toolbar.") + row.key).c_str(), row.english),
                               bitmap);
    }
}

// Integer division truncates to the lower step: 100 gives 0, 130 gives 1 (125%), 200 gives 4. Any
// value outside 100 to 200 falls back to index 0 (100%).
int CParlavoFrame::zoomItemIndex(int percent) {
    return percent >= 100 && percent <= 200 ? (percent - 100) / 25 : 0;
}

// A linear search over the fixed list; ids not in it report unavailable.
bool CParlavoFrame::isCommandAvailable(int id) {
    for (int available : availableCommands)
        if (available == id) return true;
    return false;
}

// Before createMenuBar has run, showIdItem is null and nothing is checked. The stored value
// defaults to true.
void CParlavoFrame::updateShowIdMenuItem() {
    if (showIdItem) showIdItem->Check(vexa::get<core::CConfigManager>()->readBool("/view/ShowId", true));
}

// The title is built as the name, then " (Logging)" when the log level is not info, then "
// [file*]" when a project is open, with the asterisk only if the project is modified.
void CParlavoFrame::updateTitle() {
    auto& appInfo = vexa::get<CAppInfo>();
    wxString title = productName;
    if (appInfo->getLogLevel() != vexa::ELogLevel::info) title << " (Logging)";

    wxString author, comment, mail;
    uint32_t flags = 0;
    orv_lang::CLanguageID language;
    if (vexa::P<core::IProject> project = appInfo->getCurrentProject()) {
        // A product translation is named by its product rather than its file.
        const vexa::P<components::CProduct> product = appInfo->getCurrentProduct();
        // When the product-file flag is 1 and a product is set, its name replaces the file name.
        const wxString fileText =
            appInfo->getProductFileFlag() == 1 && product ? product->getName() : appInfo->getCurrentFileName();
        title << " [" << fileText << (project->isModified() ? "*" : "") << "]";
        author = vexa::toWxString(project->getAuthor());
        comment = vexa::toWxString(project->getComment());
        mail = vexa::toWxString(project->getMail());
        if (vexa::P<core::IFileFormat> format = formatOf(project.get())) flags = format->getFlags();
        language = project->getTargetLanguage();
    }
    // Empty values, including every value when no project is open, show a localized placeholder.
    if (author.empty()) author = text("plv.CParlavoFrame.information.author.no_information", "<no information>");
    if (comment.empty()) comment = text("plv.CParlavoFrame.information.comment.no_information", "<no information>");
    if (mail.empty()) mail = text("plv.CParlavoFrame.information.mail.no_information", "<no information>");
    translatorValue->SetLabel(author);
    commentValue->SetLabel(comment);
    mailValue->SetLabel(mail);
    // Each information row is shown only when its bit is set in the format's flags. Without a
    // project or a known format, flags stay 0 and all three rows are hidden.
    translatorCaption->Show((flags & 0x001) != 0);
    translatorValue->Show((flags & 0x001) != 0);
    commentCaption->Show((flags & 0x002) != 0);
    commentValue->Show((flags & 0x002) != 0);
    mailCaption->Show((flags & 0x004) != 0);
    mailValue->Show((flags & 0x004) != 0);

    const wxBitmap* flag = vexa::get<common::dialog::wx::CSkinManager>()->getFlagBitmap(language);
    // With no usable flag bitmap, wxNullBitmap clears any previous flag.
    languageFlag->SetBitmap(flag && flag->IsOk() ? *flag : wxNullBitmap);

    // The result reads "Language - Country (ID)". The name and country parts depend on the format
    // flags, and the ID part appears whenever the language is not empty.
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
    // Rows were shown or hidden above, so the panel must be laid out again.
    informationPanel->Layout();
    SetTitle(title);
}

void CParlavoFrame::updateStatusBar() {
    wxString entries = text("plv.CParlavoFrame.statusbar.entries", "Entries: %ENTRIES%");
    entries.Replace("%ENTRIES%", wxString::Format("%d", translationList->getItemCount()));
    SetStatusText(entries, 0);
    // The untranslated field is written only while a project is open.
    if (vexa::get<CAppInfo>()->getCurrentProject()) {
        wxString untranslated = text("plv.CParlavoFrame.statusbar.untranslated", "Untranslated: %UNTRANSLATED%");
        untranslated.Replace("%UNTRANSLATED%", wxString::Format("%d", translationList->countUntranslated()));
        SetStatusText(untranslated, 1);
    }
    wxString id = text("plv.CParlavoFrame.statusbar.id", "ID: %ID%");
    vexa::P<core::ITranslation> selected = translationList->getSelectedTranslation();
    // With no selection, the ID is left blank.
    id.Replace("%ID%", selected ? core::toWx(selected->getId()) : wxString());
    SetStatusText(id, 2);
}

// After clearing, having no project leaves the tree empty. Otherwise each project filter is
// appended under the root, the top level is expanded, and the all-entries filter is selected.
void CParlavoFrame::rebuildFilterTree() {
    filterTree->clear();
    vexa::P<core::IProject> project = vexa::get<CAppInfo>()->getCurrentProject();
    if (!project) return;
    for (const auto& filter : project->getFilters()) filterTree->appendFilterItem(filterTree->getRootItem(), filter);
    filterTree->expandTopLevel();
    filterTree->selectFilter(filter::CTranslationFilterAll::kind.get());
}

// Re-applying the filters rebuilds the rows so the new show-ID setting takes effect.
void CParlavoFrame::applyShowId() {
    translationList->setShowId(vexa::get<core::CConfigManager>()->readBool("/view/ShowId", true));
    translationList->applyFilters();
}

// The information panel's Properties button is checked under idFileProperties, so that it shares
// the menu command's availability.
void CParlavoFrame::onProjectOpenUpdateUI(wxUpdateUIEvent& event) {
    // The information panel's button is the Properties command.
    const int id = event.GetEventObject() == propertiesButton ? int(idFileProperties) : event.GetId();
    event.Enable(vexa::get<CAppInfo>()->getCurrentProject() && isCommandAvailable(id));
}

void CParlavoFrame::onListHasRowsUpdateUI(wxUpdateUIEvent& event) {
    event.Enable(translationList->getItemCount() > 0 && isCommandAvailable(event.GetId()));
}

// Enabled only when the open project is modified and its format supports saving or exporting. An
// unknown format keeps it disabled.
void CParlavoFrame::onSaveUpdateUI(wxUpdateUIEvent& event) {
    bool enable = false;
    if (vexa::P<core::IProject> project = vexa::get<CAppInfo>()->getCurrentProject(); project && project->isModified()) {
        vexa::P<core::IFileFormat> format = formatOf(project.get());
        enable = format && (format->getFlags() & (core::FF_SAVE | core::FF_EXPORT)) != 0;
    }
    event.Enable(enable);
}

// Allowed only for a file opened directly, where the product-file flag is 0, and only while a
// project is open.
void CParlavoFrame::onSaveAsUpdateUI(wxUpdateUIEvent& event) {
    auto& appInfo = vexa::get<CAppInfo>();
    event.Enable(appInfo->getProductFileFlag() == 0 && appInfo->getCurrentProject());
}

// These commands depend on no project state, only on being in the available list.
void CParlavoFrame::onUnavailableUpdateUI(wxUpdateUIEvent& event) {
    event.Enable(isCommandAvailable(event.GetId()));
}

// Stored on every sash change, so the next start restores it in the constructor.
void CParlavoFrame::onSplitterSashPosChanged(wxSplitterEvent& event) {
    vexa::get<core::CConfigManager>()->writeInt("/windows/mainwindow.splitter.pos", splitter->GetSashPosition());
    event.Skip();
}

// The setting is written first; updateShowIdMenuItem and applyShowId then both read it back from
// configuration.
void CParlavoFrame::onMenuViewShowIdClick(wxCommandEvent&) {
    vexa::get<core::CConfigManager>()->writeBool("/view/ShowId", showIdItem->IsChecked());
    translationList->setAllItemsNeedLayout(true);
    updateShowIdMenuItem();
    applyShowId();
}

void CParlavoFrame::onMenuViewRefreshClick(wxCommandEvent&) {
    translationList->applyFilters();
    updateStatusBar();
}

// The offset from idViewZoomFirst gives the percent; for example, offset 3 gives 175% and a zoom
// of 1.75. Only that item stays checked, and the percent is stored for createMenuBar to restore.
void CParlavoFrame::onMenuViewZoomClick(wxCommandEvent& event) {
    const int index = event.GetId() - idViewZoomFirst;
    const int percent = 100 + 25 * index;
    translationList->setZoom(percent / 100.0);
    translationList->setAllItemsNeedLayout(true);
    translationList->applyFilters();
    for (size_t i = 0; i < zoomItems.size(); ++i) zoomItems[i]->Check(static_cast<int>(i) == index);
    vexa::get<core::CConfigManager>()->writeInt("/view/Percent", percent);
}

namespace frame {

wxString text(const char* key, const char* english) {
    // Copied: a framework string made from a C text only refers to it, and
    // keys are often built in temporaries.
    return vexa::localizeWx(vexa::String::fromUTF8(key), vexa::String::fromUTF8(english));
}

// Returns nullptr for a null name or a missing or unusable bitmap, so callers treat nullptr as "no
// picture".
const wxBitmap* skinBitmap(const char* name) {
    if (!name) return nullptr;
    const wxBitmap* bitmap = vexa::get<wxutil::CSkinManager>()->getBitmap(name);
    return bitmap && bitmap->IsOk() ? bitmap : nullptr;
}

// A null project or a lookup that throws vexa::CException yields an empty pointer instead of
// propagating.
vexa::P<core::IFileFormat> formatOf(core::IProject* project) {
    if (!project) return {};
    try {
        return core::getFileFormatFactory()->getFormatByGuid(project->getFormatGuid());
    } catch (const vexa::CException&) {
        return {};
    }
}

// Both log helpers write under the "plv" component, converting the wx text to the framework's
// string.
void logInfo(const wxString& line) {
    vexa::get<vexa::ILogManager>()->info(vexa::String("plv"), vexa::fromWxString(line));
}

void logError(const wxString& line) {
    vexa::get<vexa::ILogManager>()->error(vexa::String("plv"), vexa::fromWxString(line));
}

}  // namespace frame

}  // namespace plv
