/*
 * Exercises the OrvLang factory and document at the level of whole files. It checks which URIs and
 * format ids the factory accepts, and saving and reopening against a golden file in a temporary
 * folder. It also checks how load and save failures are reported and what they leave behind, and
 * that a clone and its document share no state. The golden documents and the describe, written and
 * readFrom helpers come from GoldenDocuments.h and the support header it includes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "formats/orvlang/FormatException.h"
#include "formats/orvlang/OrvLangFactory.h"
#include "formats/orvlang/tests/GoldenDocuments.h"
#include "framework/core/URIErrors.h"
#include "framework/services/tests/TempFolder.h"

using namespace parlavo::format;
using namespace parlavo::format::orvlang;
using namespace parlavo::format::orvlang::test;
using vexa::P;
using vexa::String;

namespace {

// Reads a golden file from the folder that PLV_TEST_DATA names.
std::string golden(const char* name) {
    return fileContent(std::string(PLV_TEST_DATA) + "/" + name);
}

// Returns the URI as text, which load errors append to their reason.
std::string textOf(vexa::IURI* uri) {
    String text;
    uri->toString(text);
    return text.toUTF8();
}

}  // namespace

// Scheme and extension match in any case. A bare path, another scheme, text after the extension, a
// name that is only the extension or another extension is refused, and so is a null URI.
TEST(OrvLangFactory, ServesFileLocationsWithItsExtension) {
    struct Case {
        const char* uri;
        bool handled;
    } cases[] = {
        {"file:///home/ana/de-DE.orvlang", true},    {"file:///home/ana/de-DE.ORVLANG", true},
        {"FILE:///home/ana/de-DE.OrvLang", true},    {"/home/ana/de-DE.orvlang", false},
        {"http://example.org/de-DE.orvlang", false}, {"file:///home/ana/de-DE.orvlang.bak", false},
        {"file:///home/ana/orvlang", false},         {"file:///home/ana/de-DE.kivra", false},
    };
    P<IFormatFactory> factory = newOrvLangFactory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(factory->canHandle(vexa::createURIFromString(String(c.uri)).get()), c.handled);
    }
    EXPECT_FALSE(factory->canHandle(nullptr));
}

// Ids match in any case, but only as a whole id. A new document has version 2, source en-US, no
// target and no source map.
TEST(OrvLangFactory, MakesDocumentsByFormatId) {
    P<IFormatFactory> factory = newOrvLangFactory();
    for (const char* id : {"format.orvlang", "FORMAT.ORVLANG", "Format.OrvLang"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(factory->isFormatId(String(id)));
        EXPECT_TRUE(factory->createFormatById(String(id)));
    }
    for (const char* id : {"format.orvlang2", "orvlang", "", "format.kivra"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(factory->isFormatId(String(id)));
        EXPECT_FALSE(factory->createFormatById(String(id)));
    }

    P<IFormat> document = factory->createFormat();
    EXPECT_EQ(document->getVersion(), 2);
    EXPECT_EQ(describe(document.get()), (Lines{"source en-US, target (none)"}));
    EXPECT_FALSE(document->getResources()->getSourceMap());
}

TEST(OrvLangDocument, SavesAndLoadsFiles) {
    vexa::test::CTempFolder folder("orvlang-save");
    P<vexa::IURI> location = folder.uriOf("de-DE.orvlang");
    // The existing file must be overwritten with exactly the golden bytes.
    folder.put("de-DE.orvlang", "old content");
    P<IFormat> original = translatedDocument();
    original->save(location.get());
    EXPECT_EQ(folder.contentOf("de-DE.orvlang"), golden("de-DE.orvlang"));

    P<IFormat> opened = newOrvLangFactory()->openFormat(location.get());
    EXPECT_EQ(describe(opened.get()), describe(readFrom(golden("de-DE.orvlang")).get()));
    // The temporary file of the save is gone.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.at(""))) ++files;
    EXPECT_EQ(files, 1);
}

TEST(OrvLangDocument, LoadingReportsWhatIsWrong) {
    vexa::test::CTempFolder folder("orvlang-load");
    P<IFormat> document = newOrvLangFormat();
    // A missing file surfaces as the file error, not as an unsupported format.
    EXPECT_THROW(document->load(folder.uriOf("missing.orvlang").get()), vexa::CFileNotFoundError);

    struct Case {
        const char* file;
        std::string bytes;
        const char* reason;  // before " - " and the location; null: none
    } cases[] = {
        {"short.orvlang", "0123456789", "File to small"},
        {"text.orvlang", "[section]\r\nkey=value\r\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        folder.put(c.file, c.bytes);
        P<vexa::IURI> location = folder.uriOf(c.file);
        std::string where = textOf(location.get());
        try {
            newOrvLangFactory()->openFormat(location.get());
            ADD_FAILURE() << "no error";
        } catch (const CFormatNotSupportedException& error) {
            // Example: for short.orvlang the reason is "File to small - " followed by the
            // location; for the text file the reason is the location alone.
            std::string reason = c.reason ? std::string(c.reason) + " - " + where : where;
            EXPECT_EQ(error.getReason().toUTF8(), reason);
            EXPECT_EQ(error.getMessage().toUTF8(), "The format is not supported (" + reason + ").");
        }
    }
}

TEST(OrvLangDocument, SavingWhereNothingCanBeWrittenLeavesEverythingAsItWas) {
    vexa::test::CTempFolder folder("orvlang-unwritable");
    folder.put("plain-file", "a file, not a folder");
    // The path runs through a plain file, so no stream can be opened there.
    P<vexa::IURI> location = folder.uriOf("plain-file/de-DE.orvlang");
    P<IFormat> document = translatedDocument();
    std::string before = written(document.get());
    try {
        document->save(location.get());
        ADD_FAILURE() << "no error";
    } catch (const CFormatException& error) {
        std::string message = error.getMessage().toUTF8();
        // rfind from position 0 returns 0 only when the message starts with the prefix.
        EXPECT_EQ(message.rfind("Failed to create OutStream for '" + location->toASCIIString().toUTF8() + "' (", 0), 0u)
            << message;
        EXPECT_EQ(error.getName().toUTF8(), "");
    }
    // The bytes the document would write are unchanged by the failed save.
    EXPECT_EQ(written(document.get()), before);
    EXPECT_EQ(folder.contentOf("plain-file"), "a file, not a folder");

    // A document that cannot be written leaves the file as it was.
    folder.put("kept.orvlang", "old content");
    // A new document has no target language, so writing it fails before the existing file is
    // replaced.
    EXPECT_THROW(newOrvLangFormat()->save(folder.uriOf("kept.orvlang").get()), CFormatException);
    EXPECT_EQ(folder.contentOf("kept.orvlang"), "old content");
}

// A document property, a map text, a resource flag, a map property and the target locale are each
// changed on one side and checked on the other.
TEST(OrvLangDocument, ClonesShareNothing) {
    P<IFormat> document = translatedDocument();
    document->getProperties()->setString(String("k"), String("v"));
    P<IFormat> copy = document->clone();
    Lines before = describe(document.get());
    EXPECT_EQ(describe(copy.get()), before);

    // Finds the menu.open string resource in the map of the given locale.
    auto textIn = [](IFormat* format, const char* locale) {
        P<CResourceMap> map = format->getResources()->getMap(CLocale::fromString(String(locale)).get());
        return vexa::interfaceCast<IStringResource>(map->get(String("menu.open")).get());
    };
    // Changes through the copy leave the document as it was...
    textIn(copy.get(), "de-DE")->setString(String("Aufmachen"));
    textIn(copy.get(), "en-US")->getProperties()->setBoolean(String(parlavo::resource::visibleProperty), false);
    copy->getResources()->getTargetMap()->getProperties()->setString(String(commentProperty), String("changed"));
    copy->getProperties()->setString(String("k"), String("w"));
    // Even the locale object is separate: changing the copy's country leaves the document's target
    // as de-DE.
    copy->getResources()->getTargetLocale()->setCountry(String("AT"));
    EXPECT_EQ(describe(document.get()), before);
    EXPECT_EQ(document->getProperties()->getString(String("k"), String()), String("v"));

    // ...and changes through the document leave the copy.
    Lines copied = describe(copy.get());
    textIn(document.get(), "de-DE")->setString(String("Öffne"));
    document->getResources()->getTargetMap()->getProperties()->setString(String(commentProperty), String("x"));
    EXPECT_EQ(describe(copy.get()), copied);
}
