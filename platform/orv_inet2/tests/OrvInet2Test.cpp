/*
 * Tests the services library by calling its C functions directly. The fixture points XDG_DATA_HOME
 * at a per-process temporary folder so problem reports land there, and calls oinet_Init before and
 * oinet_Shutdown after each test, which empties the report file list between tests.
 */
#include "platform/orv_inet2/OrvInet2.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class OrvInet2 : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(data);
        fs::create_directories(data);
        // The caller's value is restored in TearDown; when it was unset or empty, the variable is
        // removed instead.
        saved = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        oinet_Init(3);
    }
    void TearDown() override {
        oinet_Shutdown(0);
        if (saved.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
        fs::remove_all(data);
    }
    fs::path reports() const { return data / "parlavo" / "problemreports"; }

    fs::path data = fs::temp_directory_path() / ("plv-orvinet-" + std::to_string(::getpid()));
    std::string saved;
};

}  // namespace

TEST_F(OrvInet2, NoMenusEverythingSucceedsAndLinksAreEmpty) {
    for (int group : {0, 1, 2}) EXPECT_EQ(oinet_GetMenuItemsCount(group), 0);
    EXPECT_EQ(oinet_GetMenuItemsImage(0, 0), nullptr);
    EXPECT_EQ(oinet_ProcessMenuItem(nullptr, 17), 0);
    EXPECT_NE(oinet_LanguageSupportIsEnabled(), 0);
    const char* link = oinet_MakeLinkTargetURL(u"translation", u"0064", u"1.8.20", u"", u"de-DE", u"");
    ASSERT_NE(link, nullptr);
    EXPECT_STREQ(link, "");
    // Handed-out strings go back through the matching free function, narrow here and wide below.
    oinet_FreeString(link);
    const char16_t* display = oinet_GetProductDisplayVersion(u"1.8.20");
    EXPECT_EQ(std::u16string(display), u"1.8.20");
    oinet_FreeWideString(display);
    // The table's entries are the C functions themselves, not wrappers.
    EXPECT_EQ(plv::orvinet::libraryFunctions().shutdown, &oinet_Shutdown);
}

TEST_F(OrvInet2, ProblemReportsAreKeptAsFolders) {
    fs::path log = data / "parlavo.log";
    std::ofstream(log, std::ios::binary) << "log line\r\n";
    fs::path other = data / "sub";
    fs::create_directories(other);
    // Two files of one name in different folders, so the second copy has to be renamed.
    std::ofstream(other / "parlavo.log", std::ios::binary) << "second";

    oinet_SetProductID(u"0064");
    oinet_SetProductName(u"Orvantis Parlavo");
    oinet_ProblemReportAddFile(u"/nowhere/cleared.log");
    oinet_ProblemReportClearFiles();
    // The temporary u16string lives until the end of the call, so c_str stays valid while the
    // library copies it.
    oinet_ProblemReportAddFile(std::u16string(log.u16string()).c_str());
    oinet_ProblemReportAddFile(std::u16string((other / "parlavo.log").u16string()).c_str());
    ASSERT_EQ(oinet_ProblemReportSend(nullptr), 0);
    // Sending twice must make two folders even within one second, through the numbered suffix.
    ASSERT_EQ(oinet_ProblemReportSend(nullptr), 0);

    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(reports())) folders.push_back(entry.path());
    ASSERT_EQ(folders.size(), 2u);
    // Both folders hold the same report, so whichever the unordered directory listing gives first
    // will do.
    fs::path folder = folders[0];
    EXPECT_EQ(contentOf(folder / "parlavo.log"), "log line\r\n");
    EXPECT_EQ(contentOf(folder / "1-parlavo.log"), "second");
    std::string report = contentOf(folder / "report.txt");
    EXPECT_NE(report.find("Product: Orvantis Parlavo\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Product ID: 0064\r\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("cleared"), std::string::npos) << report;
}

TEST_F(OrvInet2, AReportThatCannotBeMadeIsAFailure) {
    // The missing file makes the copy fail, and the half-made report folder must be removed.
    oinet_ProblemReportAddFile(u"/nowhere/missing.log");
    EXPECT_NE(oinet_ProblemReportSend(nullptr), 0);
    EXPECT_TRUE(fs::is_empty(reports())) << "a report left in part";
    oinet_ProblemReportClearFiles();
    // The reports' folder is taken by a file.
    fs::remove_all(reports());
    // A plain file at the reports path makes create_directories fail, so the send answers nonzero.
    std::ofstream(reports()) << "x";
    EXPECT_NE(oinet_ProblemReportSend(nullptr), 0);
}
