/*
 * Tests the client that fetches product box-shot pictures, run against the local HTTP test server
 * with the box-shot folder pointed into a per-process temporary folder. Each fixture test starts a
 * download for a product, pumps the GUI event queue until a result arrives, then checks what was
 * delivered, where and on which thread, and what landed on disk. Results reach either a bound
 * window's events or a listener, and both paths record into Delivery. The fixture waits in
 * TearDown for pending requests, then releases the client before stopping the server.
 */
#include "core/ClrClient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <wx/frame.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "core/DownloadFile.h"
#include "core/ProductFiles.h"
#include "core/net/tests/TestServer.h"
#include "wxutil/src/wxutil/tests/GuiTest.h"

namespace plv::clr {
namespace {

namespace fs = std::filesystem;
using components::CProduct;

// One result as seen by a window handler or a listener, so both delivery paths can be checked the
// same way.
struct Delivery {
    bool finished = false;
    int id = 0;
    int kind = 0;
    // Taken from wxThread::IsMain() inside the handler, so it shows which thread the result
    // reached.
    bool onGuiThread = false;
    // Holds a reference, so the product outlives the test's own pointer and can be inspected after
    // delivery.
    vexa::P<CProduct> product;
};

// A listener that only records; aborted results are stored with finished false.
class CRecordingListener : public vexa::CObject, public virtual IClrListener {
public:
    void onClrAborted(CClrData* data) override { record(data, false); }
    void onClrFinished(CClrData* data) override { record(data, true); }
    std::vector<Delivery> deliveries;

private:
    void record(CClrData* data, bool finished) {
        // The kind is filled with the box-shot constant here, not read from data.
        deliveries.push_back({finished, data->getRequestId(), CClrClient::boxShotRequest, wxThread::IsMain(),
                              data->getProduct()});
    }
};

class ClrClientTest : public wxutil::test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        // The process id in the name keeps test processes running at the same time apart.
        root = fs::temp_directory_path() / ("plv-boxshots-" + std::to_string(::getpid()));
        // Clears anything an earlier run with the same pid left behind.
        fs::remove_all(root);
        boxShots = root / "products" / "boxshots";
        // Points the product folders at the temporary tree before the client is made.
        vexa::get<core::CProductFolders>()->setFolders((root / "products").string(), boxShots.string());
        server = std::make_unique<test::CTestServer>();
        client = vexa::makeObject<CClrClient>();
        client->setServerAddress(server->url(""));
    }
    void TearDown() override {
        // Waits until no request is outstanding, so none is still under way when the client is
        // released and the server stopped two lines below.
        if (client) EXPECT_TRUE(waitUntil([&] { return client->getPendingCount() == 0; }));
        client = nullptr;
        server.reset();
        fs::remove_all(root);
    }

    // Runs the GUI thread's queue until the condition holds.
    bool waitUntil(const std::function<bool()>& done) {
        // Twenty seconds is the upper bound for any single wait; on timeout the caller gets false
        // and its ASSERT fails.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Results are dispatched through the GUI queue, so without this call no handler or
            // listener would ever run.
            wxTheApp->ProcessPendingEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // The id is the third constructor argument; the name is the same for every product.
    vexa::P<CProduct> product(const char* id) { return vexa::makeObject<CProduct>(nullptr, "Name", id); }
    std::vector<std::string> boxShotFiles() {
        std::vector<std::string> names;
        if (fs::exists(boxShots))
            for (const auto& entry : fs::directory_iterator(boxShots)) names.push_back(entry.path().filename());
        return names;
    }
    // Fetches the server's /queries page with the production download class; the tests search its
    // text for ids the client did or did not send.
    std::string queries() { return components::CDownloadFile(server->url("/queries")).downloadToString().utf8_string(); }

    vexa::CPrivateObjFactoryScope scope;
    fs::path root;
    fs::path boxShots;
    std::unique_ptr<test::CTestServer> server;
    vexa::P<CClrClient> client;
};

// Each answer is a body the server might return; a refused answer gives an empty address and an
// empty extension. The second case shows surrounding blanks and CR/LF being trimmed, the scheme's
// case kept, and the extension taken lower-cased from the path before '?', so "JPEG" becomes
// "jpeg" and ".exe" or ".hta" in the query or fragment is ignored. Refusals cover non-HTTP
// schemes, an empty host, a non-picture or missing extension, an extension on a directory rather
// than the last segment, a space, and text around the address.
TEST(BoxShotAddresses, OnlyHttpAddressesOfPicturesAreTaken) {
    struct Case {
        const char* answer;
        const char* address;
        const char* extension;
    } cases[] = {
        {"https://pictures.example/a/box.png", "https://pictures.example/a/box.png", "png"},
        {"  HTTP://host/box.JPEG?x=1.exe#f.hta\r\n", "HTTP://host/box.JPEG?x=1.exe#f.hta", "jpeg"},
        {"file:///etc/passwd.png", "", ""},
        {"ftp://host/box.png", "", ""},
        {"https:///box.png", "", ""},
        {"https://host/box.hta", "", ""},
        {"https://host/box", "", ""},
        {"https://host/a.png/box", "", ""},
        {"https://host/box .png", "", ""},
        {"<html>404 https://host/box.png</html>", "", ""},
    };
    for (const Case& c : cases) {
        wxString extension;
        EXPECT_EQ(pictureAddressOf(c.answer, extension), c.address) << c.answer;
        EXPECT_EQ(extension, c.extension) << c.answer;
    }
    // The id is percent-encoded from UTF-8 as one query value: '&' becomes %26, ' ' %20, '/' %2F,
    // '?' %3F, '=' %3D, '%' %25 and 'é' %C3%A9, while dots stay, so "../" cannot change the path.
    EXPECT_EQ(boxShotQueryAddress("https://h", wxString::FromUTF8("a&b c/../x?=%é")),
              "https://h/boxshots.php?idstring=a%26b%20c%2F..%2Fx%3F%3D%25%C3%A9");
}

TEST_F(ClrClientTest, APictureLandsInTheBoxShotFolderAndReachesTheWindowOnTheGuiThread) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "box shots");
    std::vector<Delivery> deliveries;
    // The id arrives as the event's id and the product through the event's data.
    frame->Bind(EVT_CLR_CLIENT_FINISHED, [&](CClrClient::CClrClientEvent& event) {
        deliveries.push_back({true, event.GetId(), event.getRequestKind(), wxThread::IsMain(),
                              event.getData()->getProduct()});
    });
    frame->Bind(EVT_CLR_CLIENT_ABORTED, [&](CClrClient::CClrClientEvent& event) {
        deliveries.push_back({false, event.GetId(), event.getRequestKind(), wxThread::IsMain(), nullptr});
    });
    client->setTargetWindow(frame);
    vexa::P<CProduct> good = product("GOOD");
    client->startBoxShotDownload(7, good);
    // While the request is outstanding the client reports its kind; after delivery the kind reads
    // 0.
    EXPECT_EQ(client->getRequestKind(), CClrClient::boxShotRequest);
    good = nullptr;  // the request keeps its product alive
    ASSERT_TRUE(waitUntil([&] { return !deliveries.empty(); }));
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_TRUE(deliveries[0].finished);
    EXPECT_EQ(deliveries[0].id, 7);
    EXPECT_EQ(deliveries[0].kind, CClrClient::boxShotRequest);
    EXPECT_TRUE(deliveries[0].onGuiThread);
    // The picture is saved as the product id plus the answer's extension.
    const fs::path picture = boxShots / "GOOD.png";
    EXPECT_EQ(deliveries[0].product->getBoxShotFile().utf8_string(), picture.string());
    EXPECT_TRUE(deliveries[0].product->hasBoxShotFile());
    std::ifstream in(picture, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A PNG starts with the bytes 0x89 'P' 'N' 'G', so this proves a real picture was written
    // rather than an answer text.
    EXPECT_EQ(bytes.substr(0, 4), "\x89PNG");
    EXPECT_EQ(client->getPendingCount(), 0);
    EXPECT_EQ(client->getRequestKind(), 0);

    // A reference that is already a picture address is fetched directly, and
    // replaces the older, longer file whole.
    std::ofstream(boxShots / "SECOND.png") << std::string(5000, 'x');
    vexa::P<CProduct> second = product("SECOND");
    // Upper-case extension and a query: the result must still be stored as SECOND.png.
    second->setBoxShotFile(server->url("/pictures/second.PNG?size=large"));
    deliveries.clear();
    client->startBoxShotDownload(8, second);
    ASSERT_TRUE(waitUntil([&] { return !deliveries.empty(); }));
    EXPECT_TRUE(deliveries[0].finished);
    // The test expects the new file to have exactly the size of the picture fetched for GOOD.
    EXPECT_EQ(fs::file_size(boxShots / "SECOND.png"), bytes.size());
    // No lookup query carried this id, which proves the stored address was fetched directly.
    EXPECT_EQ(queries().find("SECOND"), std::string::npos);
    frame->Destroy();
}

// Every id below must end in an abort on the GUI thread, with no box-shot file set on the product
// and nothing written. noPicture marks the ids for which the test expects the product to lose
// box-shot support and be marked modified; the rest must leave both untouched.
TEST_F(ClrClientTest, HostileAnswersAndIdsAreRefusedAndWriteNothing) {
    auto listener = vexa::makeObject<CRecordingListener>();
    client->setListener(listener.get());
    struct Case {
        const char* id;
        bool noPicture;
    } cases[] = {{"FILE", false},   {"FTP", false},     {"MISSING", false}, {"BADEXT", false}, {"NOEXT", false},
                 {"PIC404", false}, {"NOPIC", true},    {"NOPICNL", true},  {"EMPTY", true},   {"../x", false},
                 {"a/b", false},    {"a&b c", false}};
    for (const Case& c : cases) {
        listener->deliveries.clear();
        vexa::P<CProduct> asked = product(c.id);
        // Cleared so that isModified afterwards reflects only what the client did.
        asked->setModified(false);
        client->startBoxShotDownload(1, asked);
        ASSERT_TRUE(waitUntil([&] { return !listener->deliveries.empty(); })) << c.id;
        EXPECT_FALSE(listener->deliveries[0].finished) << c.id;
        EXPECT_TRUE(listener->deliveries[0].onGuiThread) << c.id;
        EXPECT_TRUE(asked->getBoxShotFile().empty()) << c.id;
        EXPECT_EQ(asked->supportsBoxShotLoad(), !c.noPicture) << c.id;
        EXPECT_EQ(asked->isModified(), c.noPicture) << c.id;
        EXPECT_TRUE(boxShotFiles().empty()) << c.id;
    }
    // "../x" must not have been turned into a file name above the box-shot folder.
    EXPECT_FALSE(fs::exists(root / "x.png"));
    EXPECT_FALSE(fs::exists(root / "products" / "x.png"));
    // The id reaches the server as one query value.
    EXPECT_NE(queries().find("idstring=a%26b%20c"), std::string::npos);
    // A raw '&' would split the id into two query parameters.
    EXPECT_EQ(queries().find("a&b"), std::string::npos);
    EXPECT_NE(queries().find("idstring=..%2Fx"), std::string::npos);
}

TEST_F(ClrClientTest, OnlyTheNewestResultIsDelivered) {
    auto listener = vexa::makeObject<CRecordingListener>();
    client->setListener(listener.get());
    vexa::P<CProduct> slow = product("SLOW");
    // The first request stays pending while the second one is started, so the two overlap and the
    // count reads 2.
    client->startBoxShotDownload(1, slow);
    client->startBoxShotDownload(2, product("GOOD"));
    EXPECT_EQ(client->getPendingCount(), 2);
    ASSERT_TRUE(waitUntil([&] { return client->getPendingCount() == 0; }));
    // Only the newest request's result is delivered; the older one reaches no listener.
    ASSERT_EQ(listener->deliveries.size(), 1u);
    EXPECT_EQ(listener->deliveries[0].id, 2);
    EXPECT_EQ(listener->deliveries[0].product->getProductId(), "GOOD");
    // The older request still stored its picture for its product.
    EXPECT_EQ(slow->getBoxShotFile().utf8_string(), (boxShots / "SLOW.png").string());
    EXPECT_EQ(client->getRequestKind(), 0);
}

// Deleting the bound window while its request is outstanding must neither crash nor call the
// handler.
TEST_F(ClrClientTest, AWindowDeletedBeforeTheResultGetsNothing) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "gone");
    int delivered = 0;
    frame->Bind(EVT_CLR_CLIENT_FINISHED, [&](CClrClient::CClrClientEvent&) { ++delivered; });
    client->setTargetWindow(frame);
    client->startBoxShotDownload(3, product("GOOD"));
    delete frame;
    ASSERT_TRUE(waitUntil([&] { return client->getPendingCount() == 0; }));
    EXPECT_EQ(delivered, 0);
    // Without window and listener results are dropped as well.
    client->setTargetWindow(nullptr);
    vexa::P<CProduct> unseen = product("GOOD");
    client->startBoxShotDownload(4, unseen);
    ASSERT_TRUE(waitUntil([&] { return client->getPendingCount() == 0; }));
    // The picture is still stored for the product even though nobody is told.
    EXPECT_TRUE(unseen->hasBoxShotFile());
}

}  // namespace
}  // namespace plv::clr
