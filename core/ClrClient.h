// The background box-shot download: one worker thread per request asks the
// maker's web server for the address of a product's picture and downloads it
// into the box-shot folder; the client hands the newest request's result to
// a listener or, as an event, to a target window.
//
// Threads: workers never touch a product, a window or the client. They hold
// a counted reference to their product only to pass it back, work on copies
// of its id and box-shot reference, and hand their result over to the GUI
// thread through a queued call. There the client applies the result to the
// product and delivers it, so every handler runs on the GUI thread and every
// product field the GUI reads is written there.
#pragma once

#include <wx/event.h>
#include <wx/string.h>
#include <wx/thread.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <memory>

#include "core/Product.h"
#include "framework/core/GlobalObjFactory.h"

namespace plv::clr {

class CClrData;

class IClrListener : public virtual vexa::IBase {
public:
    // The request ended without a picture.
    virtual void onClrAborted(CClrData* data) = 0;
    // The picture was downloaded.
    virtual void onClrFinished(CClrData* data) = 0;
};

// The result record. It keeps its product alive until the last handler has
// let go of it.
class CClrData : public vexa::CObject {
public:
    CClrData(int32_t requestId, int32_t sequenceNumber, const vexa::P<components::CProduct>& product);

    vexa::P<components::CProduct> getProduct() const { return product; }
    int32_t getRequestId() const { return requestId; }
    int32_t getSequenceNumber() const { return sequenceNumber; }

    // What the worker found, applied to the product on the GUI thread: a new
    // box-shot reference (empty: unchanged), whether loading is switched off,
    // and why the request failed (empty: it did not).
    wxString boxShotFile;
    bool noPicture = false;
    wxString error;

private:
    int32_t requestId;
    int32_t sequenceNumber;
    vexa::P<components::CProduct> product;
};

// Carries results from workers to the GUI thread; closed when the client goes,
// after which results are dropped.
class CClrChannel : public vexa::CObject {
public:
    explicit CClrChannel(IClrListener* client);
    ~CClrChannel() override;
    void post(const vexa::P<CClrData>& data, bool finished);
    void close();

private:
    wxMutex mutex;
    std::unique_ptr<wxEvtHandler> handler;
    IClrListener* client;
};

class CClrClient : public vexa::CObject, public virtual IClrListener {
public:
    class CClrClientEvent : public wxNotifyEvent {
    public:
        CClrClientEvent(wxEventType type, int id, CClrData* data, int32_t requestKind);
        CClrData* getData() const { return data.get(); }
        int32_t getRequestKind() const { return requestKind; }
        wxEvent* Clone() const override { return new CClrClientEvent(*this); }

    private:
        vexa::P<CClrData> data;
        int32_t requestKind;
    };

    static constexpr int32_t boxShotRequest = 2;

    CClrClient();
    ~CClrClient() override;
    CClrClient(const CClrClient&) = delete;
    CClrClient& operator=(const CClrClient&) = delete;

    // Results go to the window's event handler, as long as the window lives;
    // the listener is detached.
    void setTargetWindow(wxWindow* window);
    // Results go to the listener instead of the window.
    void setListener(IClrListener* listener);
    // The scheme and host the box-shot query goes to.
    void setServerAddress(const wxString& address) { serverAddress = address; }
    wxString getServerAddress() const { return serverAddress; }

    void startBoxShotDownload(int32_t requestId, const vexa::P<components::CProduct>& product);

    // Called on the GUI thread with each worker's result.
    void onClrAborted(CClrData* data) override;
    void onClrFinished(CClrData* data) override;

    int32_t getPendingCount() const { return pendingCount; }
    int32_t getRequestKind() const { return requestKind; }

private:
    void deliver(CClrData* data, bool finished);

    wxWeakRef<wxWindow> targetWindow;
    IClrListener* listener = nullptr;
    int32_t requestKind = 0;
    int32_t sequenceCounter = 0;
    int32_t requestId = 0;
    int32_t pendingCount = 0;
    wxString serverAddress;
    vexa::P<CClrChannel> channel;
};

// A detached worker thread that reports its result exactly once.
class CClrThread : public wxThread {
public:
    CClrThread(int32_t requestId, int32_t sequenceNumber);
    void setListener(const vexa::P<CClrChannel>& channel) { this->channel = channel; }
    // Hand the product back with the result; the worker keeps no reference.
    virtual void notifyFinished(vexa::P<components::CProduct> product, const wxString& boxShotFile);
    virtual void notifyAborted(vexa::P<components::CProduct> product, bool noPicture, const wxString& error);

private:
    int32_t requestId;
    int32_t sequenceNumber;
    vexa::P<CClrChannel> channel;
};

class CDownloadBoxShot : public CClrThread {
public:
    CDownloadBoxShot(int32_t requestId, int32_t sequenceNumber, const wxString& boxShotsFolder,
                     const wxString& serverAddress, const vexa::P<components::CProduct>& product);

protected:
    ExitCode Entry() override;

private:
    // The local path of the downloaded picture; raises what went wrong.
    wxString download(wxString& boxShotFile, bool& noPicture);

    vexa::P<components::CProduct> product;
    wxString productId;
    wxString boxShotFile;
    wxString boxShotsFolder;
    wxString serverAddress;
};

// The query address for a product id, percent-encoded.
wxString boxShotQueryAddress(const wxString& serverAddress, const wxString& productId);
// The server's answer as a picture address: an http or https URL whose last
// path part has an image extension; empty otherwise. `extension` receives
// that extension in lower case.
wxString pictureAddressOf(const wxString& answer, wxString& extension);

wxDECLARE_EVENT(EVT_CLR_CLIENT_ABORTED, CClrClient::CClrClientEvent);
wxDECLARE_EVENT(EVT_CLR_CLIENT_FINISHED, CClrClient::CClrClientEvent);

}  // namespace plv::clr
