// Sending a product translation: its translated language files are packed
// into a private temporary archive and handed to the send dialog, which shows
// what leaves the computer before anything is sent.
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <filesystem>

#include "app/DialogMail.h"
#include "app/DialogOptions.h"
#include "app/DialogProducts.h"
#include "app/DialogTitle.h"
#include "app/TranslationPackage.h"
#include "core/ConfigManager.h"
#include "formats/core/LanguageFileHelpers.h"
#include "formats/core/ProjectExceptions.h"
#include "formats/pvproj/PVProject.h"
#include "framework/core/Create.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/core/System.h"
#include "framework/services/LogManager.h"
#include "framework/win32/Pathes.h"
#include "ui/components/Status.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

namespace {

// Component name for this file's debug and warning log lines.
const vexa::String logComponent("plv");
// Configuration key of the translator's mail address, read twice in onSendClick.
const char* mailKey = "/translator/mail";
// Shown as the recipient; the translations go to the configured service.
const char* vendorMailbox = "translations@orvantis.com";

void logDebug(const wxString& text) {
    vexa::get<vexa::ILogManager>()->debug(logComponent, vexa::fromWxString(text));
}

// toString is given a local string to fill; its result is converted to a wxString.
wxString uriText(vexa::IURI* uri) {
    vexa::String text;
    return vexa::toWxString(uri->toString(text));
}

// Repeats the placeholder filling of the products dialog, because each anonymous namespace is
// private to its own file.
wxString withVendor(wxString text) {
    text.Replace("%VENDOR%", "Orvantis");
    return text;
}

void tell(wxWindow* parent, const wxString& message, const wxString& title, long style) {
    wxMessageDialog(parent, message, title, style).ShowModal();
}

// Builds the same product error text as projectFileOf, here for a failed load or a failed archive.
wxString productError(const components::CProduct& product, const vexa::CException& error) {
    wxString message = localized("plv.CDialogProducts.message.error.opening_product.text",
                                 "An error occurred while opening the product \"%PRODUCT%\".\n\nError:\n%ERROR%");
    message.Replace("%PRODUCT%", product.getName());
    message.Replace("%ERROR%", vexa::toWxString(error.getMessage()));
    return message;
}

// The existing target files of the project's included language files, in
// the order of the components.
std::vector<vexa::P<vexa::IURI>> collectTargetFiles(formats::pvproj::CPVProject& project) {
    logDebug("collecting files of the project...");
    std::vector<vexa::P<vexa::IURI>> files;
    files.reserve(10);
    auto& system = vexa::get<vexa::ISystem>();
    for (int32_t i = 0; i < project.getComponentCount(); ++i) {
        const vexa::P<formats::pvproj::IPVComponent> item = project.getComponentAt(i);
        // interfaceCast gives null for components that are not included components; those, and
        // components without a target file, are skipped.
        auto* component = vexa::interfaceCast<formats::pvproj::CPVIncludedComponent>(item.get());
        if (!component || !component->getTargetFileURI()) continue;
        // Cloned so that resolving against the working directory leaves the component's own URI as
        // it is. A relative target without a working directory stays relative, and fileExists
        // decides.
        vexa::P<vexa::IURI> target = component->getTargetFileURI()->clone();
        if (target->isRelative() && component->getWorkingDirURI()) target->resolve(component->getWorkingDirURI().get());
        logDebug("found '" + uriText(target.get()) + "'");
        // A missing file is logged as found but not as added, so the debug log shows which targets
        // were absent.
        if (!system->fileExists(target.get())) continue;
        logDebug("adding '" + uriText(target.get()) + "'");
        files.push_back(target);
    }
    return files;
}

}  // namespace

void CDialogProducts::onSendClick(wxCommandEvent&) {
    auto& configuration = vexa::get<core::CConfigManager>();
    // With no address stored, the Personal page of the options opens; the key is read again
    // afterwards because the options dialog may have stored one.
    if (configuration->readString(mailKey, wxString()).empty()) {
        logDebug("mail of author is missing (1)");
        tell(this, localized("plv.CDialogProducts.enter_a_valid_mail.text", "Please enter a valid mail address."),
             localized("plv.CDialogProducts.enter_a_valid_mail.title", "Information"), wxOK | wxICON_INFORMATION);
        CDialogOptions options(this, CDialogOptions::pagePersonal);
        options.CentreOnParent(wxBOTH);
        options.ShowModal();
    }
    const wxString mail = configuration->readString(mailKey, wxString());
    // Still empty after the options dialog, so sending stops here.
    if (mail.empty()) {
        logDebug("mail of author is missing (2)");
        tell(this,
             withVendor(localized("plv.CDialogProducts.missing_mail.text",
                                  "Without a valid mail address you can't send any translations to %VENDOR%")),
             localized("plv.CDialogProducts.missing_mail.title", "Information"), wxOK | wxICON_INFORMATION);
        return;
    }

    vexa::P<components::CProduct> chosen = getSelectedProduct();
    // Send is enabled only while a row is selected, so a missing selection simply returns.
    if (!chosen) return;
    const wxString errorTitle = localized("plv.CDialogProducts.message.error.opening_product.title", "Error");
    const wxString projectFile = projectFileOf(*chosen, errorTitle);
    // projectFileOf has already shown the reason when it returns empty.
    if (projectFile.empty()) return;

    // Only the structure is read: the components' locations, not their entries.
    vexa::P<formats::pvproj::CPVProject> project = formats::pvproj::newPVProjectWithFlag(true);
    try {
        vexa::P<vexa::IURI> uri;
        vexa::pathToUri(uri, vexa::fromWxString(projectFile));
        project->loadFromFile(uri);
    } catch (const core::CProjectException& error) {
        tell(this, productError(*chosen, error), errorTitle, wxOK | wxICON_ERROR);
        return;
    }

    // Files that the project names outside the product's folder are never
    // sent, whatever the project file says.
    const CPackingList packing = selectFilesInFolder(
        std::filesystem::path(chosen->getInstallDir().utf8_string()), collectTargetFiles(*project));
    // Refused paths are only logged as warnings; the translator is not shown them.
    for (const wxString& refused : packing.refused)
        vexa::get<vexa::ILogManager>()->warning(logComponent,
                                                vexa::fromWxString("not sent, outside the product's folder: " + refused));
    // When the folder check leaves nothing, the message goes to the wx log instead of a dialog,
    // and nothing is packed.
    if (packing.files.empty()) {
        wxLogMessage("%s", withVendor(localized("plv.CDialogProducts.message.no_files_to_send",
                                                "There are no files to send to %VENDOR%.")));
        return;
    }

    logDebug("compressing files...");
    vexa::P<core::IStatus> statusWindow;
    // A CStatus with this dialog as parent, held in a guard through which it is hidden below.
    vexa::createObjectAs<components::CStatus>(statusWindow, this, false, false);
    components::CStatusGuard status(statusWindow);
    status->setText(localized("plv.CDialogProducts.status.please_wait", "Please wait..."));
    status->show();
    vexa::P<vexa::IURI> archive;
    try {
        archive = writeTranslationArchive(packing.files);
    } catch (const vexa::CException& error) {
        // On an archive error the status is hidden first, then the same product error text as for
        // a load failure is shown.
        status.hide();
        tell(this, productError(*chosen, error), errorTitle, wxOK | wxICON_ERROR);
        return;
    }

    // Built before the status is hidden. Its subject is the product name, " - ", and the string
    // for the target language ID.
    CDialogMail mailDialog(this);
    status.hide();
    mailDialog.setFrom(mail);
    mailDialog.setTo(vendorMailbox);
    mailDialog.setSubject(wxString::Format(
        "%s - %s", chosen->getName(),
        vexa::toWxString(vexa::String::fromU16(core::languageIDToString(chosen->getTargetLanguage())))));
    mailDialog.setText(localized("plv.CDialogProducts.mail_subject", "Enter your message here..."));
    // setAttachmentContents receives the archive's entry names in packing order, beside the
    // attachment itself.
    mailDialog.addAttachment(archive);
    std::vector<wxString> names;
    names.reserve(packing.files.size());
    for (const CPackedFile& file : packing.files) names.push_back(file.entryName);
    mailDialog.setAttachmentContents(names);
    mailDialog.CentreOnParent(wxBOTH);
    // The result is not used; onSendClick ends whatever is chosen in the mail dialog.
    mailDialog.ShowModal();
}

}  // namespace plv
