/*
 * Tests the shell layer that answers Windows folder, file-association and open calls from desktop
 * conventions: XDG variables and user-dirs.dirs for SHGetFolderPathW, a MIME glob file, desktop
 * entries, mimeinfo.cache and mimeapps.list for AssocQueryStringW, and an xdg-open found on PATH
 * for ShellExecuteW. The Shell fixture builds a fresh tree under the temp folder, named by process
 * id, and points HOME, XDG_CONFIG_HOME and XDG_DATA_HOME into it through an EnvironmentScope. Each
 * test writes the files it needs before calling, and the tree is deleted afterwards. Paths are
 * compared as UTF-8 strings, and failing HRESULTs as names such as "E_FAIL".
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/winapi/Utf16.h"
#include "platform/winapi/WinApi.h"
#include "platform/winapi/tests/EnvironmentScope.h"

namespace fs = std::filesystem;
using plv::winapi::utf16Of;

namespace {

class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps concurrent runs apart, and the earlier remove_all drops leftovers
        // of a run that had the same id.
        base = fs::temp_directory_path() / ("plv-shell-" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(home());
        // Only the home folder exists at first; config and data folders are made by the tests that
        // need them.
        environment.set("HOME", home().c_str());
        environment.set("XDG_CONFIG_HOME", (base / "config").c_str());
        environment.set("XDG_DATA_HOME", (base / "data").c_str());
    }
    void TearDown() override { fs::remove_all(base); }
    fs::path home() { return base / "home"; }
    // The folder's path, or the result when there is none.
    std::string folderOf(int csidl) {
        // The call writes into a fixed MAX_PATH buffer, which is why the 30-level path at the end
        // of the first test must fail.
        WCHAR path[MAX_PATH];
        HRESULT result = SHGetFolderPathW(nullptr, csidl, nullptr, 0, path);
        // Any other HRESULT becomes "?", which matches no expected string, so an unexpected code
        // always fails the comparison.
        if (result != S_OK) return result == E_FAIL ? "E_FAIL" : result == E_INVALIDARG ? "E_INVALIDARG" : "?";
        return plv::winapi::utf8Of(path);
    }

    fs::path base;
    plv::test::EnvironmentScope environment;
};

TEST_F(Shell, KnownFoldersAreTheDesktopsFolders) {
    fs::create_directories(base / "config");
    // The lines test the parser's rules: escaped quotes in a value, $HOME expansion, spaces around
    // the name and '=', a trailing slash dropped, a later relative duplicate passed over, a value
    // equal to the home folder, a commented line and an unclosed quote.
    std::ofstream(base / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n"
                                                         "  XDG_MUSIC_DIR = \""
                                                      << (base / "music").string()
                                                      << "/\"\n"
                                                         "XDG_MUSIC_DIR=\"relative/music\"\n"
                                                         "XDG_PICTURES_DIR=\"$HOME\"\n"
                                                         "#XDG_VIDEOS_DIR=\"$HOME\"\n"
                                                         "XDG_VIDEOS_DIR=\"$HOME/Videos\n";
    // Every folder expected as an answer is created, because a folder that does not exist is
    // reported as none, as the removal of Desktop shows below.
    for (const fs::path& made : {home() / "My \"Docs\"", base / "music", home() / "Desktop", home() / "Videos",
                                 base / "data" / "Trash" / "files", base / "config" / "autostart"})
        fs::create_directories(made);

    // Each case pairs a CSIDL with either the path expected or the name of the HRESULT expected.
    struct Case {
        int csidl;
        std::string expected;
    } cases[] = {
        {CSIDL_PERSONAL, (home() / "My \"Docs\"").string()},
        {CSIDL_MYMUSIC, (base / "music").string()},  // the broken line after it is passed over
        {CSIDL_MYPICTURES, "E_FAIL"},                // set to the home folder: none
        {CSIDL_MYVIDEO, "E_FAIL"},                   // no closing quote
        {CSIDL_DESKTOPDIRECTORY, (home() / "Desktop").string()},
        {CSIDL_PROFILE, home().string()},
        {CSIDL_LOCAL_APPDATA, (base / "data").string()},
        {CSIDL_BITBUCKET, (base / "data" / "Trash" / "files").string()},
        {CSIDL_STARTUP, (base / "config" / "autostart").string()},
        {CSIDL_DRIVES, "E_FAIL"},
        {CSIDL_NETWORK, "E_FAIL"},
        {CSIDL_COMMON_MUSIC, "E_FAIL"},
        {CSIDL_COMMON_PICTURES, "E_FAIL"},
        {CSIDL_COMMON_VIDEO, "E_FAIL"},
        {3, "E_INVALIDARG"},
    };
    // The CSIDL is streamed into the failure message so a mismatch names its case; the id 3 is not
    // among the handled folders and gives E_INVALIDARG.
    for (const Case& c : cases) EXPECT_EQ(folderOf(c.csidl), c.expected) << c.csidl;

    // A relative base folder does not count; a folder that is not there is none.
    environment.set("XDG_DATA_HOME", "data");
    // With the relative XDG_DATA_HOME ignored, the answer falls back to home/.local/share, which
    // must exist to be returned.
    fs::create_directories(home() / ".local" / "share");
    EXPECT_EQ(folderOf(CSIDL_LOCAL_APPDATA), (home() / ".local" / "share").string());
    // Desktop has no line in user-dirs.dirs, so its default home/Desktop is used; once removed,
    // there is no folder to report.
    fs::remove(home() / "Desktop");
    EXPECT_EQ(folderOf(CSIDL_DESKTOPDIRECTORY), "E_FAIL");
    std::string deep;
    // Ten segments "folder0/" to "folder9/" take 8 characters each and twenty more take 9, so 80 +
    // 180 = 260 characters before the home prefix: past MAX_PATH.
    for (int i = 0; i < 30; ++i) deep += "folder" + std::to_string(i) + "/";
    fs::create_directories(home() / deep);
    // Rewriting the file leaves only the deep documents line.
    std::ofstream(base / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/" << deep << "\"\n";
    EXPECT_EQ(folderOf(CSIDL_PERSONAL), "E_FAIL") << "longer than MAX_PATH";
}

TEST_F(Shell, TheProgramOfAFileTypeIsTheDesktopsDefaultApplication) {
    // A MIME database, two desktop entries and the user's choice, all of the test's own.
    environment.set("XDG_DATA_DIRS", (base / "system").c_str());
    environment.set("XDG_CONFIG_DIRS", (base / "etc").c_str());
    // PATH holds only the test's bin folder, so only the two scripts made below can be found as
    // programs.
    environment.set("PATH", (base / "bin").c_str());
    fs::create_directories(base / "system" / "mime");
    // A glob line is weight:type:pattern; the trailing :cs makes *.SPEC case-sensitive, while the
    // other patterns match any case, as "de.PO" shows below.
    std::ofstream(base / "system" / "mime" / "globs2") << "# comment\n"
                                                          "50:text/x-po:*.po\n"
                                                          "50:application/x-compressed-tar:*.tar.gz\n"
                                                          "10:application/gzip:*.gz\n"
                                                          "50:text/x-special:*.SPEC:cs\n"
                                                          "50:text/plain:*.txt\n";
    fs::create_directories(base / "system" / "applications");
    // The program name is quoted because it holds a space; the executable found is "my editor" in
    // bin, not the quoted text.
    std::ofstream(base / "system" / "applications" / "editor.desktop") << "[Desktop Entry]\nExec=\"my editor\" %f\n";
    // The archiver names an absolute path that is never created, so its type has no usable
    // program.
    std::ofstream(base / "system" / "applications" / "archiver.desktop") << "[Desktop Entry]\nExec=/opt/arch/run %U\n";
    std::ofstream(base / "system" / "applications" / "viewer.desktop") << "[Desktop Entry]\nExec=viewer %f\n";
    // The cache offers viewer.desktop for text/x-po as the choice used when the user's list gives
    // none.
    std::ofstream(base / "system" / "applications" / "mimeinfo.cache")
        << "[MIME Cache]\ntext/x-po=viewer.desktop;\napplication/x-compressed-tar=archiver.desktop;\n";
    fs::create_directories(base / "config");
    // The user's default lists gone.desktop first; with no such entry the next one,
    // editor.desktop, is used instead of the cache's viewer.
    std::ofstream(base / "config" / "mimeapps.list")
        << "[Added Associations]\ntext/x-po=gone.desktop;\n"
           "[Default Applications]\ntext/x-po=gone.desktop;editor.desktop;\n";
    fs::create_directories(base / "bin");
    // Both programs are created in bin with mode 0755, so the lookup can find them on PATH.
    for (const char* program : {"my editor", "viewer"}) {
        std::ofstream(base / "bin" / program) << "#!/bin/sh\n";
        fs::permissions(base / "bin" / program, fs::perms(0755));
    }

    auto programFor = [](const char16_t* path) -> std::string {
        WCHAR out[MAX_PATH];
        DWORD size = MAX_PATH;
        HRESULT result = AssocQueryStringW(ASSOCF_INIT_DEFAULTTOSTAR, ASSOCSTR_EXECUTABLE, path, u"open", out, &size);
        if (result != S_OK) return result == E_FAIL ? "E_FAIL" : "?";
        // On success the size reports the characters written including the NUL, e.g. 14 for a
        // 13-character path.
        EXPECT_EQ(size, std::u16string(out).size() + 1);
        return plv::winapi::utf8Of(out);
    };
    EXPECT_EQ(programFor(u"/a/b/de.PO"), (base / "bin" / "my editor").string());
    EXPECT_EQ(programFor(u"x.tar.gz"), "E_FAIL") << "the archiver's program is not there";
    EXPECT_EQ(programFor(u"x.spec"), "E_FAIL") << "a case-sensitive pattern";
    EXPECT_EQ(programFor(u"notes.txt"), "E_FAIL") << "a type without an application";
    EXPECT_EQ(programFor(u"no-extension"), "E_FAIL");
    // With the user's list emptied, the cache's viewer.desktop becomes the answer.
    std::ofstream(base / "config" / "mimeapps.list") << "";
    EXPECT_EQ(programFor(u"de.po"), (base / "bin" / "viewer").string());

    WCHAR small[4];
    DWORD size = 4;
    // A null verb is taken as "open": the call fails only because four characters are too few,
    // giving E_POINTER and the size needed.
    EXPECT_EQ(AssocQueryStringW(0, ASSOCSTR_EXECUTABLE, u"de.po", nullptr, small, &size), E_POINTER);
    EXPECT_EQ(size, (base / "bin" / "viewer").string().size() + 1);
    // Only "open" is answered, so "print" fails whatever the buffer.
    EXPECT_EQ(AssocQueryStringW(0, ASSOCSTR_EXECUTABLE, u"de.po", u"print", small, &size), E_FAIL);
}

// Checks that ShellExecuteW runs xdg-open with the name as a single argument, with no shell
// interpreting it.
TEST_F(Shell, OpeningHandsTheNameToTheDesktopsOpenerAsOneArgument) {
    fs::create_directories(base / "bin");
    const fs::path log = base / "args.txt";
    {
        std::ofstream script(base / "bin" / "xdg-open");
        // The script logs the argument count and each argument, each followed by '|', into a .part
        // file and then renames it, so the test never reads a half-written log.
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << log.string() << ".part'\nmv '" << log.string()
               << ".part' '" << log.string() << "'\n";
    }
    fs::permissions(base / "bin" / "xdg-open", fs::perms(0755));
    // /usr/bin and /bin stay on PATH because the script itself needs sh, printf and mv.
    environment.set("PATH", ((base / "bin").string() + ":/usr/bin:/bin").c_str());

    auto opened = [&](const char16_t* verb, const char16_t* file, const char16_t* parameters) {
        // The old log is removed first so seen() waits for this call's output and not a previous
        // one.
        fs::remove(log);
        return reinterpret_cast<std::intptr_t>(ShellExecuteW(nullptr, verb, file, parameters, nullptr, SW_SHOWNORMAL));
    };
    auto seen = [&] {
        // Polls up to 250 times at 20 ms, about 5 seconds, for the script to finish in the
        // background.
        for (int i = 0; i < 250 && !fs::exists(log); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(log);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // Spaces, $( ) and ';' arrive unchanged as one argument, shown by the count 1.
    EXPECT_GT(opened(u"open", u"/a b/$(touch x); c", nullptr), 32);
    EXPECT_EQ(seen(), "1|/a b/$(touch x); c|");
    // A name starting with '-' is prefixed with "./" so the opener cannot read it as an option; a
    // null verb opens like "open".
    EXPECT_GT(opened(nullptr, u"-rf", nullptr), 32);
    EXPECT_EQ(seen(), "1|./-rf|");
    // Verbs other than "open", any parameters and an empty name are all refused with
    // SE_ERR_NOASSOC.
    EXPECT_EQ(opened(u"print", u"/a", nullptr), SE_ERR_NOASSOC);
    EXPECT_EQ(opened(u"open", u"/a", u"--extra"), SE_ERR_NOASSOC);
    EXPECT_EQ(opened(u"open", u"", nullptr), SE_ERR_NOASSOC);
    environment.set("PATH", (base / "nothing").c_str());
    // With no xdg-open on PATH, opening is refused the same way.
    EXPECT_EQ(opened(u"open", u"/a", nullptr), SE_ERR_NOASSOC);
}

}  // namespace
