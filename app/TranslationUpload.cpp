/*
 * Posts translations to the service. The form's five text fields and its files are put into a
 * form-post request before anything is shown. Setup errors return at once, with status 0 and the
 * error text. The send then runs on a worker thread while the calling thread polls the status
 * window every 20 ms and cancels the client when Abort is pressed. Exceptions from the worker
 * cross back as an exception_ptr and become the result's error text.
 */
#include "app/TranslationUpload.h"

#include <wx/utils.h>

#include <atomic>
#include <exception>
#include <thread>

#include "app/DialogTitle.h"
#include "core/ConfigManager.h"
#include "core/net/HTTPClient.h"
#include "framework/core/Create.h"
#include "framework/core/Exception.h"
#include "framework/core/GlobalObjFactory.h"
#include "ui/components/Status.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

wxString getTranslationServiceAddress() {
    return vexa::get<core::CConfigManager>()->readString(translationServiceAddressKey,
                                                         defaultTranslationServiceAddress);
}

CTranslationUploadResult uploadTranslations(wxWindow* parent, const wxString& address,
                                            const CTranslationUploadForm& form) {
    // The status window is created here only for this one upload.
    auto status = vexa::makeObject<components::CStatus>(parent, false, true);
    return uploadTranslations(*status, address, form);
}

CTranslationUploadResult uploadTranslations(core::IStatus& status, const wxString& address,
                                            const CTranslationUploadForm& form) {
    CTranslationUploadResult result;
    vexa::P<curlpp::http::CHTTPClient> client;
    vexa::P<curlpp::http::CHTTPFormPostRequest> request;
    // An unparsable address or an unreadable file ends the call here, before the status window is
    // shown.
    try {
        vexa::P<vexa::IURI> target = vexa::createURIFromString(vexa::fromWxString(address));
        request = vexa::makeObject<curlpp::http::CHTTPFormPostRequest>(target.get());
        request->addField(vexa::String("Subject"), vexa::fromWxString(form.subject));
        request->addField(vexa::String("User-Agent"), vexa::fromWxString(form.userAgent));
        request->addField(vexa::String("OS"), vexa::fromWxString(form.os));
        request->addField(vexa::String("From"), vexa::fromWxString(form.from));
        request->addField(vexa::String("Text"), vexa::fromWxString(form.text));
        // Each file is posted under its own file name.
        for (const vexa::P<vexa::IURI>& file : form.files) request->addFile(file.get(), file->getFileName());
        client = vexa::makeObject<curlpp::http::CHTTPClient>();
    } catch (const std::exception& error) {
        result.error = wxString::FromUTF8(error.what());
        return result;
    }

    components::CStatusGuard guard(&status);
    status.setText(localized("plv.CDialogMail.status.sending", "Sending translations..."));
    status.show();

    // The transfer runs on its own thread so that the window stays responsive
    // and Abort can end it; the client is made and used by the worker alone,
    // apart from cancel(), which is safe from any thread.
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    // The worker captures locals by reference. That works only because the worker is joined before
    // any of them go out of scope.
    std::thread worker([&] {
        try {
            vexa::P<curlpp::http::IHTTPResponse> response = client->send(request.get());
            // The status stays 0 when no response or no header came.
            if (response && response->getHeader()) result.status = response->getHeader()->getStatusCode();
        } catch (...) {
            failure = std::current_exception();
        }
        // done is set last, so result and failure are already written when the polling loop sees
        // it.
        done = true;
    });
    while (!done) {
        status.setProgress(0);
        // cancel is called at most once, the first time an abort is seen.
        if (status.isAborted() && !client->isCancelled()) client->cancel();
        wxMilliSleep(20);
    }
    worker.join();
    guard.hide();

    // aborted is read from the client, so it can be true together with an error text.
    result.aborted = client->isCancelled();
    if (failure) {
        try {
            // The worker's exception is rethrown on this thread to read its message.
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            result.error = wxString::FromUTF8(error.what());
        }
    }
    return result;
}

}  // namespace plv
