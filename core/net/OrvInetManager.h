// The program's side of the vendor's services library: starts and stops it,
// reads its menu entries, hands it menu commands and problem reports, and
// builds and opens its links. Strings and icons the library hands out are
// copied or owned here and given back as it requires.
//
// One wrapper per run, created at start-up right after the main frame and
// used on the GUI thread only.
#pragma once

#include <cstdint>
#include <map>

#include "framework/core/Shell.h"
#include "framework/core/String.h"
#include "framework/services/URI.h"
#include "platform/orv_inet2/OrvInet2.h"

namespace orv_manager2 {

class COrvInetManager : public vexa::CObject {
public:
    // Menu groups of the library.
    enum Group : int32_t { settingsGroup = 0, portalGroup = 1, helpGroup = 2 };

    // Stores the values and starts the library. `baseFolder` is the program's
    // folder; `registryKey` the application's key below HKEY_CURRENT_USER.
    // `library` is the library's function table (a test's own, or the real
    // one by default).
    COrvInetManager(HWND window, const vexa::String& productName, const vexa::String& productID,
                    const vexa::String& version, const vexa::String& additionalLinkText,
                    const vexa::String& registryKey, const vexa::String& language, const vexa::String& baseFolder,
                    const plv::orvinet::OrvInetFunctions& library = plv::orvinet::libraryFunctions());
    // Does not call the library; shutdown does that.
    ~COrvInetManager() override = default;

    // False when the library answers 1 or 7: the program should then end.
    virtual bool processMenuItem(int32_t id);
    virtual vexa::String getProductDisplayVersion(const vexa::String& version);
    // Only the first call reaches the library.
    virtual void shutdown(int32_t flags);

    int32_t getSettingsMenuItemCount() { return getMenuItemCount(settingsGroup); }
    int32_t getPortalMenuItemCount() { return getMenuItemCount(portalGroup); }
    int32_t getHelpMenuItemCount() { return getMenuItemCount(helpGroup); }
    // 0 marks a separator.
    int32_t getSettingsMenuItemID(int32_t index) { return getMenuItemID(settingsGroup, index); }
    int32_t getPortalMenuItemID(int32_t index) { return getMenuItemID(portalGroup, index); }
    int32_t getHelpMenuItemID(int32_t index) { return getMenuItemID(helpGroup, index); }
    vexa::String getSettingsMenuItemText(int32_t index) { return getMenuItemText(settingsGroup, index); }
    vexa::String getPortalMenuItemText(int32_t index) { return getMenuItemText(portalGroup, index); }
    vexa::String getHelpMenuItemText(int32_t index) { return getMenuItemText(helpGroup, index); }
    // Null for an entry without an image; the icon owns its handle and
    // destroys it when the last reference goes.
    vexa::P<vexa::IIcon> getSettingsMenuItemImage(int32_t index) { return getMenuItemImage(settingsGroup, index); }
    vexa::P<vexa::IIcon> getPortalMenuItemImage(int32_t index) { return getMenuItemImage(portalGroup, index); }

    void clearProblemReportFiles();
    void addProblemReportFile(vexa::IURI* file);
    // False when the library answers 1 or 7.
    bool sendProblemReport();
    void setOption(int32_t option, bool on);
    bool isLanguageSupportEnabled();
    vexa::P<vexa::IURI> makeLinkURL(const vexa::String& linkID, const vexa::String& extra);
    // Opens the link of the table's index in the user's browser. Only an
    // http or https address with a host is opened; anything else the library
    // may give (a local file, a program) is refused. True when it was opened.
    bool openLink(int32_t index);

private:
    int32_t getMenuItemCount(int32_t group);
    int32_t getMenuItemID(int32_t group, int32_t index);
    vexa::String getMenuItemText(int32_t group, int32_t index);
    vexa::P<vexa::IIcon> getMenuItemImage(int32_t group, int32_t index);
    static vexa::P<vexa::IIcon> makeMenuItemImage(HICON handle);

    const plv::orvinet::OrvInetFunctions& library;
    HWND window;
    vexa::String productID;
    vexa::String productName;
    vexa::String version;
    vexa::String additionalLinkText;
    vexa::String language;
    vexa::String registryKey;
    vexa::String baseFolder;
    bool isShutDown = false;
    std::map<int32_t, vexa::String> linkTable;
};

}  // namespace orv_manager2
