/*
 * Table-driven tests of the command-line reader. Each case gives its arguments and the expected
 * file to open, log level, product id and language tags, and whether a file exists is answered
 * from a fixed set rather than the disk. A second test checks that refused product ids and install
 * folders are counted and leave the product empty, while an existing absolute folder and a name
 * are accepted.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/CommandLine.h"
#include "app/tests/AppTestSupport.h"
#include "wxutil/src/wxutil/WxString.h"

namespace {

using plv::CCommandLine;

struct Case {
    const char* name;
    std::vector<const char*> arguments;
    const char* fileToOpen;
    int logLevel;  // -1: none
    const char* productId;
    const char* targetLanguage;  // "" none
    const char* sourceLanguage;
};

// Only these paths exist.
const std::set<wxString> existing = {"/data/de.lng", "/data/fr.lng", "-name"};

class CommandLineTest : public testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, readsArguments) {
    const Case& c = GetParam();
    std::vector<wxString> arguments(c.arguments.begin(), c.arguments.end());
    // The reader asks the lambda whether a path exists, and the answer comes only from the set
    // above.
    const CCommandLine::Result result =
        CCommandLine::read(arguments, [](const wxString& path) { return existing.count(path) > 0; });
    EXPECT_EQ(result.fileToOpen, wxString(c.fileToOpen));
    // value_or(-1) turns a missing log level into the table's -1.
    EXPECT_EQ(result.logLevel.value_or(-1), c.logLevel);
    EXPECT_EQ(result.product.productId, wxString(c.productId));
    // A missing language becomes an empty tag, matching the table's "".
    auto tag = [](const std::optional<orv_lang::CLanguageID>& language) {
        return language ? vexa::toWxString(language->toString()) : wxString();
    };
    EXPECT_EQ(tag(result.product.targetLanguage), wxString(c.targetLanguage));
    EXPECT_EQ(tag(result.product.sourceLanguage), wxString(c.sourceLanguage));
}

// By this table, debug reads as 0, info as 1 and warning as 2, and option names ignore case. A
// missing -open path lets a later bare path through, reading stops at the first file, and a
// trailing option with no value sets nothing. Each test is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    testing::Values(
        Case{"nothing", {}, "", -1, "", "", ""},
        Case{"openInAnyCase", {"-OPEN", "/data/de.lng"}, "/data/de.lng", -1, "", "", ""},
        Case{"barePath", {"/data/fr.lng"}, "/data/fr.lng", -1, "", "", ""},
        Case{"missingOpenThenBarePath", {"-open", "/nope.lng", "/data/fr.lng"}, "/data/fr.lng", -1, "", "", ""},
        Case{"readingStopsAtTheFirstFile", {"/data/de.lng", "-log:debug", "/data/fr.lng"}, "/data/de.lng", -1, "",
             "", ""},
        Case{"logLevelInAnyCase", {"-Log:INFO"}, "", 1, "", "", ""},
        Case{"logLevelUpToTheNextColon", {"-log:warning:extra"}, "", 2, "", "", ""},
        Case{"unknownLogLevel", {"-log:loud"}, "", -1, "", "", ""},
        Case{"emptyLogLevel", {"-log:"}, "", -1, "", "", ""},
        Case{"lastLogLevelWins", {"-log:error", "-log:debug"}, "", 0, "", "", ""},
        Case{"productWithLanguages",
             {"-prod", "orv-photo.7", "-lang", "de-DE", "-syslang", "en-US"},
             "",
             -1,
             "orv-photo.7",
             "de-DE",
             "en-US"},
        Case{"invalidTagIgnored", {"-prod", "p1", "-lang", "klingon"}, "", -1, "p1", "", ""},
        Case{"productThenFile", {"-prod", "p1", "/data/de.lng"}, "/data/de.lng", -1, "p1", "", ""},
        Case{"versionSkipsItsValue", {"-version", "/data/de.lng", "/data/fr.lng"}, "/data/fr.lng", -1, "", "", ""},
        // An option's value is never taken as a path, even when a file of that name exists.
        Case{"nameTakesItsValue", {"-name", "-name", "/data/fr.lng"}, "/data/fr.lng", -1, "", "", ""},
        Case{"trailingOpen", {"-open"}, "", -1, "", "", ""},
        Case{"trailingProd", {"-prod"}, "", -1, "", "", ""},
        Case{"productIdWithSeparatorRefused", {"-prod", "../../etc"}, "", -1, "", "", ""},
        Case{"productIdWithSlashRefused", {"-prod", "a/b"}, "", -1, "", "", ""},
        Case{"productIdDotsRefused", {"-prod", "a..b"}, "", -1, "", "", ""}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Four refusals: a product id climbing out with "..", a relative folder, a missing folder, and the
// home reached through "..", even though that path exists.
TEST(CommandLineSafety, refusedValuesAreReported) {
    const std::filesystem::path home = plv::test::useTemporaryHome();
    std::vector<wxString> arguments = {"-prod",   "../x",         "-folder", "relative/dir",
                                       "-folder", "/no/such/dir", "-folder", wxString(home.string()) + "/../" +
                                                                                 home.filename().string()};
    const CCommandLine::Result result = CCommandLine::read(arguments, [](const wxString&) { return false; });
    // Every refused value is reported, even though three of them belong to the same option.
    EXPECT_EQ(result.refused.size(), 4u);
    EXPECT_TRUE(result.product.installDir.empty());
    EXPECT_FALSE(result.product.hasProductId());

    // The same home, given plainly, is accepted, and a name containing a space is kept as it is.
    arguments = {"-folder", wxString(home.string()), "-name", "Photo Studio"};
    const CCommandLine::Result good = CCommandLine::read(arguments, [](const wxString&) { return false; });
    EXPECT_TRUE(good.refused.empty());
    EXPECT_EQ(good.product.installDir, wxString(home.string()));
    EXPECT_EQ(good.product.name, "Photo Studio");
}

}  // namespace
