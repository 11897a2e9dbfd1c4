#include "app/ParlavoApp.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/msgdlg.h>

#include <exception>
#include <memory>

#include "app/AppInfo.h"
#include "app/ParlavoFrame.h"
#include "core/ConfigManager.h"
#include "core/Product.h"
#include "core/net/CURLBase.h"
#include "formats/registry/FormatRegistration.h"
#include "framework/core/Create.h"
#include "framework/services/Log.h"
#include "ui/common/SplashFrame.h"
#include "wxutil/src/wxutil/DCHelper.h"
#include "wxutil/src/wxutil/SkinManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

namespace {

const vexa::String logComponent("plv");

void logError(const vexa::String& text) {
    vexa::get<vexa::ILogManager>()->error(logComponent, text);
}

}  // namespace

bool MyWxApp::OnInit() {
    SetVendorName(vendorName);
    SetAppName(applicationName);
    plv::formats::registerFormats();
    // Once, here on the GUI thread, before any worker makes a transfer.
    curlpp::globalInit();
    vexa::P<CAppInfo> appInfo = vexa::get<CAppInfo>();
    // The UI kit may have registered them already while the folders were set up.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    mainFrame = new CParlavoFrame(nullptr);
    // Before the menus: the frame takes the library's entries from it.
    appInfo->initServices(mainFrame);
    mainFrame->init();

    auto& configuration = vexa::get<core::CConfigManager>();
    std::unique_ptr<common::dialog::wx::CSplashFrame, void (*)(common::dialog::wx::CSplashFrame*)> splash(
        nullptr, [](common::dialog::wx::CSplashFrame* frame) { frame->Destroy(); });
    if (configuration->readBool("windows/showsplash", true)) {
        const wxBitmap* picture = vexa::get<wxutil::CSkinManager>()->getBitmap("splash.png");
        // Without its picture there is nothing to show and nothing to wait for.
        if (picture && picture->IsOk()) {
            splash.reset(new common::dialog::wx::CSplashFrame(*picture, mainFrame));
            splash->showSplash(false, 0);
        }
    }
    mainFrame->Show();
    configuration->restoreWindow("windows/mainwindow", mainFrame);
    return true;
}

void MyWxApp::readCommandLine() {
    std::vector<wxString> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
    commandLine = CCommandLine::read(arguments, [](const wxString& path) { return wxFileName::FileExists(path); });

    auto& log = vexa::get<vexa::ILogManager>();
    for (const wxString& refused : commandLine.refused)
        log->warning(logComponent, vexa::fromWxString("Command line: refused the value \"" + refused + "\""));
    if (commandLine.logLevel) {
        vexa::get<CAppInfo>()->setLogLevel(*commandLine.logLevel);
        if (mainFrame) mainFrame->updateTitle();
    }
    // Opened as an ordinary file, whether or not that works: reading stopped
    // at it either way.
    if (!commandLine.fileToOpen.empty() && mainFrame) mainFrame->loadFromFile(commandLine.fileToOpen, 0);
    if (commandLine.product.hasProductId() && mainFrame) {
        auto product = vexa::makeObject<components::CProduct>();
        product->setProductId(commandLine.product.productId);
        if (commandLine.product.targetLanguage) product->setTargetLanguage(*commandLine.product.targetLanguage);
        if (commandLine.product.sourceLanguage) product->setSourceLanguage(*commandLine.product.sourceLanguage);
        product->setInstallDir(commandLine.product.installDir);
        product->setName(commandLine.product.name);
        mainFrame->requestProductTranslations(product);
    }
}

int MyWxApp::OnRun() {
    try {
        readCommandLine();
        return wxApp::OnRun();
    } catch (const vexa::CException& error) {
        logError(error.getMessage());
    } catch (const std::exception& error) {
        logError(vexa::CException(vexa::String(error.what()), vexa::String("std::exception")).getMessage());
    } catch (...) {
        logError(vexa::String("unknown error"));
    }
    reportCrash();
    return -1;
}

bool MyWxApp::OnExceptionInMainLoop() {
    // The toolkit keeps the error and throws it again once its loop has
    // ended, so that OnRun's handlers see it.
    throw;
}

void MyWxApp::reportCrash() {
    wxString message = vexa::localizeWx(
        vexa::String("plv.app.exception.message"),
        vexa::String("An error occurred and %APPNAME% has to be closed.\nDo you want to send a problem report to "
                     "%VENDOR%?"));
    wxString title = vexa::localizeWx(vexa::String("plv.app.exception.title"), vexa::String("%APPNAME% crashed"));
    message.Replace("%APPNAME%", applicationName);
    message.Replace("%VENDOR%", vendorName);
    title.Replace("%APPNAME%", applicationName);
    if (wxMessageBox(message, title, wxYES_NO | wxICON_QUESTION, nullptr) != wxYES) return;

    auto& appInfo = vexa::get<CAppInfo>();
    vexa::P<orv_manager2::COrvInetManager> services = appInfo->getServicesManager();
    if (!services) return;
    services->clearProblemReportFiles();
    services->addProblemReportFile(appInfo->getLogFileURI().get());
    // The program ends either way; the log keeps what became of the report.
    if (!services->sendProblemReport()) logError(vexa::String("The problem report could not be sent."));
}

int MyWxApp::OnExit() {
    vexa::get<core::CConfigManager>()->save();
    auto& appInfo = vexa::get<CAppInfo>();
    if (vexa::P<orv_manager2::COrvInetManager> services = appInfo->getServicesManager()) services->shutdown(0);
    appInfo->shutdown();
    vexa::get<vexa::ISystem>()->deleteTemporaryFiles();
    // The drawing service's toolkit objects must go while the toolkit still runs.
    vexa::get<wxutil::CDCHelper>()->releaseToolkitObjects();
    return wxApp::OnExit();
}

}  // namespace plv
