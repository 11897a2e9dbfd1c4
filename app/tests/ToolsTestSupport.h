// Shared pieces of the tool dialogs' tests: project files written from a few
// entries and opened through the project factory, and screenshots.
#pragma once

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/tests/AppTestSupport.h"
#include "formats/core/ProjectFactory.h"
#include "formats/registry/FormatRegistration.h"
#include "framework/services/URI.h"

namespace plv::test {

// One entry of a generated project file; hidden writes flags="hidden", otherwise the flags
// attribute is empty.
struct FixtureEntry {
    std::string id;
    std::string translation;
    bool hidden = false;
};

// Replaces only <, > and &; quotes and every other byte pass through. For example, "a<b" gives
// "a&lt;b".
inline std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

// A project file with its own entries, every one with a default text.
inline std::string projectFileText(const std::vector<FixtureEntry>& entries, const std::string& name = "Fixture") {
    // The header fixes the source and target languages to en-US and de-DE. Each entry's default
    // text is "Text " plus its id, so id "x1" gets "Text x1", and its translation goes inside
    // CDATA.
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<project pvversion=\"7\" name=\"" + name +
                       "\" source_language=\"en-US\" target_language=\"de-DE\">"
                       "<component pluginguid=\"{DDEFCE2A-C9E8-4C6E-B604-9B6468BDCFC4}\">";
    for (const FixtureEntry& e : entries)
        text += "<translation id=\"" + e.id + "\" flags=\"" + (e.hidden ? "hidden" : "") + "\"><source>Text " + e.id +
                "</source><target><![CDATA[" + e.translation + "]]></target></translation>";
    return text + "</component></project>";
}

// A file URI built from the scheme and the path as given; every other component is null.
inline vexa::P<vexa::IURI> fileUri(const std::filesystem::path& path) {
    return vexa::createURIFromComponents(vexa::String("file"), vexa::String::fromUTF8(path.string()), vexa::String(),
                                         vexa::String(vexa::null), vexa::String(vexa::null), vexa::String(vexa::null),
                                         vexa::String(vexa::null));
}

inline vexa::P<core::IProject> openProjectFile(const std::filesystem::path& path) {
    // Formats are registered before each open, so the factory can read the file wherever this is
    // the first call.
    formats::registerFormats();
    return vexa::get<core::CProjectFactory>()->openProject(fileUri(path));
}

inline vexa::P<core::IProject> openEntries(const std::vector<FixtureEntry>& entries, const std::string& fileName) {
    // The file is written in binary mode into the temporary home folder and then opened from disk.
    const std::filesystem::path path = useTemporaryHome() / fileName;
    std::ofstream(path, std::ios::binary) << projectFileText(entries);
    return openProjectFile(path);
}

// Shows the window in the screen's corner, lets it paint and writes its place
// on the screen as a PNG next to the test program.
inline bool captureWindow(wxTopLevelWindow& window, const std::filesystem::path& file) {
    window.Move(0, 0);
    window.Show();
    window.Raise();
    window.Refresh();
    // A nested event loop runs for 500 ms and is ended by a one-shot timer, so the window gets
    // time to paint before the screen is read.
    wxGUIEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(0); });
    stop.StartOnce(500);
    loop.Run();
    const wxRect rect = window.GetScreenRect();
    // A window with no area yields no picture and returns false.
    if (rect.width <= 0 || rect.height <= 0) return false;
    wxBitmap shot(rect.width, rect.height, 24);
    {
        // The memory DC lives in its own block, so the bitmap is released from it before
        // ConvertToImage.
        wxMemoryDC target(shot);
        wxScreenDC screen;
        target.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    // The PNG handler is added only if none is registered yet.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    const bool saved = shot.ConvertToImage().SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG);
    window.Hide();
    return saved;
}

}  // namespace plv::test
