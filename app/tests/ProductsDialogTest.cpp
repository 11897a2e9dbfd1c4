/*
 * Tests the products dialog, which lists stored product translations and recent files. From it the
 * user can open, remove, add (through the wizard) and send a product's translated files to an
 * upload service. ProductsProbe exposes the dialog's protected controls and simulates button
 * presses, list choices and update-UI checks, reading each outcome from the dialog's return code.
 * The fixture writes a product folder with sample entries. Tests then write product translations
 * into the products folder, point clients at local test servers, and answer message boxes and
 * nested dialogs in the order the dialog opens them. TearDown fails any test that leaves a status
 * window busy.
 */
#include <gtest/gtest.h>

#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/testing.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "app/AppInfo.h"
#include "app/DialogMail.h"
#include "app/DialogOptions.h"
#include "app/DialogProducts.h"
#include "app/WizardProductTranslations.h"
#include "app/tests/FrameTestSupport.h"
#include "app/tests/ProductTestSupport.h"
#include "app/tests/ToolsTestSupport.h"
#include "core/ClrClient.h"
#include "core/ConfigManager.h"
#include "core/ProductManager.h"
#include "core/RecentFiles.h"
#include "app/TranslationUpload.h"
#include "framework/core/System.h"
#include "platform/winapi/WinApi.h"
#include "ui/common/tests/DialogTestSupport.h"
#include "ui/components/Status.h"

namespace {

namespace fs = std::filesystem;
using common::test::Drive;
using plv::CDialogProducts;

// The using declarations lift the base's protected controls into public view, so tests can press
// and inspect them directly.
class ProductsProbe : public CDialogProducts {
public:
    using CDialogProducts::CDialogProducts;
    using CDialogProductsBase::addButton;
    using CDialogProductsBase::cancelButton;
    using CDialogProductsBase::openButton;
    using CDialogProductsBase::recentFilesList;
    using CDialogProductsBase::recentFilesPanel;
    using CDialogProductsBase::removeButton;
    using CDialogProductsBase::sendButton;
    using CDialogProductsBase::showAtStartup;

    // The code the dialog ended with; 0 while it stays open.
    int press(wxButton* button) {
        // Resetting to 0 first separates "the dialog stayed open" from any code the click ends it
        // with.
        SetReturnCode(0);
        common::test::click(button);
        return GetReturnCode();
    }
    // The event is built as the list itself would send it: selection, index and string all set. A
    // handler reading any of them sees the same choice. twice sends a double click instead.
    void chooseRecentFile(int index, bool twice = false) {
        SetReturnCode(0);
        recentFilesList->SetSelection(index);
        wxCommandEvent event(twice ? wxEVT_LISTBOX_DCLICK : wxEVT_LISTBOX, recentFilesList->GetId());
        event.SetEventObject(recentFilesList);
        event.SetInt(index);
        event.SetString(recentFilesList->GetString(static_cast<unsigned>(index)));
        recentFilesList->ProcessWindowEvent(event);
    }
    bool enabled(wxWindow* control) {
        wxUpdateUIEvent event(control->GetId());
        event.SetEventObject(control);
        control->ProcessWindowEvent(event);
        // A control whose handlers never set the enabled state counts as enabled. Otherwise the
        // handler's verdict wins.
        return !event.GetSetEnabled() || event.GetEnabled();
    }
};

// Keeps what reaches the toolkit's message log.
class CapturedLog : public wxLog {
public:
    // Becomes the active log target and remembers the one before it, which the destructor puts
    // back. Instances should therefore live on the stack and end in reverse order.
    CapturedLog() : previous(wxLog::SetActiveTarget(this)) {}
    ~CapturedLog() override { wxLog::SetActiveTarget(previous); }
    wxString text;

protected:
    // Every level is kept, each message on its own line.
    void DoLogTextAtLevel(wxLogLevel, const wxString& message) override { text << message << "\n"; }

private:
    wxLog* previous;
};

class ProductsDialogTest : public plv::test::ProductFilesTest {
protected:
    void SetUp() override {
        ProductFilesTest::SetUp();
        if (IsSkipped()) return;
        // A product folder named phototool, filled with the sample entries that later tests rely
        // on.
        app = plv::test::writeProductFolder("phototool", plv::test::sampleEntries());
    }
    void TearDown() override {
        // Checked before the base tears down, while the dialog state still exists.
        EXPECT_FALSE(plv::components::CStatus::isBusy()) << "a status window was left shown";
        ProductFilesTest::TearDown();
    }
    // Each listed product translation's files, and what lies in the folder.
    std::set<std::string> productFiles() {
        // Only regular files at the folder's top level are listed.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(plv::test::productsFolder()))
            if (entry.is_regular_file()) names.insert(entry.path().filename().string());
        return names;
    }
    fs::path app;
};

TEST_F(ProductsDialogTest, openFollowsTheControlThatHoldsTheSelection) {
    plv::test::writeProductTranslation("PHOTO", "Photo Tool", app);
    // Only the name matters here: it fills the recent-files list and is what the dialog reports
    // back.
    const fs::path recent = plv::test::useTemporaryHome() / "recent_de-DE.orvlang";
    vexa::get<plv::CAppInfo>();
    // The recent files persist in the configuration that earlier tests used.
    auto& recentFiles = vexa::get<plv::core::CRecentFiles>();
    while (recentFiles->getCount() > 0) recentFiles->removeFile(recentFiles->getFile(0));
    // The list is emptied first, so exactly this one recent file is shown.
    recentFiles->addFile(wxFileName(recent.string()));
    // The path the dialog is expected to report when a product is opened.
    const wxString project = wxString::FromUTF8((plv::test::productsFolder() / "PHOTO_en-US_de-DE.pvproj").string());

    struct Case {
        const char* what;
        std::function<int(ProductsProbe&)> steps;
        int code;
        wxString file;
    };
    // Each case makes a different control the last to take the selection, and the expected code
    // and file follow that control.
    const std::vector<Case> cases = {
        {"a product after a recent file",
         [](ProductsProbe& d) {
             d.chooseRecentFile(0);
             d.getProductList()->select(0);
             return d.press(d.openButton);
         },
         CDialogProducts::openProduct, project},
        {"a recent file after a product",
         [](ProductsProbe& d) {
             d.getProductList()->select(0);
             d.chooseRecentFile(0);
             // Choosing a recent file clears the product list's selection.
             EXPECT_FALSE(d.getProductList()->hasSelection());
             return d.press(d.openButton);
         },
         CDialogProducts::openRecentFile, recent.string()},
        {"a double click on a recent file",
         [](ProductsProbe& d) {
             d.chooseRecentFile(0, true);
             // A double click ends the dialog without pressing Open.
             return d.GetReturnCode();
         },
         CDialogProducts::openRecentFile, recent.string()},
        {"an activated product row after a recent file",
         [](ProductsProbe& d) {
             d.chooseRecentFile(0);
             d.SetReturnCode(0);
             d.getProductList()->select(0);
             // Activating a row (Enter or double click) opens the product at once.
             d.getProductList()->onItemActivated(0);
             return d.GetReturnCode();
         },
         CDialogProducts::openProduct, project},
        {"Cancel",
         [](ProductsProbe& d) {
             d.getProductList()->select(0);
             return d.press(d.cancelButton);
         },
         wxID_CANCEL, ""},
    };
    for (const Case& c : cases) {
        // A fresh dialog for each case. With the last argument true it shows the startup form with
        // recent files, unlike the ordinary form tested below.
        ProductsProbe dialog(nullptr, nullptr, false, true);
        ASSERT_EQ(dialog.recentFilesList->GetCount(), 1u);
        EXPECT_EQ(dialog.recentFilesList->GetString(0), recent.string());
        EXPECT_EQ(c.steps(dialog), c.code) << c.what;
        // Cancel reports an empty file name.
        EXPECT_EQ(dialog.getFileName(), c.file) << c.what;
        if (c.code == CDialogProducts::openProduct) {
            ASSERT_TRUE(dialog.getSelectedProduct()) << c.what;
            // An opened product must be PHOTO, the only product translation written.
            EXPECT_EQ(dialog.getSelectedProduct()->getProductId(), "PHOTO");
        }
    }

    // Nothing chosen: the dialog says what it needs and stays open.
    ProductsProbe dialog(nullptr, nullptr, false, true);
    EXPECT_EQ(dialog.GetTitle(), "What do you want to do?");
    // Send and Remove need a selected product.
    EXPECT_FALSE(dialog.enabled(dialog.sendButton));
    EXPECT_FALSE(dialog.enabled(dialog.removeButton));
    wxString told;
    int code = -1;
    // Open with nothing chosen shows a message, and the press leaves the code at 0, so the dialog
    // stays open.
    wxTEST_DIALOG(code = dialog.press(dialog.openButton), plv::test::AnswerMessage(wxID_OK, &told));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(told, "Please select a product or a recent file from the list.");
    dialog.getProductList()->select(0);
    EXPECT_TRUE(dialog.enabled(dialog.sendButton));
    EXPECT_TRUE(dialog.enabled(dialog.removeButton));
}

TEST_F(ProductsDialogTest, ordinaryModeShowsProductsOnlyAndLeavesShowAtStartupSet) {
    plv::test::writeProductTranslation("PHOTO", "Photo Tool", app);
    auto& configuration = vexa::get<plv::core::CConfigManager>();
    // The key starts out false so the check below can see it change.
    configuration->writeBool(CDialogProducts::showAtStartupKey, false);
    {
        ProductsProbe dialog(nullptr, nullptr, false, false);
        EXPECT_EQ(dialog.GetTitle(), "Product Translations");
        // The ordinary form hides the recent files and the startup check box.
        EXPECT_FALSE(dialog.recentFilesPanel->IsShown());
        EXPECT_FALSE(dialog.showAtStartup->IsShown());
        EXPECT_EQ(dialog.sendButton->GetLabel(), "Send to Orvantis");
        EXPECT_EQ(dialog.getProductList()->getItemCount(), 1);
        EXPECT_EQ(dialog.getProductList()->GetName(), "CProductList");
        wxString told;
        wxTEST_DIALOG(dialog.press(dialog.openButton), plv::test::AnswerMessage(wxID_OK, &told));
        // Without recent files the hint mentions products only.
        EXPECT_EQ(told, "Please select a product from the list.");
    }
    // The key was written false and now reads true with a false default, so the dialog stored true
    // by the time it was destroyed.
    EXPECT_TRUE(configuration->readBool(CDialogProducts::showAtStartupKey, false));
}

TEST_F(ProductsDialogTest, removeAsksFirstRefusesTheOpenProductAndDeletesOnlyInsideTheProductsFolder) {
    plv::test::writeProductTranslation("PHOTO", "Photo Tool", app);
    // A description made elsewhere that names a project outside the folder.
    const fs::path outside = plv::test::useTemporaryHome() / "keep.pvproj";
    plv::test::write(outside, "mine");
    // This description names its project by a relative path that leaves the products folder.
    plv::test::writeProductTranslation("EVIL", "Evil", app, "../keep.pvproj");
    auto& manager = vexa::get<plv::core::CProductManager>();
    ASSERT_EQ(manager->getProductTranslationCount(), 2);

    ProductsProbe dialog(nullptr, nullptr, false, false);
    // Rows are found by id because the list's order is not assumed.
    auto selectById = [&](const char* id) {
        for (int row = 0; row < dialog.getProductList()->getItemCount(); ++row)
            if (dialog.getProductList()->getProductAt(row)->getProductId() == id) dialog.getProductList()->select(row);
    };

    // The open product translation stays.
    selectById("PHOTO");
    // Marking PHOTO as the current product makes Remove refuse it.
    vexa::get<plv::CAppInfo>()->setCurrentProduct(dialog.getSelectedProduct());
    wxString told;
    wxTEST_DIALOG(dialog.press(dialog.removeButton), plv::test::AnswerMessage(wxID_OK, &told));
    EXPECT_EQ(told, "The product, that you are trying to delete is still open. Please close the project first or "
                    "choose an other product.");
    // Cleared, so the later removals can go ahead.
    vexa::get<plv::CAppInfo>()->setCurrentProduct(nullptr);

    // No keeps it; Yes removes its files and its row.
    wxTEST_DIALOG(dialog.press(dialog.removeButton), plv::test::AnswerMessage(wxID_NO, &told));
    // Answering No leaves both the files and the row.
    EXPECT_EQ(told, "Do you want to remove the product from your product translations?");
    EXPECT_EQ(productFiles().count("PHOTO_en-US_de-DE.pvproj"), 1u);
    wxTEST_DIALOG(dialog.press(dialog.removeButton), plv::test::AnswerMessage(wxID_YES));
    EXPECT_EQ(productFiles().count("PHOTO_en-US_de-DE.pvproj"), 0u);
    EXPECT_EQ(productFiles().count("PHOTO_en-US_de-DE.pvproduct"), 0u);
    // Only the EVIL row remains.
    EXPECT_EQ(dialog.getProductList()->getItemCount(), 1);

    // The damaged description can neither be opened nor delete what it names.
    selectById("EVIL");
    int code = -1;
    wxTEST_DIALOG(code = dialog.press(dialog.openButton), plv::test::AnswerMessage(wxID_OK, &told));
    // Opening fails, reports the product by name, and keeps the dialog open.
    EXPECT_EQ(code, 0) << "the dialog stays open";
    EXPECT_TRUE(told.StartsWith("An error occurred while opening the product \"Evil\".")) << told;
    // Yes to the question, then OK to the error that follows. The file outside the folder keeps
    // its content.
    wxTEST_DIALOG(dialog.press(dialog.removeButton), plv::test::AnswerMessage(wxID_YES),
                  plv::test::AnswerMessage(wxID_OK, &told));
    EXPECT_EQ(plv::test::readAll(outside), "mine");
}

// Installs the product as the maker's setup would: a registry key with its
// folder and its id.
void installProduct(const std::u16string& name, const fs::path& folder, const std::u16string& id) {
    // Writes the folder as AppDir under the product's key, and the id as Product under its
    // orv_inet subkey, both in the local machine hive.
    const std::u16string path = u"SOFTWARE\\Orvantis\\" + name;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::u16string appDir = vexa::String::fromUTF8(folder.string()).toU16();
    // The byte size includes the terminating null: an id of "PHOTO" takes (5 + 1) × 2 = 12 bytes.
    RegSetValueExW(key, u"AppDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(appDir.c_str()),
                   static_cast<DWORD>((appDir.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (path + u"\\orv_inet").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"Product", 0, REG_SZ, reinterpret_cast<const BYTE*>(id.c_str()),
                   static_cast<DWORD>((id.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
}

TEST_F(ProductsDialogTest, aProductAskedForOpensTheWizardAndTheNewTranslationIsListed) {
    installProduct(u"Orvantis Photo Tool", app, u"PHOTO");
    plv::test::BoxShotServer boxShots;
    // Box shots are fetched from a local server, so no outside service is reached.
    vexa::get<plv::clr::CClrClient>()->setServerAddress(boxShots.address());
    auto& configuration = vexa::get<plv::core::CConfigManager>();
    // The configured languages prefill the wizard's language page, and its driver expects that
    // page to be able to go on.
    configuration->writeString("/onlinetranslations/source.language", "en-US");
    configuration->writeString("/onlinetranslations/target.language", "de-DE");

    auto asked = vexa::makeObject<plv::components::CProduct>();
    asked->setProductId("PHOTO");
    // With the third argument true and an asking product, the dialog queues an Add click for the
    // moment it shows.
    ProductsProbe dialog(nullptr, asked, true, false);
    // No product translation exists yet.
    EXPECT_EQ(dialog.getProductList()->getItemCount(), 0);
    int listed = -1;
    wxTEST_DIALOG(dialog.ShowModal(),
                  Drive<CDialogProducts>([&](CDialogProducts* shown) {
                      // The queued Add click runs as soon as the dialog shows.
                      wxTheApp->ProcessPendingEvents();
                      // Counted after the wizard, so the new translation must already be listed.
                      listed = shown->getProductList()->getItemCount();
                      return wxID_CANCEL;
                  }),
                  Drive<plv::CWizardProductTranslations>([](plv::CWizardProductTranslations* wizard) {
                      EXPECT_TRUE(wizard->getProductsPage()->canGoOn()) << "the product is chosen";
                      EXPECT_TRUE(wizard->getLanguagePage()->canGoOn());
                      return wxID_OK;
                  }));
    EXPECT_EQ(listed, 1);
    ASSERT_EQ(vexa::get<plv::core::CProductManager>()->getProductTranslationCount(), 1);
    EXPECT_EQ(productFiles().count("PHOTO_en-US_de-DE.pvproj"), 1u);

    // Without the asking product, Add runs the wizard, and Cancel there
    // changes nothing.
    wxTEST_DIALOG(dialog.press(dialog.addButton),
                  Drive<plv::CWizardProductTranslations>([](plv::CWizardProductTranslations*) { return wxID_CANCEL; }));
    EXPECT_EQ(dialog.getProductList()->getItemCount(), 1);
}

class SendProductTest : public ProductsDialogTest {
protected:
    void SetUp() override {
        ProductsDialogTest::SetUp();
        if (IsSkipped()) return;
        plv::test::writeProductTranslation("PHOTO", "Photo Tool", app);
        // An empty mail address makes Send ask for the options first.
        vexa::get<plv::core::CConfigManager>()->writeString("/translator/mail", "");
    }
};

TEST_F(SendProductTest, aMissingMailOpensTheOptionsThenTheProductsFilesAreSent) {
    // The exact request the upload server expects: fixed fields plus each translated file keyed by
    // its path inside the product folder, with its content in base64.
    std::ostringstream expect;
    expect << "{\"fields\": {\"Subject\": \"Photo Tool - de-DE\", \"User-Agent\": \"Orvantis Parlavo/1.8.20\", "
              "\"OS\": \""
           << vexa::get<vexa::ISystem>()->getOSName()->getName().toUTF8()
           << "\", \"From\": \"ann@example.org\", \"Text\": \"Enter your message here...\"}, \"entries\": {"
           << "\"lang/app_de-DE.orvlang\": \"" << plv::test::base64(plv::test::readAll(app / "lang" / "app_de-DE.orvlang"))
           << "\"}}";
    plv::test::UploadServer server(expect.str());
    // A positive port shows the server is listening.
    ASSERT_GT(server.port, 0);
    vexa::get<plv::core::CConfigManager>()->writeString(plv::translationServiceAddressKey, server.address());

    ProductsProbe dialog(nullptr, nullptr, false, false);
    dialog.getProductList()->select(0);
    wxString first, result;
    int page = -1;
    // The answers follow the order the dialogs open: the mail warning, the options dialog (which
    // stores a mail address), the mail dialog, and finally the result message.
    wxTEST_DIALOG(
        dialog.press(dialog.sendButton), plv::test::AnswerMessage(wxID_OK, &first),
        Drive<plv::CDialogOptions>([&](plv::CDialogOptions* options) {
            // Records which options page was opened, and the test expects the personal one.
            page = common::test::findChild<wxNotebook>(options)->GetSelection();
            vexa::get<plv::core::CConfigManager>()->writeString("/translator/mail", "ann@example.org");
            return wxID_CANCEL;
        }),
        Drive<plv::CDialogMail>([&](plv::CDialogMail* mail) {
            EXPECT_FALSE(plv::components::CStatus::isBusy()) << "the status window is hidden before the mail dialog";
            EXPECT_EQ(mail->getAttachments().size(), 1u);
            auto* send = common::test::findButton(mail, "Send");
            // The mail dialog's Send button is clicked, and the code it sets becomes the driver's
            // answer.
            mail->SetReturnCode(0);
            common::test::click(send);
            return mail->GetReturnCode();
        }),
        plv::test::AnswerMessage(wxID_OK, &result));
    EXPECT_EQ(first, "Please enter a valid mail address.");
    EXPECT_EQ(page, plv::CDialogOptions::pagePersonal);
    EXPECT_EQ(result, "Translations successfully sent.");
    const std::string report = server.report();
    // The server's report lists no problems with what it received.
    EXPECT_NE(report.find("\"problems\": []"), std::string::npos) << report;
}

TEST_F(SendProductTest, failuresAreToldAndNothingIsPacked) {
    {
        // Still no mail after the options.
        ProductsProbe dialog(nullptr, nullptr, false, false);
        dialog.getProductList()->select(0);
        wxString second;
        // The options are cancelled without a mail address, so a second message refuses the send.
        wxTEST_DIALOG(dialog.press(dialog.sendButton), plv::test::AnswerMessage(wxID_OK),
                      Drive<plv::CDialogOptions>([](plv::CDialogOptions*) { return wxID_CANCEL; }),
                      plv::test::AnswerMessage(wxID_OK, &second));
        EXPECT_EQ(second, "Without a valid mail address you can't send any translations to Orvantis");
    }
    vexa::get<plv::core::CConfigManager>()->writeString("/translator/mail", "ann@example.org");
    // Both cases must end with nothing to send: the translated file points outside the product
    // folder, or it is missing.
    for (const bool linkedOutside : {true, false}) {
        // The translated file is a link to a file outside the product's
        // folder, or it does not exist: nothing is packed.
        const fs::path german = app / "lang" / "app_de-DE.orvlang";
        fs::remove(german);
        if (linkedOutside) {
            plv::test::write(plv::test::useTemporaryHome() / "private.orvlang", "private");
            // The German file becomes a symbolic link to a file in the temporary home.
            fs::create_symlink(plv::test::useTemporaryHome() / "private.orvlang", german);
        }
        ProductsProbe dialog(nullptr, nullptr, false, false);
        dialog.getProductList()->select(0);
        // This outcome is told through the log rather than a message box, so the log is captured.
        CapturedLog log;
        dialog.press(dialog.sendButton);
        EXPECT_NE(log.text.Find("There are no files to send to Orvantis."), wxNOT_FOUND) << log.text;
    }
    {
        // A project file that cannot be read.
        plv::test::write(plv::test::productsFolder() / "PHOTO_en-US_de-DE.pvproj", "<project");
        ProductsProbe dialog(nullptr, nullptr, false, false);
        dialog.getProductList()->select(0);
        wxString told;
        wxTEST_DIALOG(dialog.press(dialog.sendButton), plv::test::AnswerMessage(wxID_OK, &told));
        // The error names the product and leads its details with an "Error:" heading.
        EXPECT_TRUE(told.StartsWith("An error occurred while opening the product \"Photo Tool\".\n\nError:\n")) << told;
    }
}

// Waits on the GUI thread's queue until the condition holds.
bool waitUntil(const std::function<bool()>& done) {
    // Gives up after 20 seconds, returning false. Between checks it runs queued events so results
    // posted to the GUI thread are handled, then sleeps 10 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A picture of the dialog for a reviewer, with a box shot fetched from the
// box-shot server. One window per program run, as the tool screenshots do.
TEST_F(ProductsDialogTest, Screenshot) {
    // Without the variable, the test reruns this same program in a child process limited to this
    // test, with the variable set. The child draws the picture, and the parent only checks its
    // exit code and the file.
    if (!std::getenv("PLV_PRODUCTS_SCREENSHOT")) {
        const fs::path file = programFolder() / "screenshot-products.png";
        // Removing any earlier picture means its presence afterwards proves the child made it.
        fs::remove(file);
        const std::string command = "PLV_PRODUCTS_SCREENSHOT=1 '" + fs::read_symlink("/proc/self/exe").string() +
                                    "' --gtest_filter=ProductsDialogTest.Screenshot > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        EXPECT_TRUE(fs::exists(file));
        return;
    }
    plv::test::writeProductTranslation("PHOTO", "Photo Tool", app);
    // A second product with an empty folder, so the list shows two rows.
    plv::test::writeProductTranslation("NOTES", "Note Pad", plv::test::writeProductFolder("notepad", {}));
    plv::test::BoxShotServer boxShots;
    auto& client = vexa::get<plv::clr::CClrClient>();
    client->setServerAddress(boxShots.address());
    auto& manager = vexa::get<plv::core::CProductManager>();
    int row = 0;
    // The manager's index of PHOTO is found here and later used as the list row.
    while (row < manager->getProductTranslationCount() && manager->getProductTranslation(row)->getProductId() != "PHOTO")
        ++row;
    ASSERT_LT(row, manager->getProductTranslationCount());
    vexa::P<plv::components::CProduct> photo = manager->getProductTranslation(row);
    client->startBoxShotDownload(1, photo);
    // The download has finished once no request is pending, which the box-shot check confirms.
    ASSERT_TRUE(waitUntil([&] { return client->getPendingCount() == 0; }));
    ASSERT_TRUE(photo->hasBoxShotFile());

    ProductsProbe dialog(nullptr, nullptr, false, false);
    dialog.getProductList()->select(row);
    EXPECT_TRUE(plv::test::captureWindow(dialog, programFolder() / "screenshot-products.png"));
}

}  // namespace
