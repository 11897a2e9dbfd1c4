/*
 * Checks CHTTPHeader::parse, which accepts header text one line at a time or several lines in one
 * string. It fills the protocol, status code, reason phrase and a field table looked up without
 * regard to case. A malformed status line must throw CParseError and leave status 0 and an empty
 * reason. Looking up a field that was not sent gives an empty String.
 */
#include "core/net/HTTPHeader.h"

#include <gtest/gtest.h>

#include "framework/core/Errors.h"

using curlpp::http::CHTTPHeader;

namespace {

// Feeds each line to a single header in order, the way lines would arrive from a transfer.
vexa::P<CHTTPHeader> parsed(std::initializer_list<const char*> lines) {
    auto header = vexa::makeObject<CHTTPHeader>();
    for (const char* line : lines) header->parse(vexa::String::fromUTF8(line));
    return header;
}

std::string field(const vexa::P<CHTTPHeader>& header, const char* name) {
    return header->getField(vexa::String(name)).toUTF8();
}

}  // namespace

TEST(HTTPHeader, StatusLines) {
    struct Case {
        const char* line;
        const char* protocol;
        int32_t status;
        const char* reason;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\n", "HTTP/1.1", 200, "OK"},
        {"HTTP/1.0 404 Not Found\r\n", "HTTP/1.0", 404, "Not Found"},
        {"HTTP/1.1 500 Internal Server Error\n", "HTTP/1.1", 500, "Internal Server Error"},
        {"HTTP/2 204\r\n", "HTTP/2", 204, ""},
        {"HTTP/1.1 302 \r\n", "HTTP/1.1", 302, ""},
    };
    for (const Case& c : cases) {
        auto header = parsed({c.line});
        EXPECT_EQ(header->getProtocol().toUTF8(), c.protocol) << c.line;
        EXPECT_EQ(header->getStatusCode(), c.status) << c.line;
        EXPECT_EQ(header->getReasonPhrase().toUTF8(), c.reason) << c.line;
    }
}

TEST(HTTPHeader, ABrokenStatusLineLeavesNoStatusBehind) {
    // Each line breaks a different part of the status line: the protocol name, the missing code, a
    // two- or four-digit code, a non-numeric version, or an empty line.
    for (const char* line : {"HTCPCP/1.0 418 teapot\r\n", "HTTP/1.1\r\n", "HTTP/1.1 20 OK\r\n", "HTTP/x 200 OK\r\n",
                             "HTTP/1.1 2000 OK\r\n", "\r\n"}) {
        auto header = vexa::makeObject<CHTTPHeader>();
        EXPECT_THROW(header->parse(vexa::String(line)), vexa::CParseError) << line;
        EXPECT_EQ(header->getStatusCode(), 0) << line;
        EXPECT_TRUE(header->getReasonPhrase()->isEmpty()) << line;
    }
    EXPECT_EQ(vexa::makeObject<CHTTPHeader>()->getStatusCode(), 0);
}

TEST(HTTPHeader, FieldsAreReadTolerantly) {
    // Lines starting with space or tab continue the field above and are joined with single spaces.
    // A later Set-Cookie replaces the earlier one, space before the colon is dropped, and trailing
    // space in a value is kept. Lines without a colon or without a name are skipped without an
    // error.
    auto header = parsed({"HTTP/1.1 200 OK\r\n", "Content-Type: text/html\r\n", "X-Empty:\r\n", "Set-Cookie: a=1\r\n",
                          "Set-Cookie: b=2\r\n", "Name : value\r\n", "X-Folded: first\r\n", "  second\r\n",
                          "\tthird\r\n", "X-Bare: lf\n", "X-Trailing: kept  \r\n", "no colon here\r\n", ": nameless\r\n",
                          "\r\n"});
    EXPECT_EQ(field(header, "content-type"), "text/html");
    EXPECT_EQ(field(header, "CONTENT-TYPE"), "text/html");
    EXPECT_EQ(field(header, "X-Empty"), "");
    EXPECT_EQ(field(header, "set-cookie"), "b=2");
    EXPECT_EQ(field(header, "name"), "value");
    EXPECT_EQ(field(header, "x-folded"), "first second third");
    EXPECT_EQ(field(header, "x-bare"), "lf");
    EXPECT_EQ(field(header, "x-trailing"), "kept  ");
    EXPECT_EQ(field(header, "not-sent"), "");
    EXPECT_EQ(header->getStatusCode(), 200);
}

TEST(HTTPHeader, SeveralLinesInOneText) {
    // A single text mixing CRLF and bare LF line ends is split into its lines.
    auto header = parsed({"HTTP/1.1 301 Moved Permanently\r\nLocation: /next\nX-A: 1\r\n\r\n"});
    EXPECT_EQ(header->getStatusCode(), 301);
    EXPECT_EQ(field(header, "location"), "/next");
    EXPECT_EQ(field(header, "x-a"), "1");
}
