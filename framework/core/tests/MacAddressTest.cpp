/*
 * Tests CMacAddress parsing and printing: dash-separated, colon-separated and bare hexadecimal
 * texts of six bytes give the same bytes, and each prints back dash-separated in upper case.
 * Malformed texts throw a CException with an empty name and the text quoted in the message.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "framework/core/Exception.h"
#include "framework/core/MacAddress.h"

using namespace vexa;

TEST(MacAddress, ParsesEveryWrittenForm) {
    const uint8_t expected[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    // The bare form is lower case, so digits are read in either case.
    for (const char16_t* text : {u"00-1A-2B-3C-4D-5E", u"00:1A:2B:3C:4D:5E", u"001a2b3c4d5e"}) {
        CMacAddress address{String(text)};
        EXPECT_EQ(std::memcmp(address.getBytes(), expected, 6), 0) << String(text);
        String printed;
        EXPECT_EQ(address.toString(printed), String("00-1A-2B-3C-4D-5E"));
    }
    String printed;
    EXPECT_EQ(CMacAddress(expected).toString(printed), String("00-1A-2B-3C-4D-5E"));
}

// A character outside the hexadecimal digits fails instead of becoming a byte.
TEST(MacAddress, RejectsWhatItCannotRead) {
    // Cases cover mixed separators, trailing digits, dots, eleven digits, empty input, non-hex
    // letters and an empty group.
    for (const char16_t* text : {u"00-1A:2B-3C:4D-5E0", u"001A2B-3C4D:5E0000", u"00.1A.2B.3C.4D.5E", u"001a2b3c4d5",
                                 u"", u"00-1A-2B-3C-4D-5G", u"001a2b3c4dzz", u"00:1A:2B:3C:4D::E"}) {
        try {
            CMacAddress address{String(text)};
            ADD_FAILURE() << String(text);
        } catch (const CException& error) {
            EXPECT_EQ(error.getMessage(), String("Could not parse mac address '") + String(text) + "'");
            EXPECT_EQ(error.getName(), String(""));
        }
    }
}
