// The send dialog: a small mail form whose Send posts the translations and
// the attached archive to the vendor's translation service and tells the
// outcome.
#pragma once

#include <vector>

#include "app/DialogMailBase.h"
#include "app/TranslationUpload.h"

class wxListBox;

namespace plv {

class CDialogMail : public CDialogMailBase {
public:
    // After a send attempt, whatever its outcome; Cancel gives wxID_CANCEL.
    static constexpr int sent = wxID_OK;

    explicit CDialogMail(wxWindow* parent);

    void setFrom(const wxString& text) { fromField->SetValue(text); }
    void setTo(const wxString& text) { toField->SetValue(text); }
    void setSubject(const wxString& text) { subjectField->SetValue(text); }
    void setText(const wxString& text) { messageField->SetValue(text); }
    // Every attachment is sent; the line shows the last one added.
    void addAttachment(const vexa::P<vexa::IURI>& uri);
    // The names of the files packed into the attachment, shown so that the
    // translator sees what leaves the computer before pressing Send.
    void setAttachmentContents(const std::vector<wxString>& names);

    const std::vector<vexa::P<vexa::IURI>>& getAttachments() const { return attachments; }
    const CTranslationUploadResult& getResult() const { return result; }

protected:
    void onSend(wxCommandEvent& event) override;
    void onCancel(wxCommandEvent& event) override;

private:
    std::vector<vexa::P<vexa::IURI>> attachments;
    wxListBox* contentsList = nullptr;
    CTranslationUploadResult result;
};

}  // namespace plv
