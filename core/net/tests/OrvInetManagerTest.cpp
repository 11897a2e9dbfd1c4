/*
 * Tests COrvInetManager with a recording function table: each entry writes its call as text into
 * the global Recorder, which the fixture sets only for the duration of a test. Constructing the
 * manager calls the library's setup entries in a fixed order, using the window, names, version,
 * registry key, language and base folder it is given. Strings the library hands out are allocated
 * per call and must be returned through the matching free entry. The wide free entry overwrites
 * the text before deleting it, so a manager that kept a pointer would read the overwritten text.
 * TearDown fails the test if any wide string was not returned.
 */
#include "core/net/OrvInetManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/winapi/Utf16.h"

using orv_manager2::COrvInetManager;

namespace {

// A services library that writes down every call and answers from a script.
// Its strings are filled with garbage when given back, so a wrapper that kept
// a pointer instead of a copy shows it.
struct Recorder {
    // wideLive lists wide strings handed out and not yet freed, wideFreed and narrowFreed count
    // the two kinds of free, and icons holds each icon handle handed out.
    std::vector<std::string> calls;
    int answer = 0;
    std::string link = "https://www.example.com/translate?lang=de-DE";
    std::vector<char16_t*> wideLive;
    int wideFreed = 0;
    int narrowFreed = 0;
    std::vector<HICON> icons;
};
// The library lambdas capture nothing, so they reach the current test's Recorder through this
// pointer.
Recorder* recorder = nullptr;

// A null pointer is recorded as "(null)", so a missing argument still shows in the call text.
std::string utf8(const char16_t* text) {
    return text ? plv::winapi::utf8Of(text) : "(null)";
}
void record(const std::string& call) {
    recorder->calls.push_back(call);
}
// Copies the text and its terminator into a new buffer and lists it as live until the wide free
// entry releases it.
char16_t* libraryWide(const std::u16string& text) {
    auto* out = new char16_t[text.size() + 1];
    std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    recorder->wideLive.push_back(out);
    return out;
}
std::string keyName(HKEY key) {
    return key == HKEY_LOCAL_MACHINE ? "HKLM" : key == HKEY_CURRENT_USER ? "HKCU" : "?";
}

// Builds a 16 by 16 icon from a mask and a 32-bit colour bitmap. Both bitmaps are deleted once
// CreateIconIndirect has made the icon.
HICON makeIcon() {
    std::vector<uint32_t> pixels(16 * 16, 0xff336699u);
    std::vector<uint8_t> mask(16 * 2, 0);
    ICONINFO info{TRUE, 0, 0, CreateBitmap(16, 16, 1, 1, mask.data()), CreateBitmap(16, 16, 1, 32, pixels.data())};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return icon;
}

// Menu group 0 has three items and every other group none, and item IDs are group*100+index. Item
// 2 has no text and only item 1 has an icon. The menu, problem-report-send and no-argument entries
// all return recorder->answer.
const plv::orvinet::OrvInetFunctions recordingLibrary = {
    [](int flags) { record("Init " + std::to_string(flags)); },
    [](const char16_t* folder) { record("SetBaseFolder " + utf8(folder)); },
    [](HKEY root, const char16_t* key) { record("SetRegistryKey " + keyName(root) + " " + utf8(key)); },
    [](HKEY root, const char16_t* key) { record("SetUserRegistryKey " + keyName(root) + " " + utf8(key)); },
    [](const char16_t* path) { record("SetProductFile " + utf8(path)); },
    [](const char16_t* id) { record("SetProductID " + utf8(id)); },
    [](const char16_t* name) { record("SetProductName " + utf8(name)); },
    [](const char16_t* version) { record("SetProductVersion " + utf8(version)); },
    [](const char16_t* language) { record("SetProductLang " + utf8(language)); },
    [](int option, int value) { record("SetOption " + std::to_string(option) + " " + std::to_string(value)); },
    [](int group) { return group == 0 ? 3 : 0; },
    [](int group, int index) { return group * 100 + index; },
    [](int group, int index) -> const char16_t* {
        // Each text includes a non-ASCII letter so the UTF-16 to String conversion is exercised.
        return index == 2 ? nullptr : libraryWide(plv::winapi::utf16Of("Entry " + std::to_string(index) + " ä"));
    },
    [](int group, int index) -> HICON {
        if (index != 1) return nullptr;
        recorder->icons.push_back(makeIcon());
        return recorder->icons.back();
    },
    [](HWND window, int id) {
        record("ProcessMenuItem " + std::to_string(id) + (window ? " window" : " none"));
        return recorder->answer;
    },
    [] { record("ProblemReportClearFiles"); },
    [](const char16_t* path) { record("ProblemReportAddFile " + utf8(path)); },
    [](HWND) {
        record("ProblemReportSend");
        return recorder->answer;
    },
    [](const char16_t* link, const char16_t* id, const char16_t* version, const char16_t* additional,
       const char16_t* language, const char16_t* extra) -> const char* {
        record("MakeLinkTargetURL " + utf8(link) + "|" + utf8(id) + "|" + utf8(version) + "|" + utf8(additional) +
               "|" + utf8(language) + "|" + utf8(extra));
        // The link text is allocated per call and must come back through the narrow free entry,
        // which counts it in narrowFreed.
        char* out = new char[recorder->link.size() + 1];
        std::memcpy(out, recorder->link.c_str(), recorder->link.size() + 1);
        return out;
    },
    [] { return recorder->answer; },
    [](const char16_t* text) -> const char16_t* { return libraryWide(u"Version " + std::u16string(text)); },
    [](const char16_t* text) {
        // Overwrites the text with # before deleting it, so any copy the manager made must be
        // taken before this call.
        ++recorder->wideFreed;
        auto* owned = const_cast<char16_t*>(text);
        for (size_t i = 0; owned[i]; ++i) owned[i] = u'#';
        std::erase(recorder->wideLive, owned);
        delete[] owned;
    },
    [](const char* text) {
        ++recorder->narrowFreed;
        delete[] text;
    },
    [](int flags) { record("Shutdown " + std::to_string(flags)); },
};

class OrvInetManager : public ::testing::Test {
protected:
    void SetUp() override { recorder = &recorded; }
    void TearDown() override {
        EXPECT_TRUE(recorded.wideLive.empty()) << "strings never given back";
        recorder = nullptr;
    }
    // The expected texts below derive from these values: the library receives the registry key
    // with \orv_inet appended and the product file product.xml under the base folder.
    vexa::P<COrvInetManager> make() {
        return vexa::makeObject<COrvInetManager>(
            reinterpret_cast<HWND>(0x10), vexa::String("Orvantis Parlavo"), vexa::String("0064"),
            vexa::String("1.8.20"), vexa::String(""), vexa::String("Software\\Orvantis\\Orvantis Parlavo"),
            vexa::String("de-DE"), vexa::String("/opt/parlavo/"), recordingLibrary);
    }
    Recorder recorded;
};

}  // namespace

TEST_F(OrvInetManager, StartsTheLibraryWithTheProgramsValues) {
    auto manager = make();
    const std::vector<std::string> expected = {
        "Init 3",
        "SetBaseFolder /opt/parlavo/",
        "SetRegistryKey HKLM Software\\Orvantis\\Orvantis Parlavo\\orv_inet",
        "SetUserRegistryKey HKCU Software\\Orvantis\\Orvantis Parlavo\\orv_inet",
        "SetProductFile /opt/parlavo/product.xml",
        "SetProductID 0064",
        "SetProductName Orvantis Parlavo",
        "SetProductVersion 1.8.20",
        "SetProductLang de-DE"};
    EXPECT_EQ(recorded.calls, expected);
    recorded.calls.clear();
    // The bool value reaches the library as 0 or 1.
    manager->setOption(4, false);
    manager->setOption(32, true);
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"SetOption 4 0", "SetOption 32 1"}));
}

// Calling shutdown twice and then dropping the last reference must reach the library's Shutdown
// entry only once.
TEST_F(OrvInetManager, ShutdownReachesTheLibraryOnce) {
    auto manager = make();
    recorded.calls.clear();
    manager->shutdown(0);
    manager->shutdown(0);
    manager = nullptr;
    EXPECT_EQ(recorded.calls, std::vector<std::string>{"Shutdown 0"});
}

TEST_F(OrvInetManager, AnswersOneAndSevenMeanFailure) {
    auto manager = make();
    // Library answers 1 and 7 make processMenuItem and sendProblemReport return false; 0, 2, -1
    // and 42 give true.
    const std::pair<int, bool> cases[] = {{0, true}, {1, false}, {2, true}, {7, false}, {-1, true}, {42, true}};
    for (const auto& [answer, success] : cases) {
        recorded.answer = answer;
        EXPECT_EQ(manager->processMenuItem(6), success) << answer;
        EXPECT_EQ(manager->sendProblemReport(), success) << answer;
    }
    recorded.answer = 0;
    EXPECT_FALSE(manager->isLanguageSupportEnabled());
    recorded.answer = 5;
    EXPECT_TRUE(manager->isLanguageSupportEnabled());
}

TEST_F(OrvInetManager, MenuTextsAreCopiedBeforeTheyAreGivenBack) {
    auto manager = make();
    EXPECT_EQ(manager->getSettingsMenuItemCount(), 3);
    EXPECT_EQ(manager->getHelpMenuItemCount(), 0);
    // 104 is 1*100+4, so the portal menu is library group 1.
    EXPECT_EQ(manager->getPortalMenuItemID(4), 104);
    vexa::String text = manager->getSettingsMenuItemText(0);
    EXPECT_EQ(text, vexa::String::fromUTF8("Entry 0 ä"));
    EXPECT_EQ(manager->getHelpMenuItemText(2), vexa::String(""));
    // Only the text that was handed out is given back; the null text for index 2 is not freed, so
    // wideFreed stays at 1.
    EXPECT_EQ(recorded.wideFreed, 1);
    EXPECT_EQ(manager->getProductDisplayVersion(vexa::String("1.8")), vexa::String("Version 1.8"));
    EXPECT_EQ(recorded.wideFreed, 2);
}

TEST_F(OrvInetManager, MenuIconsAreOwnedAndDestroyedOnce) {
    auto manager = make();
    // Item 0 has no icon, so null is expected; item 1 yields the single handle the library
    // recorded.
    EXPECT_EQ(manager->getSettingsMenuItemImage(0).get(), nullptr);
    vexa::P<vexa::IIcon> icon = manager->getPortalMenuItemImage(1);
    ASSERT_NE(icon.get(), nullptr);
    ASSERT_EQ(recorded.icons.size(), 1u);
    HICON handle = recorded.icons[0];
    EXPECT_EQ(icon->getSize().width, 16);
    // The copy must keep the icon alive after the first reference is dropped. GetIconInfo succeeds
    // only on a live icon and creates bitmaps that the test then deletes.
    vexa::P<vexa::IIcon> second = icon;
    icon = nullptr;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(handle, &info)) << "destroyed while still referenced";
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    second = nullptr;
    // Handles are never reused, so a destroyed one is refused from then on.
    EXPECT_FALSE(DestroyIcon(handle));
}

TEST_F(OrvInetManager, LinksAndProblemReportFiles) {
    auto manager = make();
    recorded.calls.clear();
    // The library receives the link name, product ID, version, an empty string, the language and
    // the extra text. The returned narrow text is freed exactly once.
    vexa::P<vexa::IURI> link = manager->makeLinkURL(vexa::String("translation"), vexa::String("x"));
    EXPECT_EQ(link->toUTF8String(), vexa::String::fromUTF8(recorded.link));
    EXPECT_EQ(recorded.narrowFreed, 1);
    manager->clearProblemReportFiles();
    // The %20 in the file URI reaches the library decoded, as a space in a plain path.
    manager->addProblemReportFile(vexa::createURIFromString(vexa::String("file:///tmp/parlavo%20log.txt")).get());
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"MakeLinkTargetURL translation|0064|1.8.20||de-DE|x",
                                                         "ProblemReportClearFiles",
                                                         "ProblemReportAddFile /tmp/parlavo log.txt"}));
}

TEST_F(OrvInetManager, OnlyWebLinksAreOpened) {
    auto manager = make();
    // The library returns a file address, a bare path, a script scheme, a share address, an https
    // address without a host, and empty text. openLink must return false for each, with only the
    // link request recorded.
    for (const char* hostile : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "smb://host/share",
                                "https://", ""}) {
        recorded.link = hostile;
        recorded.calls.clear();
        EXPECT_FALSE(manager->openLink(13)) << hostile;
        EXPECT_EQ(recorded.calls,
                  std::vector<std::string>{"MakeLinkTargetURL translation|0064|1.8.20||de-DE|"}) << hostile;
    }
    recorded.link = "";
    recorded.calls.clear();
    // ID 99 asks the library with an empty link name, whereas 13 above asked with "translation".
    EXPECT_FALSE(manager->openLink(99));
    EXPECT_EQ(recorded.calls, std::vector<std::string>{"MakeLinkTargetURL |0064|1.8.20||de-DE|"});
}
