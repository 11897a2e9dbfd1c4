/*
 * Checks what HTTP requests ask of their client in applyTo, using a client that records calls as
 * text. A form post applies its headers, then its address, method 1, its fields in order and then
 * its files. An empty form sets only the address, while a GET sets the address and method 0.
 * addFile throws at once for a file without an extension or a missing file.
 */
#include "core/net/HTTPRequest.h"

#include <gtest/gtest.h>

#include "core/net/HTTPClient.h"
#include "framework/services/tests/TempFolder.h"

using namespace curlpp::http;

namespace {

// Writes down what a request asks of its client.
class CRecordingClient : public vexa::CObject, public virtual IHTTPClient {
public:
    void setUserAgent(const vexa::String&) override {}
    void setMethod(int32_t method) override { calls.push_back("method " + std::to_string(method)); }
    void setProxy(vexa::IURI*) override {}
    void addPostData(const vexa::String&, const vexa::String&) override {}
    void addFormField(const vexa::String& name, const vexa::String& value) override {
        calls.push_back("field " + name.toUTF8() + "=" + value.toUTF8());
    }
    void addHeader(const vexa::String& name, const vexa::String& value) override {
        calls.push_back("header " + name.toUTF8() + "=" + value.toUTF8());
    }
    void addFormFile(vexa::IInStream* stream, const vexa::String& partName, const vexa::String& fileName,
                     vexa::CMimeType mimeType) override {
        vexa::String type;
        mimeType.toString(type);
        calls.push_back("file " + partName.toUTF8() + " " + fileName.toUTF8() + " " + type.toUTF8() + " " +
                        std::to_string(stream->size()));
    }
    void setRequestBody(vexa::IInStream*) override {}
    void setURL(vexa::IURI* url) override { calls.push_back("url " + url->toUTF8String().toUTF8()); }
    vexa::P<vexa::IURI> getEffectiveURL() override { return nullptr; }
    int32_t execute(IHTTPRequest*, IHTTPResponse*) override { return 0; }
    vexa::P<IHTTPResponse> send(IHTTPRequest*) override { return nullptr; }
    void addListener(IHTTPListener*) override {}
    void addOwnedListener(IHTTPListener*) override {}
    bool removeListener(IHTTPListener*) override { return false; }
    void setBasicAuth(const vexa::String&, const vexa::String&) override {}

    std::vector<std::string> calls;
};

}  // namespace

TEST(HTTPRequest, FormPostConfiguresHeadersAddressMethodFieldsThenFiles) {
    vexa::test::CTempFolder folder("net-form");
    folder.put("my report.zip", "PK12345");
    folder.put("report.zip", "PK1");
    folder.put("noextension", "x");
    auto request = vexa::makeObject<CHTTPFormPostRequest>(
        vexa::createURIFromString(vexa::String("http://127.0.0.1/send")).get());
    // Header names are compared by case: "Accept" set twice keeps only its last value, 3, while
    // "accept" stays a separate entry. The expected list shows "Accept" applied first even though
    // "accept" was set first.
    request->setHeader(vexa::String("accept"), vexa::String("2"));
    request->setHeader(vexa::String("Accept"), vexa::String("1"));
    request->setHeader(vexa::String("Accept"), vexa::String("3"));
    request->addField(vexa::String("Subject"), vexa::String("s"));
    request->addFile(folder.uriOf("report.zip").get(), vexa::String("report.zip"));
    request->addFile(folder.uriOf("my report.zip").get(), vexa::String("my report.zip"));
    // Both calls throw and add nothing, which the expected list confirms.
    EXPECT_THROW(request->addFile(folder.uriOf("noextension").get(), vexa::String("noextension")), vexa::CException);
    EXPECT_THROW(request->addFile(folder.uriOf("missing.zip").get(), vexa::String("missing.zip")), vexa::CException);
    request->addField(vexa::String("Text"), vexa::String("t"));

    auto client = vexa::makeObject<CRecordingClient>();
    request->applyTo(client.get());
    // Fields come before files even though the files were added between them. Each file entry
    // shows the part name as given, the percent-encoded file name, its type, and the stream size
    // in bytes (3 and 7 for the two contents).
    const std::vector<std::string> expected = {
        "header Accept=3", "header accept=2", "url http://127.0.0.1/send", "method 1", "field Subject=s",
        "field Text=t", "file report.zip report.zip application/zip 3",
        "file my report.zip my%20report.zip application/zip 7"};
    EXPECT_EQ(client->calls, expected);
}

TEST(HTTPRequest, EmptyFormAndGetRequests) {
    auto url = vexa::createURIFromString(vexa::String("https://example.org/a?b=c"));
    auto client = vexa::makeObject<CRecordingClient>();
    vexa::makeObject<CHTTPFormPostRequest>(url.get())->applyTo(client.get());
    EXPECT_EQ(client->calls, std::vector<std::string>{"url https://example.org/a?b=c"});

    client->calls.clear();
    auto get = vexa::makeObject<CHTTPGetRequest>(url.get());
    // getURL returns a different object from the one passed to the constructor.
    EXPECT_NE(get->getURL().get(), url.get());
    get->applyTo(client.get());
    EXPECT_EQ(client->calls, (std::vector<std::string>{"url https://example.org/a?b=c", "method 0"}));
}
