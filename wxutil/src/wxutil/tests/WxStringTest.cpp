/*
 * Tests conversion between the framework String and wxString, covering characters outside the
 * basic plane, text cut at an embedded NUL, and localized lookup.
 */
#include <gtest/gtest.h>

#include "framework/services/StringLocalizer.h"
#include "wxutil/src/wxutil/WxString.h"

using namespace vexa;

TEST(WxString, RoundTripsEveryPlane) {
    String text = String::fromUTF8("Gr\u00fc\u00dfe \u20ac \U0001F600");
    wxString wx = toWxString(text);
    EXPECT_EQ(wx.length(), 9u);  // one wide character each on this platform
    EXPECT_EQ(fromWxString(wx), text);
}

TEST(WxString, CopiesUpToTheFirstNul) {
    wxString withNul(L"ab");
    withNul += wxUniChar(0);
    withNul += L"cd";
    EXPECT_EQ(fromWxString(withNul), String("ab"));
}

TEST(WxString, LocalizedTextFallsBackToTheDefault) {
    // The key is not registered, so localizeWx returns the default text converted to wxString.
    CPrivateObjFactoryScope scope;
    EXPECT_EQ(localizeWx(String("test.unknown.key"), String(u"Abbrechen \u00e4")),
              wxString::FromUTF8("Abbrechen \xc3\xa4"));
}
