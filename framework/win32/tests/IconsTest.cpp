/*
 * Tests the icon factory's URI schemes. Embedded-resource URIs carry base64 of a width, a height
 * and raw pixels, within size limits. Handle URIs hand an HICON over exactly once, and a handle
 * URI parsed from text never reaches a handle. Icons loaded from "file" and "iconfile" URIs each
 * get a handle of their own. Ownership is checked through isLive, which reports whether a handle
 * can still be read.
 */
#include "framework/win32/Icons.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/Base64Stream.h"
#include "framework/services/StringOutStream.h"
#include "framework/win32/tests/TempFiles.h"

using namespace vexa;
using namespace vexa::win32;

namespace {

// A 2×1 PNG: one opaque red pixel, one fully transparent one.
const unsigned char twoPixelPNG[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4, 0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00,
    0x0f, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x44, 0x0c, 0x0c, 0x00, 0x0c, 0xfc,
    0x01, 0xff, 0x5c, 0xfd, 0x14, 0x95, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

class IconsTest : public test::TempFilesTest {
protected:
    // An "embeddedresourceicon" URI of the stated size over `bytes` bytes of pixels.
    static P<IURI> embedded(int32_t width, int32_t height, size_t bytes) {
        // The payload is width then height, each as four little-endian bytes (2 gives 02 00 00
        // 00), followed by `bytes` bytes of 0x7F standing in for pixels.
        std::string payload;
        for (int32_t value : {width, height})
            for (int shift = 0; shift < 32; shift += 8) payload += char((uint32_t(value) >> shift) & 0xFF);
        payload.append(bytes, '\x7f');
        P<CStringOutStream> text = createStringOutStream();
        {
            // The inner scope releases the encoder after its flush, before the text is read.
            P<CBase64OutStream> encoder = makeObject<CBase64OutStream>(text.get());
            encoder->write(payload.data(), int32_t(payload.size()));
            encoder->flush();
        }
        std::string base64 = text->getCPString().toUTF8();
        // Keeps the text only up to the first NUL.
        base64 = base64.substr(0, base64.find('\0'));
        return createURIFromComponents(String(u"embeddedresourceicon"), String::fromUTF8(base64), String(null),
                                       String(null), String(null), String(null), String(null));
    }
    static std::string textOf(IURI* uri) {
        String text;
        return uri ? uri->toString(text).toUTF8() : "(null)";
    }
    // Passing null for every output only asks whether the handle's pixels can be read.
    static bool isLive(HICON handle) { return plv::winapi::getIconPixels(handle, nullptr, nullptr, nullptr); }

    CPrivateObjFactoryScope scope;
    P<IIconFactory> factory = get<IIconFactory>();
};

}  // namespace

TEST_F(IconsTest, EmbeddedIconsRoundTripTheirPixels) {
    // Rows top first, blue, green, red, alpha.
    const uint32_t pixels[2 * 3] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x80112233, 0xFFFFFFFF, 0xFF000000};
    // The 8 bytes per row and the 3 rows give the 2×3 size checked below; the requested 16×16 does
    // not rescale it.
    P<IURI> uri = factory->getEmbeddedIconURI(pixels, 2 * 4, 3);
    P<IIcon> icon = factory->loadIcon(uri.get(), IconSize{16, 16});
    EXPECT_EQ(icon->getSize().width, 2);
    EXPECT_EQ(icon->getSize().height, 3);
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    ASSERT_TRUE(plv::winapi::getIconPixels(interfaceCast<IWin32Icon>(icon.get())->getHandle(), &width, &height, &argb));
    EXPECT_EQ(argb, std::vector<uint32_t>(pixels, pixels + 6));
}

TEST_F(IconsTest, EmbeddedIconsMustStateASmallSizeAndCarryExactlyItsPixels) {
    struct Case {
        int32_t width, height;
        size_t bytes;
        bool loads;
    } cases[] = {
        {1, 1, 4, true},          {256, 256, 256 * 256 * 4, true}, {1, 1, 3, false}, {1, 1, 5, false},
        {257, 1, 257 * 4, false}, {1, 257, 257 * 4, false},        {0, 1, 0, false}, {-1, -1, 4, false},
        {65536, 65536, 0, false},
    };
    for (const Case& c : cases) {
        P<IIcon> icon = factory->tryLoadIcon(embedded(c.width, c.height, c.bytes).get(), IconSize{16, 16});
        EXPECT_EQ(icon != nullptr, c.loads) << c.width << "x" << c.height << " " << c.bytes;
    }
    // Where tryLoadIcon gives null, loadIcon throws.
    EXPECT_THROW(factory->loadIcon(embedded(1, 1, 3).get(), IconSize{16, 16}), CError);
}

TEST_F(IconsTest, AHandleURIHandsItsHandleOverOnceAndTextNamesNoHandle) {
    const uint32_t pixel = 0xFFFFFFFF;
    P<IIcon> source = factory->loadIcon(factory->getEmbeddedIconURI(&pixel, 4, 1).get(), IconSize{16, 16});
    P<IWin32Icon> original(interfaceCast<IWin32Icon>(source.get()));
    // The source object gives up ownership so that its release does not destroy the handle the
    // URIs use.
    original->setOwnsHandle(false);
    const HICON handle = original->getHandle();

    // A URI written as text never reaches a handle, even a live one.
    const std::string text = "winHandle:/" + std::to_string(reinterpret_cast<std::uintptr_t>(handle));
    // Though its text is identical to a handle URI's, this URI is parsed and finds no handle.
    EXPECT_EQ(factory->tryLoadIcon(createURIFromString(String::fromUTF8(text)).get(), IconSize{16, 16}), nullptr);
    EXPECT_TRUE(isLive(handle));

    P<IURI> uri = createIconHandleURI(handle);
    EXPECT_EQ(textOf(uri.get()), text);
    P<IIcon> taken = factory->tryLoadIcon(uri.get(), IconSize{16, 16});
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(interfaceCast<IWin32Icon>(taken.get())->getHandle(), handle);
    // The loaded icon now owns the handle that the URI gave away.
    EXPECT_TRUE(interfaceCast<IWin32Icon>(taken.get())->ownsHandle());
    // The URI gave the handle away: a second load finds none, and the URI
    // going does not destroy the icon.
    EXPECT_EQ(factory->tryLoadIcon(uri.get(), IconSize{16, 16}), nullptr);
    // Dropping the emptied URI leaves the handle alive; only the owning icon's release destroys
    // it.
    uri = nullptr;
    EXPECT_TRUE(isLive(handle));
    taken = nullptr;
    EXPECT_FALSE(isLive(handle)) << "the icon object destroyed what it owned";

    // A URI that still holds its handle destroys it when it goes.
    P<IIcon> second = factory->loadIcon(factory->getEmbeddedIconURI(&pixel, 4, 1).get(), IconSize{16, 16});
    P<IWin32Icon> held(interfaceCast<IWin32Icon>(second.get()));
    held->setOwnsHandle(false);
    // The temporary URI still holds the handle when it goes, so it destroys it.
    createIconHandleURI(held->getHandle());
    EXPECT_FALSE(isLive(held->getHandle()));
}

TEST_F(IconsTest, IconsOfFilesAreTheirOwnersAlone) {
    put("icon.png", std::string(reinterpret_cast<const char*>(twoPixelPNG), sizeof twoPixelPNG));
    // Through a "file" URI and through an "iconfile" URI: each load is an icon
    // of its own, destroyed by its object and by nobody else.
    P<IURI> iconFile = createIconFileURI(String::fromUTF8(at("icon.png").string()), -1);
    P<IURI> file = uriOf("icon.png");
    for (IURI* uri : {file.get(), iconFile.get()}) {
        P<IIcon> first = factory->tryLoadIcon(uri, IconSize{16, 16});
        P<IIcon> second = factory->tryLoadIcon(uri, IconSize{16, 16});
        ASSERT_NE(first, nullptr) << textOf(uri);
        ASSERT_NE(second, nullptr);
        const HICON a = interfaceCast<IWin32Icon>(first.get())->getHandle();
        const HICON b = interfaceCast<IWin32Icon>(second.get())->getHandle();
        EXPECT_NE(a, b);
        // Releasing the first icon destroys only its own handle.
        first = nullptr;
        EXPECT_FALSE(isLive(a));
        EXPECT_TRUE(isLive(b)) << "one icon's end leaves the other";
    }
    EXPECT_EQ(factory->tryLoadIcon(uriOf("missing.png").get(), IconSize{16, 16}), nullptr);
    // A null URI gives null rather than an error.
    EXPECT_EQ(factory->tryLoadIcon(nullptr, IconSize{16, 16}), nullptr);
}
