/*
 * Runs CHTTPClient against a local CTestServer and, in a second suite, against a TLS server whose
 * certificates openssl generates at suite setup. Each test sends requests through a client and
 * checks status codes, bodies, echoed headers, listener events, and the libcurl code carried by
 * CURLException on failure. The server is shared by every test of its suite. gtest builds a new
 * fixture per test, so the fixture's client and its settings (cancel state, timeouts, post data,
 * listeners) start fresh each time. Small request, response and listener subclasses record or
 * alter what the client does.
 */
#include "core/net/HTTPClient.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "TestServer.h"
#include "framework/core/Errors.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/StringOutStream.h"
#include "framework/services/tests/TempFolder.h"

using namespace curlpp::http;
using curlpp::CURLException;
using plv::test::CTestServer;

namespace {

vexa::P<vexa::IURI> uriOf(const std::string& text) {
    return vexa::createURIFromString(vexa::String::fromUTF8(text));
}

// Records redirect and URL-change callbacks as text so tests can compare their exact order.
// onRedirect returns true, letting each redirect proceed.
class CRecordingListener : public vexa::CObject, public virtual IHTTPListener {
public:
    bool onRedirect(vexa::IURI* target) override {
        events.push_back("redirect " + text(target));
        return true;
    }
    void onURLChanged(vexa::IURI* uri) override { events.push_back("changed " + text(uri)); }
    // Counts every call and aborts by returning false once the third count, now, reaches
    // stopAfter. With the default INT64_MAX no real transfer is aborted.
    bool onProgress(int32_t, int64_t, int64_t now, int64_t) override {
        ++progressCalls;
        return now < stopAfter;
    }
    static std::string text(vexa::IURI* uri) {
        vexa::String out;
        uri->toString(out);
        return out.toUTF8();
    }
    std::vector<std::string> events;
    int progressCalls = 0;
    int64_t stopAfter = INT64_MAX;
};

// Sets an address and a method of its own, as a caller with a body would.
class CPutRequest : public CHTTPGetRequest {
public:
    using CHTTPGetRequest::CHTTPGetRequest;
    // The base request is applied first, so its own setMethod call is followed by this
    // setMethod(2).
    void applyTo(IHTTPClient* client) override {
        CHTTPGetRequest::applyTo(client);
        client->setMethod(2);
    }
};

class HTTPClient : public ::testing::Test {
protected:
    // One server serves the whole suite: it is created before the first test and deleted after the
    // last.
    static void SetUpTestSuite() { server = new CTestServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    // Sends a GET for path on the shared server, through use or, when use is null, through the
    // fixture's client.
    vexa::P<IHTTPResponse> get(const std::string& path, CHTTPClient* use = nullptr) {
        auto request = vexa::makeObject<CHTTPGetRequest>(uriOf(server->url(path)).get());
        return (use ? use : client.get())->send(request.get());
    }

    // Returns the libcurl code of the CURLException a GET raises. It returns 0 when the request
    // completes, including with an error status.
    int32_t failureOf(const std::string& path) {
        try {
            get(path);
        } catch (const CURLException& e) {
            return e.getCode();
        }
        return 0;
    }

    static CTestServer* server;
    vexa::P<CHTTPClient> client = vexa::makeObject<CHTTPClient>();
};

CTestServer* HTTPClient::server = nullptr;

}  // namespace

// 404 and 500 come back as ordinary responses carrying their bodies, not as exceptions. An unknown
// path is answered with 404 by the server.
TEST_F(HTTPClient, ErrorStatusesAreAnswersNotFailures) {
    const std::pair<const char*, int32_t> cases[] = {
        {"/hello", 200}, {"/status/404", 404}, {"/status/500", 500}, {"/nowhere", 404}};
    for (const auto& [path, status] : cases) {
        vexa::P<IHTTPResponse> response = get(path);
        EXPECT_EQ(response->getHeader()->getStatusCode(), status) << path;
    }
    EXPECT_EQ(get("/hello")->getBody(), vexa::String("hello"));
    EXPECT_EQ(get("/status/500")->getBody(), vexa::String("status 500 body"));
}

TEST_F(HTTPClient, OnlyA302IsReportedAsRedirect) {
    // Only the 302 case yields a redirect event. It is followed by two URL changes, first the
    // relative target and then the absolute one. 301 and 307 report only the absolute final
    // address.
    struct Case {
        const char* path;
        std::vector<std::string> events;
    } cases[] = {
        {"/redirect/302", {"redirect /hello", "changed /hello", "changed " + server->url("/hello")}},
        {"/redirect/301", {"changed " + server->url("/hello")}},
        {"/redirect/307", {"changed " + server->url("/hello")}},
    };
    // Each case uses a fresh listener so events stay apart. removeListener returns true for a
    // registered listener, and false, as checked after the loop, for one never added.
    for (const Case& c : cases) {
        auto listener = vexa::makeObject<CRecordingListener>();
        client->addListener(listener.get());
        vexa::P<IHTTPResponse> response = get(c.path);
        EXPECT_EQ(response->getHeader()->getStatusCode(), 200) << c.path;
        EXPECT_EQ(response->getBody(), vexa::String("hello")) << c.path;
        EXPECT_EQ(listener->events, c.events) << c.path;
        EXPECT_TRUE(client->removeListener(listener.get()));
    }
    EXPECT_FALSE(client->removeListener(vexa::makeObject<CRecordingListener>().get()));
}

// Failures from redirect chains, and from ftp or file addresses given directly, all surface as
// CURLException with the libcurl code checked where given.
TEST_F(HTTPClient, RedirectsAreCappedAndStayOnTheWeb) {
    EXPECT_EQ(failureOf("/loop"), CURLE_TOO_MANY_REDIRECTS);
    EXPECT_EQ(failureOf("/to-file"), CURLE_UNSUPPORTED_PROTOCOL);
    auto ftp = vexa::makeObject<CHTTPGetRequest>(uriOf("ftp://127.0.0.1/x").get());
    EXPECT_THROW(client->send(ftp.get()), CURLException);
    auto file = vexa::makeObject<CHTTPGetRequest>(uriOf("file:///etc/hostname").get());
    EXPECT_THROW(client->send(file.get()), CURLException);
    // The client stays usable after its failures.
    EXPECT_EQ(get("/hello")->getHeader()->getStatusCode(), 200);
}

// The /headers answer is expected to hold an empty field, two Set-Cookie lines, and padded, folded
// and LF-only lines. The checks show that the last duplicate wins, surrounding space is trimmed,
// and a folded continuation is joined with one space.
TEST_F(HTTPClient, HeadersOfRealServers) {
    vexa::P<IHTTPHeader> header = get("/headers")->getHeader();
    EXPECT_EQ(header->getStatusCode(), 200);
    EXPECT_EQ(header->getField(vexa::String("x-empty")), vexa::String(""));
    EXPECT_EQ(header->getField(vexa::String("Set-Cookie")), vexa::String("b=2"));
    EXPECT_EQ(header->getField(vexa::String("x-spaced")), vexa::String("value"));
    EXPECT_EQ(header->getField(vexa::String("x-folded")), vexa::String("first second"));
    EXPECT_EQ(header->getField(vexa::String("x-bare")), vexa::String("lf"));

    // The header object must be a CHTTPHeader so an HTTP/1.0 status line can be checked as
    // protocol, code and reason.
    vexa::P<IHTTPResponse> old = get("/http10");
    auto* parsed = dynamic_cast<CHTTPHeader*>(old->getHeader().get());
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->getProtocol(), vexa::String("HTTP/1.0"));
    EXPECT_EQ(parsed->getStatusCode(), 404);
    EXPECT_EQ(parsed->getReasonPhrase(), vexa::String("Not Found"));
    EXPECT_EQ(old->getBody(), vexa::String("gone"));
}

TEST_F(HTTPClient, AnAnswerThatIsNoHTTPFailsTheTransfer) {
    // A reply that is not HTTP fails with some CException, and the same client then serves a
    // normal request.
    EXPECT_THROW(get("/broken"), vexa::CException);
    EXPECT_EQ(get("/hello")->getHeader()->getStatusCode(), 200);
}

TEST_F(HTTPClient, ASlowServerTimesOut) {
    // /slow would answer after three seconds. With these limits the transfer must end in
    // CURLE_OPERATION_TIMEDOUT in under two seconds.
    client->setTimeouts(2000, 300);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(failureOf("/slow?wait=3"), CURLE_OPERATION_TIMEDOUT);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(HTTPClient, CancelEndsARunningTransferFromAnotherThread) {
    auto start = std::chrono::steady_clock::now();
    // cancel() runs on a second thread 100 ms into a transfer that would take three seconds. The
    // running transfer must end with CURLE_ABORTED_BY_CALLBACK well within two seconds.
    std::thread canceller([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        client->cancel();
    });
    EXPECT_EQ(failureOf("/slow?wait=3"), CURLE_ABORTED_BY_CALLBACK);
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // A cancelled client stays cancelled.
    EXPECT_EQ(failureOf("/hello"), CURLE_ABORTED_BY_CALLBACK);
}

// A listener that does not abort sees at least one progress call for the 200000-byte body. With
// stopAfter set to 1, it aborts as soon as now reaches 1.
TEST_F(HTTPClient, ProgressListenersAndCallablesMayAbort) {
    auto watcher = vexa::makeObject<CRecordingListener>();
    client->addListener(watcher.get());
    EXPECT_EQ(get("/big")->getBody()->length(), 200000);
    EXPECT_GT(watcher->progressCalls, 0);

    watcher->stopAfter = 1;
    EXPECT_EQ(failureOf("/big"), CURLE_ABORTED_BY_CALLBACK);
    client->removeListener(watcher.get());

    int64_t seen = 0;
    // The slot receives total, now and a third count. Returning now == 0 lets calls with nothing
    // received continue and aborts on the first call with data, by which time total must be the
    // full 200000.
    client->progressSignal.connect([&](int64_t total, int64_t now, int64_t) {
        seen = total;
        return now == 0;
    });
    EXPECT_EQ(failureOf("/big"), CURLE_ABORTED_BY_CALLBACK);
    EXPECT_EQ(seen, 200000);
}

TEST_F(HTTPClient, MultipartFormReachesTheServerIntact) {
    vexa::test::CTempFolder folder("net-upload");
    std::string zip = "PK\x03\x04";
    // The file mixes varied non-text bytes with CRLF and a line shaped like a multipart delimiter.
    // Any byte the encoder altered or cut would change the size or fail the server's intact check.
    for (int i = 0; i < 3000; ++i) zip += char(i * 7 % 256);
    zip += "\r\n--boundary\r\n\r\n";
    folder.put("my report.zip", zip);

    // The server receives the file's local path so it can compare the upload with it. Spaces in
    // the path become + for the query string.
    std::string check = "/upload?expect=" + folder.at("my report.zip").string();
    for (char& c : check)
        if (c == ' ') c = '+';
    auto request = vexa::makeObject<CHTTPFormPostRequest>(uriOf(server->url(check)).get());
    const std::pair<const char*, const char*> fields[] = {
        {"Subject", "Translation"}, {"User-Agent", "Parlavo"}, {"OS", "Linux"}, {"From", "a@b.example"},
        {"Text", "Zeile 1\r\nline & two"}};
    for (const auto& [name, value] : fields) request->addField(vexa::String(name), vexa::String::fromUTF8(value));
    vexa::P<vexa::IURI> file = folder.uriOf("my report.zip");
    request->addFile(file.get(), file->getFileName());

    vexa::P<IHTTPResponse> response = client->send(request.get());
    EXPECT_EQ(response->getHeader()->getStatusCode(), 200);
    // Fields arrive in the order they were added, and the CRLF inside a value survives. The file
    // part's filename is percent-encoded and its type is application/zip.
    EXPECT_EQ(response->getBody().toUTF8(),
              "field Subject=Translation\n"
              "field User-Agent=Parlavo\n"
              "field OS=Linux\n"
              "field From=a@b.example\n"
              "field Text=Zeile 1\r\nline & two\n"
              "file my report.zip filename=my%20report.zip type=application/zip size=" +
                  std::to_string(zip.size()) + " intact=True");
}

// A form with no fields and no files only sets the address, so the server's plain answer to /hello
// comes back.
TEST_F(HTTPClient, FormWithoutContentIsAGet) {
    auto request = vexa::makeObject<CHTTPFormPostRequest>(uriOf(server->url("/hello")).get());
    EXPECT_EQ(client->send(request.get())->getBody(), vexa::String("hello"));
}

TEST_F(HTTPClient, PostDataGoesOutAsGivenAndNeverMixesWithFields) {
    // Post data are stored on the client and go out unescaped, so "x y" arrives with its space.
    client->addPostData(vexa::String("a"), vexa::String("1"));
    client->addPostData(vexa::String("b"), vexa::String("x y"));
    // The request's own method comes after the reset; post data make it a POST.
    struct CPost : CHTTPGetRequest {
        using CHTTPGetRequest::CHTTPGetRequest;
        void applyTo(IHTTPClient* c) override {
            CHTTPGetRequest::applyTo(c);
            c->setMethod(1);
        }
    };
    auto post = vexa::makeObject<CPost>(uriOf(server->url("/echo")).get());
    std::string body = client->send(post.get())->getBody().toUTF8();
    EXPECT_NE(body.find("\"body\": \"a=1&b=x y\""), std::string::npos) << body;

    // Mixing post data with a form field makes the send throw code 34 with that message. The next
    // send finds an empty body, so the failed execute dropped both lists.
    client->addPostData(vexa::String("a"), vexa::String("1"));
    client->addFormField(vexa::String("f"), vexa::String("2"));
    try {
        client->send(post.get());
        FAIL();
    } catch (const CURLException& e) {
        EXPECT_EQ(e.getCode(), 34);
        EXPECT_EQ(e.getMessage(), vexa::String("It is not allowed to mix PostData and FormData"));
    }
    body = client->send(post.get())->getBody().toUTF8();
    EXPECT_NE(body.find("\"body\": \"\""), std::string::npos) << body;
}

TEST_F(HTTPClient, RequestHeadersUserAgentAndBasicAuth) {
    // The server echoes the user agent, the basic-auth header built for user "user" with an empty
    // password, and the request's own X-Test header.
    client->setUserAgent(vexa::String("Parlavo/1.8"));
    client->setBasicAuth(vexa::String("user"), vexa::String(""));
    auto request = vexa::makeObject<CHTTPGetRequest>(uriOf(server->url("/echo-headers")).get());
    request->setHeader(vexa::String("X-Test"), vexa::String("one"));
    std::string body = client->send(request.get())->getBody().toUTF8();
    EXPECT_NE(body.find("\"user-agent\": \"Parlavo/1.8\""), std::string::npos) << body;
    EXPECT_NE(body.find("\"authorization\": \"Basic dXNlcjo=\""), std::string::npos) << body;
    EXPECT_NE(body.find("\"x-test\": \"one\""), std::string::npos) << body;
    // The lists belong to one execute.
    body = client->send(request.get())->getBody().toUTF8();
    EXPECT_EQ(body.find("authorization"), std::string::npos) << body;
}

TEST_F(HTTPClient, ARequestBodyIsSentWholeEachTime) {
    // The same body stream is sent in two rounds, and each send reads it from its start. Replacing
    // it with an empty stream then yields an empty body.
    auto put = vexa::makeObject<CPutRequest>(uriOf(server->url("/put")).get());
    vexa::P<vexa::CMemoryIOStream> body = vexa::createMemoryIOStream();
    body->write("payload", 7);
    body->seek(0);
    client->setRequestBody(body.get());
    for (int round = 0; round < 2; ++round) {
        std::string answer = client->send(put.get())->getBody().toUTF8();
        EXPECT_NE(answer.find("\"body\": \"payload\""), std::string::npos) << answer;
    }
    client->setRequestBody(vexa::createMemoryIOStream().get());
    std::string answer = client->send(put.get())->getBody().toUTF8();
    EXPECT_NE(answer.find("\"body\": \"\""), std::string::npos) << answer;
}

// A SOCKS5 scheme is kept as given, including its letter case. An ftp scheme is replaced by http,
// with user, port, path, query and fragment kept. An empty URI clears the proxy, so getProxy
// returns null.
TEST_F(HTTPClient, ProxySchemes) {
    client->setProxy(uriOf("SOCKS5://proxy.example:1080").get());
    EXPECT_EQ(CRecordingListener::text(client->getProxy().get()), "SOCKS5://proxy.example:1080");
    client->setProxy(uriOf("ftp://u@proxy.example:21/p?q#f").get());
    EXPECT_EQ(CRecordingListener::text(client->getProxy().get()), "http://u@proxy.example:21/p?q#f");
    client->setProxy(vexa::createURIFromString(vexa::String("")).get());
    EXPECT_EQ(client->getProxy().get(), nullptr);
}

TEST_F(HTTPClient, ResponsesReadTheirBodyAgainOrNotAtAll) {
    auto request = vexa::makeObject<CHTTPGetRequest>(uriOf(server->url("/hello")).get());
    // A default response has no header before execute and buffers the body, so getBody can read it
    // twice. A response given a write-only stream sends the body there, and its getBody then
    // returns an empty String.
    auto memory = vexa::makeObject<CHTTPResponse>();
    EXPECT_EQ(memory->getHeader().get(), nullptr);
    EXPECT_EQ(client->execute(request.get(), memory.get()), 200);
    EXPECT_EQ(memory->getBody(), vexa::String("hello"));
    EXPECT_EQ(memory->getBody(), vexa::String("hello"));

    vexa::P<vexa::CStringOutStream> writeOnly = vexa::createStringOutStream();
    auto sink = vexa::makeObject<CHTTPResponse>(writeOnly.get());
    EXPECT_EQ(client->execute(request.get(), sink.get()), 200);
    EXPECT_EQ(writeOnly->getString(), vexa::String("hello"));
    EXPECT_EQ(sink->getBody(), vexa::String(""));
}

TEST_F(HTTPClient, AResponseThatCannotFinishRaisesTheStatusAndBody) {
    struct CPicky : CHTTPResponse {
        // When finish() throws, execute raises a CHTTPException holding the status, the thrown
        // message followed by a newline and the response body, and the thrown name.
        void finish() override { throw vexa::CException(vexa::String("not a picture"), vexa::String("picky")); }
    };
    auto request = vexa::makeObject<CHTTPGetRequest>(uriOf(server->url("/status/404")).get());
    auto response = vexa::makeObject<CPicky>();
    try {
        client->execute(request.get(), response.get());
        FAIL();
    } catch (const CHTTPException& e) {
        EXPECT_EQ(e.getStatusCode(), 404);
        EXPECT_EQ(e.getMessage(), vexa::String("not a picture\nstatus 404 body"));
        EXPECT_EQ(e.getName(), vexa::String("picky"));
    }
}

// TLS with a CA and a server certificate made for the test.
class HTTPSClient : public ::testing::Test {
protected:
    // Creates a CA and a server certificate signed by it, naming an IP address as subject and
    // subjectAltName, using the openssl command line in a temp folder. Shell output is discarded
    // and only the exit status is checked before the TLS server starts with the server key pair.
    static void SetUpTestSuite() {
        folder = new vexa::test::CTempFolder("net-tls");
        std::string at = folder->at("").string();
        std::string script =
            "cd '" + at + "' && "
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout ca.key -out ca.pem "
            "-days 2 -subj '/CN=Parlavo Test CA' && "
            "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout server.key -out server.csr "
            "-subj '/CN=127.0.0.1' && "
            "printf 'subjectAltName=IP:127.0.0.1\\n' > san.ext && "
            "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile san.ext "
            "-out server.pem";
        ASSERT_EQ(std::system(("(" + script + ") >/dev/null 2>&1").c_str()), 0);
        server = new CTestServer(folder->at("server.pem").string(), folder->at("server.key").string());
    }
    static void TearDownTestSuite() {
        delete server;
        delete folder;
    }

    // Returns the HTTP status on success and the negated libcurl code on failure, so one int
    // distinguishes the two outcomes.
    int32_t statusOrFailure(CHTTPClient* client, const std::string& url) {
        auto request = vexa::makeObject<CHTTPGetRequest>(uriOf(url).get());
        try {
            return client->send(request.get())->getHeader()->getStatusCode();
        } catch (const CURLException& e) {
            return -e.getCode();
        }
    }

    static vexa::test::CTempFolder* folder;
    static CTestServer* server;
};

vexa::test::CTempFolder* HTTPSClient::folder = nullptr;
CTestServer* HTTPSClient::server = nullptr;

TEST_F(HTTPSClient, TrustedOnlyThroughTheCAAndTheRightName) {
    auto client = vexa::makeObject<CHTTPClient>();
    // The system's store does not know the test CA.
    EXPECT_EQ(statusOrFailure(client.get(), server->url("/hello", "https")), -CURLE_PEER_FAILED_VERIFICATION);

    client->setCAFile(vexa::String::fromUTF8(folder->at("ca.pem").string()));
    EXPECT_EQ(statusOrFailure(client.get(), server->url("/hello", "https")), 200);
    // The certificate names 127.0.0.1, not localhost.
    std::string byName = server->url("/hello", "https");
    byName.replace(byName.find("127.0.0.1"), 9, "localhost");
    EXPECT_EQ(statusOrFailure(client.get(), byName), -CURLE_PEER_FAILED_VERIFICATION);
    // Redirects within https are followed, from http up to https too, but
    // never from https down to http.
    EXPECT_EQ(statusOrFailure(client.get(), server->url("/redirect/302", "https")), 200);
    // A second, plain-http server for redirects across schemes; the step down from https fails as
    // an unsupported protocol.
    CTestServer plain;
    EXPECT_EQ(statusOrFailure(client.get(), plain.url("/goto?to=" + server->url("/hello", "https"))), 200);
    EXPECT_EQ(statusOrFailure(client.get(), server->url("/goto?to=" + plain.url("/hello"), "https")),
              -CURLE_UNSUPPORTED_PROTOCOL);
    EXPECT_EQ(statusOrFailure(client.get(), plain.url("/hello")), 200);
}
