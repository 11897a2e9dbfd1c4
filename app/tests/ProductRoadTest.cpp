// The product road as a translator walks it: a product translation made with
// the wizard for an installed product, opened from the products dialog with
// its box shot, edited and saved, and sent to the translation service.
#include <gtest/gtest.h>

#include <wx/evtloop.h>
#include <wx/testing.h>
#include <wx/timer.h>

#include <chrono>
#include <sstream>

#include "app/AppInfo.h"
#include "app/DialogMail.h"
#include "app/DialogProducts.h"
#include "app/ParlavoFrame.h"
#include "app/TranslationUpload.h"
#include "app/WizardProductTranslations.h"
#include "app/PanelProducts.h"
#include "app/ParlavoApp.h"
#include "app/tests/FrameTestSupport.h"
#include "app/tests/ProductTestSupport.h"
#include "core/ClrClient.h"
#include "core/ConfigManager.h"
#include "core/ProductManager.h"
#include "framework/core/System.h"
#include "platform/winapi/WinApi.h"
#include "ui/common/tests/DialogTestSupport.h"
#include "ui/components/Status.h"

namespace {

namespace fs = std::filesystem;
using common::test::Drive;
using plv::CDialogProducts;

// Creates the key under parent, or opens it if it exists, and stores value as a REG_SZ string. The
// byte count includes the terminating null: "PHOTO" is (5 + 1) * 2 = 12 bytes. If the key cannot
// be created, ASSERT_EQ returns from this function at once, and the test goes on without the
// value.
void setText(HKEY parent, const std::u16string& path, const char16_t* name, const std::u16string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(parent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
}

// Runs the toolkit's loop, timers and worker hand-overs included, until the
// condition holds.
bool runLoopUntil(const std::function<bool()>& done) {
    // A condition already true returns at once, without starting a loop.
    if (done()) return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool reached = false;
    wxGUIEventLoop loop;
    wxTimer poll;
    // The timer checks the condition every 20 ms and ends the loop once it holds or the 20-second
    // deadline has passed. On a timeout the function returns false.
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        reached = done();
        if (reached || std::chrono::steady_clock::now() > deadline) loop.Exit(0);
    });
    poll.Start(20);
    loop.Run();
    return reached;
}

// The return code is reset to 0 first, so the result shows only what the click set. It stays 0 if
// the button is missing or the click does not end the dialog.
int pressIn(wxDialog* dialog, const wxString& label) {
    dialog->SetReturnCode(0);
    wxButton* button = common::test::findButton(dialog, label);
    EXPECT_TRUE(button) << label;
    if (button) common::test::click(button);
    return dialog->GetReturnCode();
}

using ProductRoadTest = plv::test::ProductFilesTest;

// The installed product is described to the wizard through the registry: AppDir names its folder,
// and the orv_inet subkey holds its product id.
TEST_F(ProductRoadTest, wizardOpenEditSaveAndSend) {
    // An installed product with its English and partly translated German file.
    const fs::path app = plv::test::writeProductFolder("phototool", plv::test::sampleEntries());
    const std::u16string key = u"SOFTWARE\\Orvantis\\Orvantis Photo Tool";
    setText(HKEY_LOCAL_MACHINE, key, u"AppDir", vexa::String::fromUTF8(app.string()).toU16());
    setText(HKEY_LOCAL_MACHINE, key + u"\\orv_inet", u"Product", u"PHOTO");

    plv::test::BoxShotServer boxShots;
    // A port above 0 shows that the server printed its start line.
    ASSERT_GT(boxShots.port, 0);
    // Box-shot downloads go to the local server.
    vexa::get<plv::clr::CClrClient>()->setServerAddress(boxShots.address());
    auto& configuration = vexa::get<plv::core::CConfigManager>();
    // The language pair and the translator's mail are preset; the mail comes back later as the
    // From field the upload service expects.
    configuration->writeString("/onlinetranslations/source.language", "en-US");
    configuration->writeString("/onlinetranslations/target.language", "de-DE");
    configuration->writeString("/translator/mail", "ann@example.org");

    vexa::get<plv::CAppInfo>();
    auto* frame = new plv::CParlavoFrame(nullptr);
    frame->init();
    ASSERT_TRUE(plv::test::enabled(frame, plv::idFileProductTranslations));

    // File > Product Translations, Add: the wizard makes the translation; the
    // box shot of the product chosen there comes from the box-shot server.
    bool boxShotArrived = false, listedWithBoxShot = false;
    // wxTEST_DIALOG runs the command and answers each modal dialog, in order, with the next
    // driver. The wizard appears while the products dialog's driver is pressing Add Product.
    wxTEST_DIALOG(
        plv::test::command(frame, plv::idFileProductTranslations),
        Drive<CDialogProducts>([&](CDialogProducts* dialog) {
            // The fixture emptied the products folder, so the list starts empty.
            EXPECT_EQ(dialog->getProductList()->getItemCount(), 0);
            pressIn(dialog, "Add Product");
            // If the wizard did not leave exactly one product translation, the dialog is cancelled
            // so the test can end, and the checks below report the failure.
            if (dialog->getProductList()->getItemCount() != 1) return int(wxID_CANCEL);
            dialog->getProductList()->select(0);
            listedWithBoxShot = dialog->getSelectedProduct()->hasBoxShotFile();
            return pressIn(dialog, "Open");
        }),
        Drive<plv::CWizardProductTranslations>([&](plv::CWizardProductTranslations* wizard) {
            plv::CPanelProducts* panel = wizard->getProductsPage()->getPanel();
            auto wanted = vexa::makeObject<plv::components::CProduct>();
            wanted->setProductId("PHOTO");
            panel->selectProduct(*wanted);
            EXPECT_TRUE(wizard->getProductsPage()->canGoOn());
            // The box shot arrives asynchronously from the server, so the loop runs until the
            // selected product has its file, for at most 20 seconds.
            boxShotArrived = runLoopUntil(
                [&] { return panel->getSelectedProduct() && panel->getSelectedProduct()->hasBoxShotFile(); });
            // Finishing the wizard with OK is what writes the project file checked below.
            return int(wxID_OK);
        }));
    EXPECT_TRUE(boxShotArrived);
    EXPECT_TRUE(listedWithBoxShot);
    // The project is named after the product id and the source and target languages.
    const fs::path projectFile = plv::test::productsFolder() / "PHOTO_en-US_de-DE.pvproj";
    ASSERT_TRUE(fs::exists(projectFile));

    // The product translation is open, named by its product.
    auto& appInfo = vexa::get<plv::CAppInfo>();
    ASSERT_TRUE(appInfo->getCurrentProject());
    EXPECT_EQ(appInfo->getCurrentFileName(), projectFile.string());
    EXPECT_EQ(appInfo->getProductFileFlag(), 1);
    ASSERT_TRUE(appInfo->getCurrentProduct());
    EXPECT_EQ(appInfo->getCurrentProduct()->getProductId(), "PHOTO");
    EXPECT_NE(frame->GetTitle().Find("[Photo Tool]"), wxNOT_FOUND) << frame->GetTitle();

    // One entry translated and saved: the product's German file has it.
    vexa::P<plv::core::IProject> project = appInfo->getCurrentProject();
    bool edited = false;
    // Only the entry with the id file.close is changed. Both the entry and the project are marked
    // modified so that saveFile() writes it back into the product's German file.
    for (int32_t i = 0; i < project->getTranslationCount(); ++i) {
        vexa::P<plv::core::ITranslation> entry = project->getTranslationAt(i);
        if (entry->getId() != u"file.close") continue;
        entry->setTranslation(u"Datei schließen");
        entry->setModified(true);
        project->setModified(true);
        edited = true;
    }
    ASSERT_TRUE(edited);
    ASSERT_TRUE(frame->saveFile());
    const fs::path german = app / "lang" / "app_de-DE.orvlang";
    // A read-back entry has the form "source => translation".
    EXPECT_EQ(plv::test::entriesOnDisk(german)["file.close"], "Close file => Datei schließen");

    // Send to Orvantis: the service receives the fields and exactly the
    // product's translation file.
    std::ostringstream expect;
    // The expected form fields and the single zip entry, the base64 of the German file just saved.
    // The OS field comes from the running system, so the expectation matches any machine.
    expect << "{\"fields\": {\"Subject\": \"Photo Tool - de-DE\", \"User-Agent\": \"Orvantis Parlavo/1.8.20\", "
              "\"OS\": \""
           << vexa::get<vexa::ISystem>()->getOSName()->getName().toUTF8()
           << "\", \"From\": \"ann@example.org\", \"Text\": \"Enter your message here...\"}, \"entries\": {"
           << "\"lang/app_de-DE.orvlang\": \"" << plv::test::base64(plv::test::readAll(german)) << "\"}}";
    // The server is given the expectation at start-up and writes its findings to a report when it
    // ends.
    plv::test::UploadServer server(expect.str());
    ASSERT_GT(server.port, 0);
    configuration->writeString(plv::translationServiceAddressKey, server.address());
    wxString told;
    std::vector<wxString> shownContents;
    // Second pass through the dialog: nothing is selected when it opens. Send to products dialog
    // is followed by the mail dialog. Its Send button leads to a message box, which is answered OK
    // and whose text is captured in told.
    wxTEST_DIALOG(plv::test::command(frame, plv::idFileProductTranslations),
                  Drive<CDialogProducts>([&](CDialogProducts* dialog) {
                      EXPECT_EQ(dialog->getSelectedProduct(), nullptr);
                      dialog->getProductList()->select(0);
                      pressIn(dialog, "Send to Orvantis");
                      return int(wxID_CANCEL);
                  }),
                  Drive<plv::CDialogMail>([&](plv::CDialogMail* mail) { return pressIn(mail, "Send"); }),
                  plv::test::AnswerMessage(wxID_OK, &told));
    EXPECT_EQ(told, "Translations successfully sent.");
    // report() first waits for the server to end. An empty problems list and exactly the one entry
    // mean the post matched.
    const std::string report = server.report();
    EXPECT_NE(report.find("\"problems\": []"), std::string::npos) << report;
    EXPECT_NE(report.find("\"entries\": [\n  \"lang/app_de-DE.orvlang\"\n ]"), std::string::npos) << report;
    EXPECT_FALSE(plv::components::CStatus::isBusy());
    EXPECT_EQ(appInfo->getCurrentFileName(), projectFile.string()) << "Cancel keeps what is open";

    // The project is cleared before the frame is destroyed.
    appInfo->clearCurrentProject();
    frame->Destroy();
}

// The product translation is written before anything asks for the product manager. Then an
// unrelated German file is opened and marked modified, so the command first asks whether to save.
TEST_F(ProductRoadTest, productTranslationsAsksToSaveBeforeAndAfterTheDialog) {
    const fs::path app = plv::test::writeProductFolder("phototool", plv::test::sampleEntries());
    plv::test::writeProductTranslation("PHOTO", "Photo Tool", app);
    const fs::path other = plv::test::useTemporaryHome() / "other_de-DE.orvlang";
    plv::test::writeOrvLang(other, "de-DE", plv::test::sampleEntries());

    vexa::get<plv::CAppInfo>();
    auto* frame = new plv::CParlavoFrame(nullptr);
    frame->init();
    ASSERT_TRUE(frame->loadFromFile(wxString::FromUTF8(other.string()), 0));
    auto& appInfo = vexa::get<plv::CAppInfo>();
    appInfo->getCurrentProject()->setModified(true);

    // Cancel at the first question: no dialog.
    wxTEST_DIALOG(plv::test::command(frame, plv::idFileProductTranslations),
                  plv::test::AnswerMessage(wxID_CANCEL));

    // No, then a product: the project is still modified, so the question
    // comes again before the product translation replaces it.
    int asked = 0;
    // Answering No lets the products dialog open. After Open, the project is still modified, so
    // the save question comes a second time before the product translation replaces it.
    wxTEST_DIALOG(plv::test::command(frame, plv::idFileProductTranslations),
                  plv::test::AnswerMessage(wxID_NO), Drive<CDialogProducts>([&](CDialogProducts* dialog) {
                      ++asked;
                      dialog->getProductList()->select(0);
                      return pressIn(dialog, "Open");
                  }),
                  plv::test::AnswerMessage(wxID_NO));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(appInfo->getCurrentFileName(), (plv::test::productsFolder() / "PHOTO_en-US_de-DE.pvproj").string());
    ASSERT_TRUE(appInfo->getCurrentProduct());
    // The title takes the product name given to writeProductTranslation.
    EXPECT_EQ(frame->GetTitle(), "Orvantis Parlavo [Photo Tool]");

    appInfo->clearCurrentProject();
    frame->Destroy();
}

// A product with only its id set is requested. The call itself shows nothing; the products dialog
// opens only once pending events are processed, and processing them again inside that dialog
// brings up the wizard with the product selected.
TEST_F(ProductRoadTest, aRequestedProductReachesTheWizardOnceTheCurrentEventIsDone) {
    const fs::path app = plv::test::writeProductFolder("phototool", plv::test::sampleEntries());
    const std::u16string key = u"SOFTWARE\\Orvantis\\Orvantis Photo Tool";
    setText(HKEY_LOCAL_MACHINE, key, u"AppDir", vexa::String::fromUTF8(app.string()).toU16());
    setText(HKEY_LOCAL_MACHINE, key + u"\\orv_inet", u"Product", u"PHOTO");
    plv::test::BoxShotServer boxShots;
    vexa::get<plv::clr::CClrClient>()->setServerAddress(boxShots.address());

    vexa::get<plv::CAppInfo>();
    auto* frame = new plv::CParlavoFrame(nullptr);
    frame->init();
    auto product = vexa::makeObject<plv::components::CProduct>();
    product->setProductId("PHOTO");
    // Nothing opens while the request is made.
    frame->requestProductTranslations(product);

    wxString chosen;
    wxTEST_DIALOG(wxTheApp->ProcessPendingEvents(), Drive<CDialogProducts>([](CDialogProducts*) {
                      wxTheApp->ProcessPendingEvents();
                      return int(wxID_CANCEL);
                  }),
                  Drive<plv::CWizardProductTranslations>([&](plv::CWizardProductTranslations* wizard) {
                      if (auto selected = wizard->getProductsPage()->getSelectedProduct())
                          chosen = selected->getProductId();
                      return int(wxID_CANCEL);
                  }));
    EXPECT_EQ(chosen, "PHOTO");
    // Both dialogs were cancelled, so no project is open.
    EXPECT_FALSE(vexa::get<plv::CAppInfo>()->getCurrentProject());
    frame->Destroy();
}

// Runs on the real application class, so its command-line handling, OnInit and OnRun are
// exercised; app() reaches it through wxTheApp.
class CommandLineProductTest : public plv::test::ShellTest<plv::MyWxApp> {
protected:
    plv::MyWxApp& app() { return static_cast<plv::MyWxApp&>(*wxTheApp); }
};

TEST_F(CommandLineProductTest, aProductOnTheCommandLineOpensTheProductsDialogAndTheWizardForIt) {
    plv::formats::registerFormats();
    fs::remove_all(plv::test::productsFolder());
    // The splash is turned off so that only the products dialog and the wizard are shown for the
    // drivers to answer.
    vexa::get<plv::core::CConfigManager>()->writeBool("windows/showsplash", false);
    const fs::path folder = plv::test::writeProductFolder("phototool", plv::test::sampleEntries());
    const std::u16string key = u"SOFTWARE\\Orvantis\\Orvantis Photo Tool";
    setText(HKEY_LOCAL_MACHINE, key, u"AppDir", vexa::String::fromUTF8(folder.string()).toU16());
    setText(HKEY_LOCAL_MACHINE, key + u"\\orv_inet", u"Product", u"PHOTO");
    plv::test::BoxShotServer boxShots;
    vexa::get<plv::clr::CClrClient>()->setServerAddress(boxShots.address());

    // The command line names the product, the target language and the installed folder. argv is
    // null-terminated, and its seven pointers stay valid while arguments lives.
    std::string arguments[] = {"parlavo", "-prod", "PHOTO", "-lang", "de-DE", "-folder", folder.string()};
    char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(), arguments[3].data(),
                    arguments[4].data(), arguments[5].data(), arguments[6].data(), nullptr};
    app().argc = 7;
    app().argv.Init(7, argv);
    ASSERT_TRUE(app().OnInit());
    plv::CParlavoFrame* frame = app().getMainFrame();

    wxString chosen;
    int result = -1;
    // OnRun runs the main loop; the dialogs open from within it. The first driver processes
    // pending events so the wizard appears, then queues File > Exit with CallAfter so the loop
    // ends once both dialogs are closed, and OnRun returns 0.
    wxTEST_DIALOG(result = app().OnRun(), Drive<CDialogProducts>([&](CDialogProducts*) {
                      wxTheApp->ProcessPendingEvents();
                      app().CallAfter([frame] { plv::test::command(frame, plv::idFileExit); });
                      return int(wxID_CANCEL);
                  }),
                  Drive<plv::CWizardProductTranslations>([&](plv::CWizardProductTranslations* wizard) {
                      if (auto selected = wizard->getProductsPage()->getSelectedProduct())
                          chosen = selected->getProductId();
                      return int(wxID_CANCEL);
                  }));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(chosen, "PHOTO");
    // argc is reset to 1 before OnExit.
    app().argc = 1;
    app().OnExit();
}

}  // namespace
