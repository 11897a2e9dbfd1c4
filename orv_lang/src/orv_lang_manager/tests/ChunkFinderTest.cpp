/*
 * Tests CLanguageTag's split into parts and CChunkFinder's searches over an in-memory chunk file
 * built with the test support helpers. The search test builds four STMP sections. Each is a data
 * chunk that holds one marker byte, with optional RSID and lang chunks before it, and every hit is
 * named by that byte.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/services/tests/ChunkTestSupport.h"
#include "orv_lang/src/orv_lang_manager/ChunkFinder.h"
#include "orv_lang/src/orv_lang_manager/LanguageTag.h"

using namespace orv_lang;
using vexa::String;
using vexa::test::chunk;
using vexa::test::chunkFile;
using vexa::test::le32;

namespace {

std::vector<std::string> partsOf(const CLanguageTag& tag) {
    std::vector<std::string> parts;
    for (int32_t i = 0; i < tag.getPartCount(); ++i) parts.push_back(tag.getPart(i).toUTF8());
    return parts;
}

// A chunk string: count with terminator, UTF-16 units, terminator.
std::string text(const std::string& ascii) {
    // text("de") gives le32(3), then 'd' 0 'e' 0, then 0 0: ten bytes.
    std::string bytes = le32(uint32_t(ascii.size() + 1));
    for (char c : ascii) bytes += std::string{c, '\0'};
    return bytes + std::string(2, '\0');
}

}  // namespace

TEST(LanguageTag, SplitsIntoParts) {
    struct Case {
        const char* text;
        std::vector<std::string> parts;
    } cases[] = {
        {"de-DE", {"de", "DE"}},
        {"de", {"de"}},
        {"x-klingon-KL", {"x-klingon", "KL"}},
        {"X-klingon", {"X-klingon"}},
        {"sr-Latn-RS", {"sr", "Latn", "RS"}},
        {"xx-YY", {"xx", "YY"}},
        {"", {}},
    };
    // An x or X part joins the part after it, as the klingon cases show.
    for (const Case& c : cases) EXPECT_EQ(partsOf(CLanguageTag(String(c.text))), c.parts) << c.text;
    // A null text gives no parts, the same as the empty one.
    EXPECT_TRUE(partsOf(CLanguageTag(String(vexa::null))).empty());
}

TEST(ChunkFinder, FindsChunksByIdAndByWhatTheyHold) {
    auto section = [](const char* tag, const char* resource, const char* body) {
        std::string nested;
        if (resource) nested += chunk("RSID", text(resource));
        if (tag) nested += chunk("lang", text(tag) + text("") + text(""));
        return chunk("STMP", nested + chunk("data", body));
    };
    // Section 1 is de with resource Main, 2 is de-DE without an RSID, 3 is de-AT with main, and 4
    // is fr-FR with other; the vers chunk comes first.
    std::string area = chunk("vers", "2") + section("de", "Main", "1") + section("de-DE", nullptr, "2") +
                       section("de-AT", "main", "3") + section("fr-FR", "other", "4");
    vexa::P<vexa::test::CMemoryChunkStream> bytes;
    bytes.attach(new vexa::test::CMemoryChunkStream(chunkFile(area)));
    vexa::P<chf::CChunkFile> file;
    file.attach(chf::CChunkFile::create(bytes.get()));
    CChunkFinder finder(file.get());

    // Which sections (by the body of their data) a search finds, in order.
    auto found = [&](const char* tag, int32_t match, const char* resource) {
        CLanguageTag wanted{String(tag ? tag : "")};
        std::string bodies;
        // The same criteria go to findFirst and then to each findChunk, until one reports no
        // further match.
        bool more = finder.findFirst(chf::chunkId("STMP"), tag ? &wanted : nullptr, match,
                                     resource ? String(resource) : String(vexa::null));
        for (; more; more = finder.findChunk(chf::chunkId("STMP"), tag ? &wanted : nullptr, match,
                                             resource ? String(resource) : String(vexa::null))) {
            CChunkFinder inside = finder.openChild();
            EXPECT_TRUE(inside.findChunk(chf::chunkId("data")));
            vexa::P<chf::CChunkStream> body = inside.openStream();
            char c = 0;
            body->read(&c, 1);
            bodies += c;
        }
        return bodies;
    };
    struct Case {
        const char* tag;
        int32_t match;
        const char* resource;
        const char* bodies;
    } cases[] = {
        {nullptr, TagMatchLanguage, nullptr, "1234"},
        {"de-CH", TagMatchLanguage, nullptr, "123"},
        {"de-CH", TagMatchFileTag, nullptr, "1"},
        {"de-DE", TagMatchExact, nullptr, "2"},
        {"de-DE", 0, nullptr, "2"},
        {"de", 0, nullptr, "123"},
        {"DE-at", TagMatchExact, nullptr, "3"},
        {"it", TagMatchLanguage, nullptr, ""},
        {nullptr, TagMatchLanguage, "MAIN", "13"},
        {"de-AT", TagMatchExact, "main", "3"},
        {"de-DE", TagMatchExact, "main", ""},
    };
    // TagMatchFileTag with de-CH finds only the section tagged with the bare language. A match of
    // 0 finds de-DE only in section 2, but de in all three German ones. Tags and resource ids
    // match ignoring case, and a section without an RSID never matches a resource. Tag and
    // resource must both fit.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag ? c.tag : "-") + " " + std::to_string(c.match) + " " +
                     (c.resource ? c.resource : "-"));
        EXPECT_EQ(found(c.tag, c.match, c.resource), c.bodies);
    }
    // vers is found as the first chunk, and there is no second one.
    EXPECT_TRUE(finder.findFirst(chf::chunkId("vers")));
    EXPECT_FALSE(finder.findChunk(chf::chunkId("vers")));
    // After that failed search, openStream gives nothing and a child opened then finds no data
    // chunk.
    EXPECT_FALSE(finder.openStream());
    EXPECT_FALSE(finder.openChild().findChunk(chf::chunkId("data")));
}
