// The process-wide record of where the program lives and what it has open:
// its folders, the temporary log, the registry configuration and the open
// project with the product and file it came from.
#pragma once

#include <wx/filename.h>
#include <wx/string.h>

#include <memory>

#include "core/Product.h"
#include "core/net/OrvInetManager.h"
#include "formats/core/IProject.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/core/System.h"
#include "framework/services/LogManager.h"
#include "framework/services/URI.h"

class wxConfigBase;
class wxWindow;

namespace plv {

// A singleton: vexa::get<CAppInfo>(). Asked for first by the application's
// start-up, after the toolkit's vendor and application names are set.
class CAppInfo : public vexa::CObject {
public:
    static constexpr const char* applicationName = "Orvantis Parlavo";
    static constexpr const char* vendorName = "Orvantis";
    static constexpr const char* registryKey = "Software\\Orvantis\\Orvantis Parlavo";
    static constexpr const char* displayVersion = "1.8.20.41 (0064)";
    static constexpr const char* servicesVersion = "1.8.20";
    static constexpr const char* servicesProductNumber = "0064";
    static constexpr int recentFilesCount = 5;
    static constexpr int firstRecentFileId = 6141;

    CAppInfo();
    CAppInfo(const CAppInfo&) = delete;
    CAppInfo& operator=(const CAppInfo&) = delete;
    ~CAppInfo() override;

    void registerApplicationVersion();

    // Starts the vendor's services library for the main window; an earlier
    // manager is let go. `library` is the library's function table (a test
    // puts its own in).
    void initServices(wxWindow* mainWindow,
                      const plv::orvinet::OrvInetFunctions& library = plv::orvinet::libraryFunctions());
    // Null before initServices and after shutdown.
    vexa::P<orv_manager2::COrvInetManager> getServicesManager() const { return servicesManager; }

    vexa::P<vexa::IURI> getLogFileURI() const;
    // 0 DEBUG, 1 INFO, 2 WARNING, 3 ERROR.
    void setLogLevel(int level);
    int getLogLevel();

    wxFileName getProgramFolder() const { return programFolder; }
    wxFileName getDefaultSkinFolder() const { return defaultSkinFolder; }
    wxFileName getCommonSkinFolder() const { return commonSkinFolder; }
    wxFileName getLanguageFolder() const { return languageFolder; }
    wxFileName getUserDataFolder() const { return userDataFolder; }
    wxFileName getDictionaryFolder() const { return dictionaryFolder; }
    wxFileName getProductsFolder() const { return productsFolder; }
    wxFileName getBoxShotsFolder() const { return boxShotsFolder; }

    vexa::P<core::IProject> getCurrentProject() const { return currentProject; }
    void setCurrentProject(const vexa::P<core::IProject>& project) { currentProject = project; }
    wxString getCurrentFileName() const { return currentFileName; }
    void setCurrentFileName(const wxString& name) { currentFileName = name; }
    // The product whose translation the open project is; may be null.
    vexa::P<components::CProduct> getCurrentProduct() const { return currentProduct; }
    void setCurrentProduct(const vexa::P<components::CProduct>& product) { currentProduct = product; }
    int getProductFileFlag() const { return productFileFlag; }
    void setProductFileFlag(int flag) { productFileFlag = flag; }
    // Also forgets the open product; the product-file flag stays as it was.
    void clearCurrentProject();

    // No mode of the program switches it on.
    bool isExtendedMode() const { return false; }

    // The registry configuration of the application, null after shutdown.
    wxConfigBase* getConfig() const { return config.get(); }

    void shutdown();

private:
    wxFileName programFolder;
    wxFileName defaultSkinFolder;
    wxFileName commonSkinFolder;
    wxFileName languageFolder;
    wxFileName userDataFolder;
    wxFileName dictionaryFolder;
    wxFileName productsFolder;
    wxFileName boxShotsFolder;
    vexa::P<vexa::IURI> logFile;
    vexa::P<vexa::ILog> log;
    std::unique_ptr<wxConfigBase> config;
    vexa::P<orv_manager2::COrvInetManager> servicesManager;
    vexa::P<core::IProject> currentProject;
    vexa::P<components::CProduct> currentProduct;
    int productFileFlag = 0;
    wxString currentFileName;
    vexa::P<vexa::ISystem> system;
    vexa::P<vexa::ILogManager> logManager;
};

}  // namespace plv
