/*
 * Tests the libcurl wrapper's free helpers and its base handle. Form error codes map to fixed
 * texts, and other codes raise a CException that names the code. escape percent-encodes the UTF-8
 * bytes of a String. Cloning a CException keeps the concrete type only for CURLException.
 * globalInit may be called more than once, each CURLBase owns its own easy handle, and the
 * handle's error buffer is still filled after reset().
 */
#include "core/net/CURLBase.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

using namespace curlpp;

TEST(CURLBase, FormErrorTextsAndUnknownCodes) {
    const std::pair<int32_t, const char*> known[] = {{0, "OK"},         {1, "Memory"},       {2, "Option Twice"},
                                                     {3, "NULL"},       {4, "Unknown option"}, {5, "Incomplete"},
                                                     {6, "Illegal array"}, {7, "Disable"}};
    for (const auto& [code, text] : known) EXPECT_EQ(getFormErrorText(code), vexa::String(text)) << code;
    // 9 and -1 lie outside the codes 0 to 7 checked above, so both must throw. The message embeds
    // the decimal code, for example "Unknown CURLFORMCode (9)".
    for (int32_t code : {9, -1}) {
        try {
            getFormErrorText(code);
            FAIL() << code;
        } catch (const vexa::CException& e) {
            EXPECT_EQ(e.getMessage(), vexa::String::fromUTF8("Unknown CURLFORMCode (" + std::to_string(code) + ")"));
        }
    }
}

TEST(CURLBase, EscapeEncodesUTF8Bytes) {
    EXPECT_EQ(escape(vexa::String("my report.zip")), vexa::String("my%20report.zip"));
    // Ü is two UTF-8 bytes and so becomes two escapes. The reserved & and = are escaped as well,
    // while plain letters pass through unchanged.
    EXPECT_EQ(escape(vexa::String::fromUTF8("Übersicht&a=b")), vexa::String("%C3%9Cbersicht%26a%3Db"));
}

TEST(CURLBase, CloneKeepsTheCodeOnlyForLibcurlErrors) {
    CURLException curl(7, vexa::String("no connection"), vexa::String(curlExceptionName));
    vexa::P<vexa::CException> copy;
    // The call goes through the base-class reference so the virtual clone of the dynamic type
    // runs. copy receives the new object.
    static_cast<const vexa::CException&>(curl).clone(copy);
    auto* asCurl = dynamic_cast<CURLException*>(copy.get());
    ASSERT_NE(asCurl, nullptr);
    EXPECT_EQ(asCurl->getCode(), 7);
    EXPECT_EQ(asCurl->getMessage(), vexa::String("no connection"));

    // A CHTTPException is cloned as a plain CException: the cast below yields null, but the
    // message and name still carry over.
    http::CHTTPException status(500, vexa::String("bad"), vexa::String("name"));
    static_cast<const vexa::CException&>(status).clone(copy);
    EXPECT_EQ(dynamic_cast<http::CHTTPException*>(copy.get()), nullptr);
    EXPECT_EQ(copy->getMessage(), vexa::String("bad"));
    EXPECT_EQ(copy->getName(), vexa::String("name"));
}

TEST(CURLBase, InitialisedOnceByTheExplicitCallAndShared) {
    globalInit();
    // Repeating the call is accepted, and the shared initializer must still report itself
    // initialised.
    globalInit();
    EXPECT_TRUE(vexa::get<CCURLInitializer>()->isInitialized());
    vexa::P<CURLBase> first = vexa::makeObject<CURLBase>();
    vexa::P<CURLBase> second = vexa::makeObject<CURLBase>();
    EXPECT_NE(first->getHandle(), nullptr);
    EXPECT_NE(first->getHandle(), second->getHandle());
}

TEST(CURLBase, OptionErrorsAndTheErrorBufferSurviveAReset) {
    vexa::P<CURLBase> base = vexa::makeObject<CURLBase>();
    try {
        checkOption(CURLE_UNKNOWN_OPTION);
        FAIL();
    } catch (const CURLException& e) {
        EXPECT_EQ(e.getCode(), CURLE_UNKNOWN_OPTION);
        EXPECT_EQ(e.getName(), vexa::String(curlExceptionName));
        EXPECT_EQ(e.getMessage(), getErrorText(CURLE_UNKNOWN_OPTION));
    }
    // The failing perform below fills the buffer, which shows that reset() leaves the error buffer
    // attached to the handle.
    base->reset();
    // A refused connection leaves libcurl's own text in the buffer.
    curl_easy_setopt(base->getHandle(), CURLOPT_URL, "http://127.0.0.1:1/");
    EXPECT_NE(curl_easy_perform(base->getHandle()), CURLE_OK);
    EXPECT_FALSE(base->getErrorBuffer()->isEmpty());
}
