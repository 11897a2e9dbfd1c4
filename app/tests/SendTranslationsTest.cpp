/*
 * Tests for sending translations: choosing which files of a product folder may be packed, writing
 * them into a private zip archive, posting a mail dialog's fields and the archive to an upload
 * service, and the failure and abort paths. A local UploadServer, built with the JSON it expects,
 * plays the service and reports what it received. Its address is written into the configuration
 * before the dialog sends. MailProbe opens up the dialog's protected widgets and turns a button
 * press into a return code, and resultBox answers the message box that reports the outcome.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <wx/base64.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <cstdio>
#include <fstream>
#include <chrono>
#include <regex>
#include <sstream>

#include "app/DialogMail.h"
#include "app/TranslationPackage.h"
#include "app/tests/ProductTestSupport.h"
#include "app/tests/ToolsTestSupport.h"
#include "core/ConfigManager.h"
#include "framework/core/System.h"
#include "wxutil/src/wxutil/WxString.h"
#include "framework/core/Create.h"
#include "ui/components/IStatus.h"
#include "ui/common/tests/DialogTestSupport.h"

namespace {

namespace fs = std::filesystem;

using plv::test::base64;
using plv::test::readAll;
using plv::test::UploadServer;
using plv::test::write;

class SendTranslationsTest : public plv::test::ShellTest<> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (IsSkipped()) return;
        // Both folders are cleared first, so files left from an earlier run cannot change what
        // gets packed.
        product = plv::test::useTemporaryHome() / "product";
        fs::remove_all(product);
        outside = plv::test::useTemporaryHome() / "outside";
        fs::remove_all(outside);
        // The explicit length keeps the embedded zero byte, which a plain C string would cut off.
        write(product / "lang" / "app_de-DE.orvlang", std::string("URESFILE\0de", 11));
        write(product / "setup_de-DE.txt", "Einrichten\r\n");
        write(outside / "secret.txt", "private");
        // The link sits inside the product folder but names a file outside it.
        fs::create_symlink(outside / "secret.txt", product / "link_de-DE.txt");
    }
    // Idle processing lets deferred window work from the dialogs finish before the next test
    // starts.
    void TearDown() override { wxTheApp->ProcessIdle(); }

    std::vector<vexa::P<vexa::IURI>> uris(const std::vector<fs::path>& paths) {
        std::vector<vexa::P<vexa::IURI>> result;
        for (const fs::path& p : paths) result.push_back(plv::test::fileUri(p));
        return result;
    }

    fs::path product, outside;
};

TEST_F(SendTranslationsTest, onlyFilesReallyInsideTheProductFolderArePackedUnderRelativeNames) {
    // Six paths go in. The two real files are packed, the second one reached through "lang/.." and
    // stored under its plain name. The link and the path that leaves through ".." are refused. The
    // missing file and the folder itself appear in neither list.
    const plv::CPackingList list = plv::selectFilesInFolder(
        product, uris({product / "lang" / "app_de-DE.orvlang", product / "lang" / ".." / "setup_de-DE.txt",
                       product / "missing_de-DE.txt", product / "link_de-DE.txt", product / ".." / "outside" / "secret.txt",
                       product / "lang"}));
    std::vector<wxString> names;
    for (const auto& file : list.files) names.push_back(file.entryName);
    EXPECT_EQ(names, (std::vector<wxString>{"lang/app_de-DE.orvlang", "setup_de-DE.txt"}));
    ASSERT_EQ(list.refused.size(), 2u) << "the link and the file outside";

    const vexa::P<vexa::IURI> archive = plv::writeTranslationArchive(list.files);
    const fs::path path(archive->getPath().toUTF8());
    // The archive name must be PLV, then eight hex digits, then .zip.
    EXPECT_TRUE(std::regex_match(path.filename().string(), std::regex("PLV[0-9A-Fa-f]{8}\\.zip")))
        << path.filename();
    struct stat facts {};
    ASSERT_EQ(::stat(path.c_str(), &facts), 0);
    // Masking with 0777 keeps only the permission bits, which must allow the owner to read and
    // write and nobody else anything.
    EXPECT_EQ(facts.st_mode & 0777, 0600u) << "the archive is the user's alone";
    EXPECT_GT(fs::file_size(path), 0u);
}

class MailProbe : public plv::CDialogMail {
public:
    using CDialogMail::CDialogMail;
    using CDialogMailBase::attachmentIcon;
    using CDialogMailBase::attachmentName;
    using CDialogMailBase::cancelButton;
    using CDialogMailBase::fromField;
    using CDialogMailBase::messageField;
    using CDialogMailBase::sendButton;
    using CDialogMailBase::subjectField;
    using CDialogMailBase::toField;
    // The return code is reset to 0 first, so a result of 0 means the press did not end the
    // dialog.
    int press(wxButton* button) {
        SetReturnCode(0);
        common::test::click(button);
        return GetReturnCode();
    }
};

// Answers the result box and keeps its text.
common::test::Drive<wxMessageDialog> resultBox(wxString& text) {
    // The lambda holds text by reference, so the string must outlive the dialog run. Returning
    // wxID_OK closes the box.
    return common::test::Drive<wxMessageDialog>([&text](wxMessageDialog* box) {
        text = box->GetMessage();
        return wxID_OK;
    });
}

TEST_F(SendTranslationsTest, sendPostsTheFieldsAndTheArchiveToTheService) {
    const plv::CPackingList list =
        plv::selectFilesInFolder(product, uris({product / "lang" / "app_de-DE.orvlang", product / "setup_de-DE.txt"}));
    const vexa::P<vexa::IURI> archive = plv::writeTranslationArchive(list.files);

    std::ostringstream expect;
    // The expected body is the JSON the server compares the upload with: the dialog's fields, with
    // the newline escaped, and each entry's base64 content under its relative name.
    expect << "{\"fields\": {\"Subject\": \"Product X - de-DE\", \"User-Agent\": \"Orvantis Parlavo/1.8.20\", "
              "\"OS\": \"" << vexa::get<vexa::ISystem>()->getOSName()->getName().toUTF8()
           << "\", \"From\": \"ann@example.org\", \"Text\": \"Hallo\\nzwei Zeilen\"}, \"entries\": {"
           << "\"lang/app_de-DE.orvlang\": \"" << base64(readAll(product / "lang" / "app_de-DE.orvlang")) << "\", "
           << "\"setup_de-DE.txt\": \"" << base64(readAll(product / "setup_de-DE.txt")) << "\"}}";
    UploadServer server(expect.str());
    ASSERT_GT(server.port, 0);
    // The dialog finds the service through this configuration key, so it is written before the
    // dialog sends.
    vexa::get<plv::core::CConfigManager>()->writeString(plv::translationServiceAddressKey, server.address());

    MailProbe dialog(nullptr);
    dialog.setFrom("ann@example.org");
    dialog.setTo("translations@orvantis.com");
    dialog.setSubject("Product X - de-DE");
    dialog.setText("Hallo\nzwei Zeilen");
    dialog.addAttachment(archive);
    dialog.setAttachmentContents({"lang/app_de-DE.orvlang", "setup_de-DE.txt"});
    // The subject and recipient are set by code and cannot be edited in the dialog.
    EXPECT_FALSE(dialog.subjectField->IsEnabled());
    EXPECT_FALSE(dialog.toField->IsEnabled());
    EXPECT_EQ(dialog.attachmentName->GetLabel(), vexa::toWxString(archive->getFileName()));

    wxString told;
    int result = 0;
    // wxTEST_DIALOG runs the press and answers the message box it opens with resultBox.
    wxTEST_DIALOG(result = dialog.press(dialog.sendButton), resultBox(told));
    EXPECT_EQ(result, wxID_OK);
    const std::string report = server.report();
    // The server's report must list no problems and must show that it received the archive as a
    // zip.
    EXPECT_NE(report.find("\"problems\": []"), std::string::npos) << report;
    EXPECT_NE(report.find("\"type\": \"application/zip\""), std::string::npos) << report;
    EXPECT_EQ(dialog.getResult().status, 200);
    EXPECT_EQ(told, "Translations successfully sent.");
}

TEST_F(SendTranslationsTest, failuresAreToldAndNothingIsSentWithoutAValidSender) {
    const vexa::P<vexa::IURI> archive = plv::writeTranslationArchive(
        plv::selectFilesInFolder(product, uris({product / "setup_de-DE.txt"})).files);
    {
        MailProbe dialog(nullptr);
        dialog.addAttachment(archive);
        // wxLogNull suppresses wx log output for the rest of this block.
        wxLogNull quiet;
        // Both a missing sender and an address that ends after the @ leave the return code at 0.
        // Only Cancel ends the dialog.
        EXPECT_EQ(dialog.press(dialog.sendButton), 0) << "no sender: the dialog stays";
        dialog.setFrom("ann@");
        EXPECT_EQ(dialog.press(dialog.sendButton), 0);
        EXPECT_EQ(dialog.press(dialog.cancelButton), wxID_CANCEL);
    }
    {
        // With a 500 reply the server still received the entry, but the user is told there was a
        // problem.
        UploadServer server("{\"fields\": {}, \"entries\": {}}", 500);
        vexa::get<plv::core::CConfigManager>()->writeString(plv::translationServiceAddressKey, server.address());
        MailProbe dialog(nullptr);
        dialog.setFrom("ann@example.org");
        dialog.addAttachment(archive);
        wxString told;
        int result = 0;
        wxTEST_DIALOG(result = dialog.press(dialog.sendButton), resultBox(told));
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(dialog.getResult().status, 500);
        EXPECT_EQ(told, "There was a problem while sending the Translations.");
        EXPECT_NE(server.report().find("setup_de-DE.txt"), std::string::npos);
    }
    {
        // Nothing listens there: the transport fails and says why.
        vexa::get<plv::core::CConfigManager>()->writeString(plv::translationServiceAddressKey, "http://127.0.0.1:1");
        MailProbe dialog(nullptr);
        dialog.setFrom("ann@example.org");
        dialog.addAttachment(archive);
        wxString told;
        wxTEST_DIALOG(dialog.press(dialog.sendButton), resultBox(told));
        // Status 0 means no HTTP answer arrived, and the error text carries the transport's
        // reason.
        EXPECT_EQ(dialog.getResult().status, 0);
        EXPECT_FALSE(dialog.getResult().error.empty());
        EXPECT_EQ(told, "There was a problem while sending the Translations.");
    }
    {
        // An attachment that vanished before sending is reported, not thrown.
        const fs::path gone = plv::test::useTemporaryHome() / "gone.zip";
        write(gone, "x");
        MailProbe dialog(nullptr);
        dialog.setFrom("ann@example.org");
        dialog.addAttachment(plv::test::fileUri(gone));
        // The file is removed after it was attached and before the press.
        fs::remove(gone);
        wxString told;
        wxTEST_DIALOG(dialog.press(dialog.sendButton), resultBox(told));
        EXPECT_EQ(told, "There was a problem while sending the Translations.");
    }
}

// Plays a status window whose Abort is pressed once the transfer runs.
class AbortingStatus : public vexa::CObject, public virtual plv::core::IStatus {
public:
    void show() override { shown = true; }
    void hide() override { shown = false; ++hidden; }
    void setRange(int) override {}
    void setProgress(int) override { ++polls; }
    void setTitle(const wxString&) override {}
    void setBitmap(const wxBitmap&) override {}
    void setText(const wxString&) override {}
    // Abort is reported from the eleventh progress update on, so the upload must keep reporting
    // progress while it runs.
    bool isAborted() override { return polls > 10; }
    bool shown = false;
    // Counts the calls to hide, so a test can see that the window was hidden at least once.
    int hidden = 0;
    int polls = 0;
};

TEST_F(SendTranslationsTest, abortEndsARunningUploadAndHidesTheStatus) {
    UploadServer server("{\"fields\": {}, \"entries\": {}}", 0, 20);
    ASSERT_GT(server.port, 0);
    plv::CTranslationUploadForm form;
    form.from = "ann@example.org";
    auto status = vexa::makeObject<AbortingStatus>();
    const auto started = std::chrono::steady_clock::now();
    const plv::CTranslationUploadResult result = plv::uploadTranslations(*status, server.address(), form);
    // The upload must return within ten seconds, marked as aborted and not succeeded, with the
    // status window hidden again.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_TRUE(result.aborted);
    EXPECT_FALSE(result.succeeded());
    EXPECT_FALSE(status->shown);
    EXPECT_GE(status->hidden, 1);
}

}  // namespace
