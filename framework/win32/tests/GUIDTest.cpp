/*
 * Tests the platform GUID factory and CGUID: parsing the accepted text forms into the same GUID
 * record, rejecting malformed text, parse making a fresh object, random GUIDs that are version 4
 * and distinct, equality that needs the IWin32GUID view, and the factory being a single shared
 * instance. fromText and newGUID wrap the factory's out-parameter calls so the tests can use them
 * as values.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/core/Exception.h"
#include "framework/win32/GUID.h"

using namespace vexa;
using vexa::win32::CGUID;
using vexa::win32::IWin32GUID;

namespace {

// The form that toString always gives: braced and in upper case.
constexpr const char* braced = "{6E55EF01-33AD-47B1-8E20-EF3C35205463}";

// Throws a CException when the factory rejects the text.
P<IGUID> fromText(const String& text) {
    P<IGUID> guid;
    get<IGUIDFactory>()->createGUIDFromString(guid, text);
    return guid;
}

P<IGUID> newGUID() {
    P<IGUID> guid;
    get<IGUIDFactory>()->createGUID(guid);
    return guid;
}

// A GUID from somewhere else, without the platform's view of it.
struct CForeignGUID : CObject, virtual IGUID {
    String toString() override { return String(braced); }
    bool equals(IGUID*) override { return false; }
    P<IGUID>& parse(P<IGUID>& out, const String&) override { return out = nullptr; }
};

}  // namespace

TEST(GUID, AcceptedTextFormsGiveOneGUID) {
    CPrivateObjFactoryScope scope;
    P<IGUID> reference = fromText(String("6E55EF01-33AD-47B1-8E20-EF3C35205463"));
    // Data1, Data2 and Data3 come from the first three groups as numbers. Data4 holds the last two
    // groups as eight bytes in text order.
    GUID record = interfaceCast<IWin32GUID>(reference)->getGUID();
    EXPECT_EQ(record.Data1, 0x6E55EF01u);
    EXPECT_EQ(record.Data2, 0x33ADu);
    EXPECT_EQ(record.Data3, 0x47B1u);
    const unsigned char data4[8] = {0x8E, 0x20, 0xEF, 0x3C, 0x35, 0x20, 0x54, 0x63};
    // The bytes are compared as strings so that a mismatch prints both sides.
    EXPECT_EQ(std::string(record.Data4, record.Data4 + 8), std::string(data4, data4 + 8));

    // Case does not matter, and a brace may stand at either end or at both. Every form reads back
    // as the braced upper-case text.
    for (const char* text : {"6E55EF01-33AD-47B1-8E20-EF3C35205463", "{6E55EF01-33AD-47B1-8E20-EF3C35205463}",
                             "6e55ef01-33ad-47b1-8e20-ef3c35205463", "{6e55EF01-33AD-47b1-8E20-EF3C35205463",
                             "6E55EF01-33AD-47B1-8E20-EF3C35205463}"}) {
        SCOPED_TRACE(text);
        P<IGUID> guid = fromText(String(text));
        EXPECT_TRUE(guid->equals(reference.get()));
        EXPECT_TRUE(reference->equals(guid.get()));
        EXPECT_EQ(guid->toString().toUTF8(), braced);
        String viaBase;
        EXPECT_EQ(guid->toString(viaBase).toUTF8(), braced);
    }
}

TEST(GUID, RejectedTexts) {
    CPrivateObjFactoryScope scope;
    P<IGUID> some = newGUID();
    // Each rejected text throws the same CException name and message, and parse on an existing
    // GUID returns false for it instead of throwing.
    for (const char16_t* text : {
             u"",
             u"{}",
             u"6E55EF01-33AD-47B1-8E20-EF3C3520546",    // 35 characters
             u"6E55EF01-33AD-47B1-8E20-EF3C352054633",  // 37 characters
             u"6E55EF01-33AD-47B1-8E20-EF3C3520546G",   // not a hexadecimal digit
             u"6E55EF01-33AD-47B1-8E20-EF3C3520546\u00e4",
             u"6E55EF0133AD-47B1-8E20-EF3C35205463-",      // separator misplaced
             u"{{6E55EF01-33AD-47B1-8E20-EF3C35205463}}",  // only one brace is dropped at each end
             u" 6E55EF01-33AD-47B1-8E20-EF3C35205463",
         }) {
        SCOPED_TRACE(String(text).toUTF8());
        try {
            fromText(String(text));
            ADD_FAILURE() << "accepted";
        } catch (const CException& e) {
            EXPECT_EQ(e.getMessage().toUTF8(), "Error create GUID");
            EXPECT_EQ(e.getName().toUTF8(), "OS Error");
        }
        P<IGUID> parsed;
        EXPECT_FALSE(some->parse(parsed, String(text)));
    }
    // An embedded NUL ends nothing: the text is still too long.
    std::u16string withNul = u"6E55EF01-33AD-47B1-8E20-EF3C35205463";
    // The NUL is counted as a 37th code unit rather than ending the text, so the length check
    // fails.
    withNul += u'\0';
    EXPECT_THROW(fromText(String::fromU16(withNul)), CException);
}

TEST(GUID, ParseMakesANewGUIDAndLeavesItsObject) {
    CPrivateObjFactoryScope scope;
    P<IGUID> original = newGUID();
    std::string before = original->toString().toUTF8();
    P<IGUID> parsed;
    original->parse(parsed, String(braced));
    ASSERT_TRUE(parsed);
    EXPECT_NE(parsed.get(), original.get());
    EXPECT_EQ(parsed->toString().toUTF8(), braced);
    EXPECT_EQ(original->toString().toUTF8(), before);
}

TEST(GUID, RandomGUIDsAreVersion4AndDistinct) {
    CPrivateObjFactoryScope scope;
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        P<IGUID> guid = newGUID();
        GUID record = interfaceCast<IWin32GUID>(guid)->getGUID();
        // The top nibble of Data3 is the version, here 4. The top two bits of Data4[0] being 10
        // mark the RFC 4122 variant.
        EXPECT_EQ(record.Data3 >> 12, 4);
        EXPECT_EQ(record.Data4[0] & 0xC0, 0x80);
        std::string text = guid->toString().toUTF8();
        EXPECT_TRUE(seen.insert(text).second) << text;
        // Its own text reads back as the same GUID.
        EXPECT_TRUE(fromText(guid->toString())->equals(guid.get()));
    }
    EXPECT_FALSE(newGUID()->equals(newGUID().get()));
}

TEST(GUID, EqualsNeedsThePlatformView) {
    CPrivateObjFactoryScope scope;
    P<IGUID> guid = fromText(String(braced));
    P<CForeignGUID> foreign = makeObject<CForeignGUID>();
    // A GUID without the platform view cannot be compared, so equals throws, while null simply
    // compares unequal.
    EXPECT_THROW(guid->equals(foreign.get()), CCastError);
    EXPECT_FALSE(guid->equals(nullptr));
}

TEST(GUID, FactoryIsOneSingleton) {
    CPrivateObjFactoryScope scope;
    P<IGUIDFactory> first = get<IGUIDFactory>();
    EXPECT_EQ(first.get(), get<IGUIDFactory>().get());
    // The shared factory is the win32 CGUIDFactory.
    EXPECT_NE(interfaceCast<win32::CGUIDFactory>(first), nullptr);
}
