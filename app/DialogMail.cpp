/*
 * Fills in and runs the send dialog that CDialogMailBase lays out. The constructor adds the title
 * panel, sets the check on the sender address and locks the subject. Callers then set the fields
 * and call addAttachment, and may call setAttachmentContents, before they show the dialog. On Send
 * the fields are validated and copied, with every attachment, into an upload form for the
 * translation service. The outcome is kept for getResult and shown in a message box, and the
 * dialog then ends with sent. Cancel ends it with wxID_CANCEL.
 */
#include "app/DialogMail.h"

#include <wx/listbox.h>
#include <wx/msgdlg.h>

#include "app/DialogTitle.h"
#include "app/LayoutText.h"
#include "core/IconBitmap.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/core/Shell.h"
#include "framework/core/System.h"
#include "framework/services/LogManager.h"
#include "ui/common/DialogHelpers.h"
#include "ui/components/MailValidator.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

namespace {

// Every log line written by this file goes under this component name.
const vexa::String logComponent("plv");
const char* productName = "Orvantis Parlavo";
const char* productVersion = "1.8.20";

// Replaces each %VENDOR% placeholder in a localized text with the vendor name, so the localized
// strings and their English defaults keep only the placeholder.
wxString withVendor(wxString text) {
    text.Replace("%VENDOR%", "Orvantis");
    return text;
}

// Converts the text and writes it as one debug line through the global log manager.
void logDebug(const wxString& text) {
    vexa::get<vexa::ILogManager>()->debug(logComponent, vexa::fromWxString(text));
}

}  // namespace

CDialogMail::CDialogMail(wxWindow* parent)
    : CDialogMailBase(parent, wxID_ANY, layoutText("Send translations..."), wxDefaultPosition, wxSize(492, 399),
                      wxDEFAULT_DIALOG_STYLE) {
    insertTitlePanel(this, mainSizer,
                     withVendor(localized("plv.CDialogMail.title.caption", "Send your translations to %VENDOR%")),
                     withVendor(localized("plv.CDialogMail.title.text",
                                          "Please fill out all the fields, so you can send your translations to "
                                          "%VENDOR%.")),
                     "web_mail_32.png");
    // Send's Validate call reaches this check on the sender address; the subject can be set
    // through setSubject but the user cannot edit it.
    fromField->SetValidator(components::CwxMailValidator(false));
    subjectField->Enable(false);
    // Layout runs again so that the sizer takes the added title panel into account.
    Layout();
}

void CDialogMail::addAttachment(const vexa::P<vexa::IURI>& uri) {
    // Stores uri->clone() and not uri itself; the name label is overwritten on each call.
    attachments.push_back(uri->clone());
    attachmentName->SetLabel(vexa::toWxString(uri->getFileName()));
    // The icon comes from the file type found for the URI and is loaded at 16 by 16. It stays
    // invalid when there is no type or no icon URI, or when loading throws, and then the icon
    // control is hidden so it never shows an earlier bitmap.
    wxBitmap icon;
    try {
        if (vexa::P<vexa::IFileType> type = vexa::get<vexa::IFileTypesManager>()->getFileType(uri.get())) {
            if (vexa::P<vexa::IURI> iconUri = type->getIconURI()) {
                vexa::P<vexa::IIcon> loaded =
                    vexa::get<vexa::IIconFactory>()->loadIcon(iconUri.get(), vexa::IconSize{16, 16});
                icon = bitmapFromIcon(loaded.get());
            }
        }
    } catch (const vexa::CException& error) {
        // The line then shows the name alone.
        vexa::get<vexa::ILogManager>()->errorException(logComponent, error);
    }
    if (icon.IsOk()) {
        attachmentIcon->SetBitmap(icon);
        attachmentIcon->Show();
    } else {
        attachmentIcon->Hide();
    }
    // The new name and the icon being shown or hidden change the row's width, so the sizer must
    // lay out again.
    Layout();
}

void CDialogMail::setAttachmentContents(const std::vector<wxString>& names) {
    // The list is created on the first call only and is placed directly below attachmentRow. For
    // example, if that row is item 6 of mainSizer, the list goes in at 7, between the row and the
    // line below it. Later calls only replace its items.
    if (!contentsList) {
        contentsList = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 80));
        size_t index = 0;
        while (index < mainSizer->GetItemCount() && mainSizer->GetItem(index)->GetSizer() != attachmentRow) ++index;
        mainSizer->Insert(index + 1, contentsList, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    }
    // Set replaces every item, so an empty vector clears the list.
    contentsList->Set(wxArrayString(names.size(), names.data()));
    Layout();
}

void CDialogMail::onSend(wxCommandEvent&) {
    // Validate runs the validators of the dialog's controls, here the mail check on fromField;
    // when one refuses, nothing is sent and the dialog stays open.
    if (!Validate()) return;

    CTranslationUploadForm form;
    // The user agent is the product name and version joined by a slash.
    form.userAgent = wxString(productName) + "/" + productVersion;
    try {
        // If this query throws, form.os stays empty and the send goes ahead.
        form.os = vexa::toWxString(vexa::get<vexa::ISystem>()->getOSName()->getName());
    } catch (const vexa::CException& error) {
        // The form can go without the system's name; the service reads it as
        // a hint only.
        vexa::get<vexa::ILogManager>()->errorException(logComponent, error);
    }
    logDebug(form.userAgent);
    logDebug(form.os);
    form.subject = subjectField->GetValue();
    form.from = fromField->GetValue();
    form.text = messageField->GetValue();
    logDebug("adding attachments...");
    // Every stored attachment goes into the form, not only the one named on the attachment line;
    // each URI is logged as text first.
    for (const vexa::P<vexa::IURI>& uri : attachments) {
        vexa::String text;
        logDebug(vexa::toWxString(uri->toString(text)));
        form.files.push_back(uri);
    }
    logDebug("sending mail...");
    // The result is kept in a member so the caller can read it through getResult after the dialog
    // has ended.
    result = uploadTranslations(this, getTranslationServiceAddress(), form);

    if (result.succeeded()) {
        wxMessageDialog(this, localized("plv.CDialogMail.messages.send_mail.successfull.message",
                                        "Translations successfully sent."),
                        localized("plv.CDialogMail.messages.send_mail.successfull.title", "Send Translations"),
                        wxOK | wxICON_INFORMATION)
            .ShowModal();
    } else {
        // A non-zero status is logged as the HTTP code; with status 0 the result's error text is
        // logged instead.
        if (result.status != 0)
            vexa::get<vexa::ILogManager>()->error(
                logComponent,
                vexa::fromWxString(wxString::Format("Error sending translations: HTTP Error = %d", result.status)));
        else
            vexa::get<vexa::ILogManager>()->error(logComponent, vexa::fromWxString(result.error));
        wxMessageDialog(this, localized("plv.CDialogMail.messages.send_mail.failed.message",
                                        "There was a problem while sending the Translations."),
                        localized("plv.CDialogMail.messages.send_mail.failed.title", "Send Translations"),
                        wxOK | wxICON_ERROR)
            .ShowModal();
    }
    // The end code is the same after success and failure, so only the message box and getResult
    // tell them apart.
    common::dialog::wx::endDialog(*this, sent);
}

void CDialogMail::onCancel(wxCommandEvent&) {
    common::dialog::wx::endDialog(*this, wxID_CANCEL);
}

}  // namespace plv
