/*
 * Runs each box-shot request on a detached worker thread and brings its result back to the GUI
 * thread. startBoxShotDownload counts the request and starts a CDownloadBoxShot, which asks the
 * server for a picture address when the product has no reference, downloads the picture into the
 * box-shots folder and posts a CClrData through the shared CClrChannel. The channel queues a call
 * on its own event handler, so the client's onClrFinished or onClrAborted runs later on the GUI
 * thread. deliver then applies the result to the product, logs any error and passes on only the
 * latest request's result, to the listener if set, else as an event to the target window.
 */
#include "core/ClrClient.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <exception>

#include "core/DownloadFile.h"
#include "core/ProductFiles.h"
#include "core/net/CURLBase.h"
#include "framework/core/Exception.h"
#include "framework/services/LogManager.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::clr {

// The client's events carry the result record and the request kind that was in flight when the
// result arrived.
wxDEFINE_EVENT(EVT_CLR_CLIENT_ABORTED, CClrClient::CClrClientEvent);
wxDEFINE_EVENT(EVT_CLR_CLIENT_FINISHED, CClrClient::CClrClientEvent);

namespace {

// The maker's web server.
const char* const defaultServerAddress = "https://www.orvantis.com";

// Picture types the program shows; the stored file takes its extension only
// from this list.
const char* const pictureExtensions[] = {"png", "jpg", "jpeg", "gif", "bmp"};

// The unreserved characters of URI syntax, which go into the query as they are; every other byte
// is percent-encoded.
bool isUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Recovers a message by rethrowing the captured exception: a vexa exception's message is tried
// first, then what() of a standard exception, else a fixed text.
wxString errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const vexa::CException& e) {
        return vexa::toWxString(e.getMessage());
    } catch (const std::exception& e) {
        return wxString::FromUTF8(e.what());
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

// Encodes the id's UTF-8 bytes one at a time, so a non-ASCII character becomes several escapes:
// "ab ü" gives "ab%20%C3%BC".
wxString boxShotQueryAddress(const wxString& serverAddress, const wxString& productId) {
    wxString encoded;
    for (unsigned char c : productId.utf8_string()) {
        if (isUnreserved(c))
            encoded += wxUniChar(c);
        else
            encoded += wxString::Format("%%%02X", c);
    }
    return serverAddress + "/boxshots.php?idstring=" + encoded;
}

wxString pictureAddressOf(const wxString& answer, wxString& extension) {
    // A script's answer commonly ends with a line break.
    wxString address = answer;
    address.Trim(true).Trim(false);
    const wxString lower = address.Lower();
    wxString rest;
    if (!lower.StartsWith("https://", &rest) && !lower.StartsWith("http://", &rest)) return wxString();
    if (rest.empty() || rest[0] == '/') return wxString();
    // Spaces, control characters and DEL anywhere in the address are refused.
    for (wxUniChar c : address)
        if (c <= ' ' || c == 0x7F) return wxString();
    // The extension of the last path part, without query or fragment.
    wxString path = rest.AfterFirst('/');
    path = path.BeforeFirst('?').BeforeFirst('#');
    const wxString last = path.AfterLast('/');
    if (!last.Contains(".")) return wxString();
    const wxString candidate = last.AfterLast('.');
    // Only the listed extensions are accepted; extension is left untouched on every refusal.
    for (const char* known : pictureExtensions) {
        if (candidate == known) {
            extension = candidate;
            return address;
        }
    }
    return wxString();
}

// ---- CClrData ------------------------------------------------------------------------------------

CClrData::CClrData(int32_t requestId, int32_t sequenceNumber, const vexa::P<components::CProduct>& product)
    : requestId(requestId), sequenceNumber(sequenceNumber), product(product) {}

// ---- CClrChannel ---------------------------------------------------------------------------------

CClrChannel::CClrChannel(IClrListener* client) : handler(std::make_unique<wxEvtHandler>()), client(client) {}

CClrChannel::~CClrChannel() {
    close();
}

// Called on worker threads; the mutex keeps the check of handler and the CallAfter on it from
// racing close. After close nothing is queued and the record is dropped here.
void CClrChannel::post(const vexa::P<CClrData>& data, bool finished) {
    wxMutexLocker lock(mutex);
    if (!handler) return;
    IClrListener* target = client;
    // The lambda holds its own counted reference to data, so the record lives until the queued
    // call has run or been dropped with the handler.
    handler->CallAfter([target, data, finished] {
        if (finished)
            target->onClrFinished(data.get());
        else
            target->onClrAborted(data.get());
    });
}

// The handler is moved out under the lock and destroyed when closed leaves scope, after the lock
// is released; later posts find no handler.
void CClrChannel::close() {
    std::unique_ptr<wxEvtHandler> closed;
    {
        wxMutexLocker lock(mutex);
        closed = std::move(handler);
    }
    // Deleting the handler drops the results still queued for it.
}

// ---- CClrClient ----------------------------------------------------------------------------------

CClrClient::CClrClientEvent::CClrClientEvent(wxEventType type, int id, CClrData* data, int32_t requestKind)
    : wxNotifyEvent(type, id), data(data), requestKind(requestKind) {}

// The channel calls back into this client, so it has to be closed before the client goes, which
// the destructor does.
CClrClient::CClrClient() : serverAddress(defaultServerAddress) {
    channel = vexa::makeObject<CClrChannel>(this);
    core::makeFolder(vexa::get<core::CProductFolders>()->getProductsFolder());
}

// Closing first keeps queued results from calling into a destroyed client.
CClrClient::~CClrClient() {
    channel->close();
}

// Clearing the listener matters because deliver prefers a listener over the window; the weak
// reference leaves a destroyed window without events.
void CClrClient::setTargetWindow(wxWindow* window) {
    targetWindow = window;
    listener = nullptr;
}

void CClrClient::setListener(IClrListener* value) {
    listener = value;
}

// Each start advances sequenceCounter, and the worker carries that number so deliver can tell
// whether its result belongs to the latest request.
void CClrClient::startBoxShotDownload(int32_t id, const vexa::P<components::CProduct>& product) {
    // libcurl is set up on this thread before any worker uses it.
    curlpp::globalInit();
    ++sequenceCounter;
    ++pendingCount;
    requestId = id;
    requestKind = boxShotRequest;
    auto* worker = new CDownloadBoxShot(id, sequenceCounter, vexa::get<core::CProductFolders>()->getBoxShotsFolder(),
                                        serverAddress, product);
    worker->setListener(channel);
    // If the thread cannot be created or started, the worker is deleted here and the pending count
    // taken back, clearing the request kind once nothing else is pending.
    if (worker->Create() != wxTHREAD_NO_ERROR || worker->Run() != wxTHREAD_NO_ERROR) {
        delete worker;
        if (--pendingCount == 0) requestKind = 0;
    }
}

void CClrClient::onClrAborted(CClrData* data) {
    deliver(data, false);
}

void CClrClient::onClrFinished(CClrData* data) {
    deliver(data, true);
}

void CClrClient::deliver(CClrData* data, bool finished) {
    const vexa::P<CClrData> keep(data);
    // The product takes the worker's findings whether or not the result is
    // still wanted: the picture is on the disk either way.
    vexa::P<components::CProduct> product = data->getProduct();
    if (product) {
        if (!data->boxShotFile.empty()) product->setBoxShotFile(data->boxShotFile);
        if (data->noPicture) product->setSupportsBoxShotLoad(false);
    }
    if (!data->error.empty())
        vexa::get<vexa::ILogManager>()->warning(
            vexa::String("plv"), vexa::fromWxString("box shot of '" + (product ? product->getProductId() : wxString()) +
                                                    "': " + data->error));

    // Only the latest request's result goes on: after two starts sequenceCounter is 2, so a result
    // carrying 1 updates its product and the counts but reaches no handler.
    const bool newest = data->getSequenceNumber() == sequenceCounter;
    // Read before the reset below, so the event still reports the kind that was in flight.
    const int32_t kind = requestKind;
    // The count never goes below zero, and the request kind clears once nothing is pending.
    if (--pendingCount <= 0) {
        pendingCount = 0;
        requestKind = 0;
    }
    if (!newest) return;
    // A listener takes precedence; otherwise a still existing window gets the event processed at
    // once through its handler, with the client's current requestId as the event id.
    if (listener) {
        if (finished)
            listener->onClrFinished(data);
        else
            listener->onClrAborted(data);
    } else if (wxWindow* window = targetWindow.get()) {
        CClrClientEvent event(finished ? EVT_CLR_CLIENT_FINISHED : EVT_CLR_CLIENT_ABORTED, requestId, data, kind);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }
}

// ---- CClrThread ----------------------------------------------------------------------------------

CClrThread::CClrThread(int32_t requestId, int32_t sequenceNumber)
    : wxThread(wxTHREAD_DETACHED), requestId(requestId), sequenceNumber(sequenceNumber) {}

void CClrThread::notifyFinished(vexa::P<components::CProduct> product, const wxString& boxShotFile) {
    // Without a channel the result is dropped.
    if (!channel) return;
    auto data = vexa::makeObject<CClrData>(requestId, sequenceNumber, product);
    // Dropping the parameter leaves data as the product's only holder in this call.
    product = nullptr;
    data->boxShotFile = boxShotFile;
    channel->post(data, true);
}

void CClrThread::notifyAborted(vexa::P<components::CProduct> product, bool noPicture, const wxString& error) {
    if (!channel) return;
    auto data = vexa::makeObject<CClrData>(requestId, sequenceNumber, product);
    product = nullptr;
    data->noPicture = noPicture;
    data->error = error;
    channel->post(data, false);
}

// ---- CDownloadBoxShot ----------------------------------------------------------------------------

CDownloadBoxShot::CDownloadBoxShot(int32_t requestId, int32_t sequenceNumber, const wxString& boxShotsFolder,
                                   const wxString& serverAddress, const vexa::P<components::CProduct>& product)
    : CClrThread(requestId, sequenceNumber),
      product(product),
      productId(product->getProductId().Clone()),
      boxShotFile(product->getBoxShotFile().Clone()),
      boxShotsFolder(boxShotsFolder.Clone()),
      serverAddress(serverAddress.Clone()) {}

// With no stored reference the server is asked first: an empty or "nopic" answer, ignoring case
// and surrounding space, ends the request without error and with noPicture set. An unusable answer
// or reference throws, and the thrown text becomes the logged error.
wxString CDownloadBoxShot::download(wxString& newReference, bool& noPicture) {
    wxString address = boxShotFile;
    wxString extension;
    if (address.empty()) {
        const wxString answer = components::CDownloadFile(boxShotQueryAddress(serverAddress, productId)).downloadToString();
        if (answer.empty() || answer.Strip(wxString::both).Lower() == "nopic") {
            noPicture = true;
            return wxString();
        }
        address = pictureAddressOf(answer, extension);
        if (address.empty())
            throw vexa::CError(vexa::fromWxString("The server's answer is no picture address: " + answer.Left(200)),
                               vexa::String("Error"));
        // Kept as the reference, so that a later request fetches it directly.
        newReference = address;
    } else if (pictureAddressOf(address, extension).empty()) {
        throw vexa::CError(vexa::fromWxString("The box-shot reference is no picture address: " + address),
                           vexa::String("Error"));
    }
    core::checkProductId(productId);
    // The file name is the product id plus the extension taken from the address, inside the
    // box-shots folder, which is created before the download.
    const wxString target = core::productFilePath(boxShotsFolder, productId + "." + extension);
    core::makeFolder(boxShotsFolder);
    components::CDownloadFile(address).downloadToFile(target);
    return target;
}

wxThread::ExitCode CDownloadBoxShot::Entry() {
    wxString newReference;
    bool noPicture = false;
    wxString target;
    std::exception_ptr failure;
    // Exceptions from the download are kept rather than raised, so the thread always reaches the
    // report below.
    try {
        target = download(newReference, noPicture);
    } catch (...) {
        failure = std::current_exception();
    }
    // Every path reports once, and hands the product back to the GUI thread.
    try {
        // A non-empty path means success; otherwise the abort carries noPicture and, when
        // something was thrown, its message.
        if (!target.empty())
            notifyFinished(std::move(product), target);
        else
            notifyAborted(std::move(product), noPicture, failure ? errorText(failure) : wxString());
    } catch (...) {
    }
    return nullptr;
}

}  // namespace plv::clr
