// Posting translations to the vendor's translation service: the form with
// the sender's fields and the packed files, sent off the GUI thread while a
// status window with Abort is shown.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>
#include <wx/window.h>

#include "framework/services/URI.h"

namespace plv::core {
class IStatus;
}

namespace plv {

// The service's address: the setting when present, else the vendor's HTTPS
// address. The client verifies certificates and host names.
wxString getTranslationServiceAddress();
inline const char* translationServiceAddressKey = "/onlinetranslations/service.address";
inline const char* defaultTranslationServiceAddress = "https://translations.orvantis.com";

struct CTranslationUploadForm {
    wxString subject;
    wxString userAgent;
    wxString os;
    wxString from;
    wxString text;
    std::vector<vexa::P<vexa::IURI>> files;
};

struct CTranslationUploadResult {
    // The HTTP status of the answer; 0 when none came.
    int32_t status = 0;
    bool aborted = false;
    // The transport's or the assembly's error text when there was no answer.
    wxString error;

    bool succeeded() const { return status == 200; }
};

// Posts the form to the address. The status window is shown over the parent
// while the request runs and hidden on every path; Abort ends the transfer.
// Nothing is thrown: every failure comes back in the result.
CTranslationUploadResult uploadTranslations(wxWindow* parent, const wxString& address,
                                            const CTranslationUploadForm& form);
// The same with the caller's status window, which is shown and hidden here.
CTranslationUploadResult uploadTranslations(core::IStatus& status, const wxString& address,
                                            const CTranslationUploadForm& form);

}  // namespace plv
