/*
 * Drives the XML format end to end through files in a temporary folder. Each test opens a project
 * through the project factory, then renders its entries as "id=text" lines and compares them, or
 * edits, saves and reopens. SetUp registers the format and places the golden sample, so every test
 * starts from the same folder contents. The cases cover which nodes become entries, in-place
 * writing, clones, language detection, damaged input, encodings, refused saves, the ID filter and
 * a failed save.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/ExceptionBase.h"
#include "formats/core/LanguageFileHelpers.h"
#include "formats/core/ProjectExceptions.h"
#include "formats/core/ProjectFactory.h"
#include "formats/core/tests/TestProject.h"
#include "formats/xml/XmlFileFormat.h"
#include "formats/xml/XmlProject.h"
#include "framework/core/Exception.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/tests/TempFolder.h"

namespace plv::formats::xml {
namespace {

using vexa::P;
using vexa::String;

std::string golden(const char* name) {
    // Binary mode keeps the sample's bytes as they are, and a missing file reads as an empty
    // string.
    std::ifstream in(std::string(PLV_TEST_DATA) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string utf8(const std::u16string& text) { return String::fromU16(text).toUTF8(); }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class XmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerXmlFileFormat();
        // The de-DE folder lets files placed under it take their language from the folder, since
        // names like case.xml carry none.
        std::filesystem::create_directories(folder.at("de-DE"));
        folder.put("strings_de-DE.xml", golden("strings_de-DE.xml"));
    }

    P<core::IProject> open(const std::string& name) {
        // Going through the project factory rather than newXmlProject exercises the registration
        // made in SetUp.
        return vexa::get<core::CProjectFactory>()->openProject(folder.uriOf(name));
    }
    P<core::IProject> openText(const std::string& text, const std::string& name = "de-DE/case.xml") {
        folder.put(name, text);
        return open(name);
    }
    static std::string entries(core::IProject* project) {
        std::string out;
        for (int32_t i = 0; i < project->getTranslationCount(); ++i) {
            P<core::ITranslation> entry = project->getTranslationAt(i);
            // Each entry gives one line, in index order, so duplicate ids and the order of entries
            // are part of every comparison.
            out += utf8(entry->getId()) + "=" + utf8(entry->getTranslation()) + "\n";
        }
        return out;
    }

    // Declared before folder, so it is constructed first and destroyed after the folder.
    vexa::CPrivateObjFactoryScope scope;
    vexa::test::CTempFolder folder{"xml"};
};

TEST_F(XmlTest, EntriesAreTextElementsAndAttributesOfElementsWithoutText) {
    P<core::IProject> project = open("strings_de-DE.xml");
    EXPECT_TRUE(project->getTargetLanguage().equals(orv_lang::CLanguageID(String("de-DE"), orv_lang::ByLanguageTag)));
    // From the sample: menu.item appears twice under one id, and text keeps its spaces. note comes
    // from a comment and raw from a CDATA section. html.p holds only its first text node "Ein ",
    // with b and i as separate entries, and mixed has no entry of its own because its first child
    // is an element.
    EXPECT_EQ(entries(project.get()),
              "strings.version=2\n"
              "strings.lang=de-DE\n"
              "strings.menu.item=Datei öffnen\n"
              "strings.menu.item=Schließen\n"
              "strings.button.caption=OK\n"
              "strings.button.tip=Bestätigen\n"
              "strings.text=  Leerzeichen bleiben  \n"
              "strings.note=Kommentar als Text\n"
              "strings.html.p=Ein \n"
              "strings.html.p.b=fetter\n"
              "strings.html.p.i=kursiver\n"
              "strings.mixed.b=a\n"
              "strings.mixed.i=b\n"
              "strings.raw=<kein> Markup & so\n");
}

TEST_F(XmlTest, SpecifiedShapesTable) {
    // Traced: a has no children, so its attributes x and y become a.x and a.y. In the second case
    // item has text, so its attribute is not an entry. In the fourth, " tail" follows an element
    // and is no first child.
    struct Case {
        const char* xml;
        const char* entries;
    } cases[] = {
        {"<a x=\"1\" y=\"2\"/>", "a.x=1\na.y=2\n"},
        {"<root><item a=\"v\">Hello</item></root>", "root.item=Hello\n"},
        {"<root><b>t1</b><b>t2</b></root>", "root.b=t1\nroot.b=t2\n"},
        {"<p><i>x</i> tail</p>", "p.i=x\n"},
        {"<r><c><!--only a comment--></c></r>", "r.c=only a comment\n"},
        {"<r>\n  <a> word </a>\n  <b/>\n</r>", "r.a= word \n"},
    };
    for (const Case& c : cases) {
        P<core::IProject> project = openText(c.xml);
        EXPECT_EQ(entries(project.get()), c.entries) << c.xml;
    }
}

TEST_F(XmlTest, EditsAreWrittenInPlaceAndEverythingElseSurvives) {
    P<core::IProject> project = open("strings_de-DE.xml");
    // Index 2 is the first strings.menu.item and index 5 is strings.button.tip, in the order the
    // first test fixes.
    project->getTranslationAt(2)->setTranslation(u"Öffnen…");
    project->getTranslationAt(5)->setTranslation(u"Bestätigen & \"weiter\"");
    // The default text belongs to the translation base, not to the document, so it must not reach
    // the saved file.
    project->getTranslationAt(0)->setDefaultText(u"never written");
    EXPECT_FALSE(project->isModified());  // the caller marks what it changed
    project->saveToFile(folder.uriOf("strings_de-DE.xml"));
    std::string saved = folder.contentOf("strings_de-DE.xml");
    // The prolog with its comment and DOCTYPE, the trailing comment, markup inside entries and the
    // escaping of the edited attribute must all come out of the saved file.
    for (const char* part : {
             "<!-- Language file of the sample application -->\n<!DOCTYPE strings [\n  <!ENTITY product \"Sample\">\n]>\n"
             "<strings",
             "</strings>\n<!-- end of file -->\n",
             "Öffnen…",
             "tip='Bestätigen &amp; &quot;weiter&quot;'",
             "<mixed><b>a</b> <i>b</i></mixed>",
             "<p>Ein <b>fetter</b> <i>kursiver</i> Satz</p>",
             "<text>  Leerzeichen bleiben  </text>",
             "<!--Kommentar als Text-->",
             "<![CDATA[<kein> Markup & so]]>",
         })
        EXPECT_TRUE(contains(saved, part)) << part << "\n" << saved;
    EXPECT_FALSE(contains(saved, "never written"));

    P<core::IProject> reopened = open("strings_de-DE.xml");
    EXPECT_EQ(entries(reopened.get()), entries(project.get()));
    // Saving an unedited reopened copy must give identical bytes, so a further load and save
    // changes nothing.
    reopened->saveToFile(folder.uriOf("again_de-DE.xml"));
    EXPECT_EQ(folder.contentOf("again_de-DE.xml"), saved);
}

TEST_F(XmlTest, TranslationIntoAnElementThatLostItsChildren) {
    P<core::IProject> project = openText("<r><a>x</a></r>");
    auto* xml = dynamic_cast<CXmlProject*>(project.get());
    ASSERT_TRUE(xml);
    P<core::ITranslation> entry = project->getTranslationAt(0);
    P<vexa::CXmlNode> a = xml->getDocument()->getRootNode()->getFirstChild();
    // The entry refers to this very node in the tree, so editing the node directly changes what
    // the entry reads.
    a->getFirstChild()->setText(String("y"));
    EXPECT_EQ(utf8(entry->getTranslation()), "y");
    // An element whose first child is an element takes no text.
    a->appendChild(vexa::createXmlNode(nullptr, vexa::xmlNodeElement, String("e")).get());
    // The new element is appended after the text node, which stays the first child, so the entry
    // still reads y.
    EXPECT_EQ(utf8(entry->getTranslation()), "y");
}

TEST_F(XmlTest, ClonesAssignAndClear) {
    P<core::IProject> project = open("strings_de-DE.xml");
    // Index 4 is strings.button.caption with the text OK. The clone works on a copied attribute,
    // so editing it leaves the document as it was.
    P<core::ITranslation> copy = project->getTranslationAt(4)->clone();
    copy->setTranslation(u"Ja");
    EXPECT_EQ(utf8(project->getTranslationAt(4)->getTranslation()), "OK");
    // Assigning the copy back writes its text into the document's attribute.
    project->getTranslationAt(4)->assign(copy);
    EXPECT_EQ(utf8(project->getTranslationAt(4)->getTranslation()), "Ja");

    EXPECT_EQ(project->clone()->getTranslationCount(), 0);
    project->clear();
    EXPECT_EQ(project->getTranslationCount(), 0);
    // After clear the document is still held and saved, with the edit made above.
    project->saveToFile(folder.uriOf("cleared.xml"));
    EXPECT_TRUE(contains(folder.contentOf("cleared.xml"), "caption=\"Ja\""));
}

TEST_F(XmlTest, LanguageComesFromTheNameOrFolder) {
    folder.put("data.xml", "<a>x</a>");
    // data.xml sits at the top of the folder and its name carries no language, so opening fails
    // before any reading.
    EXPECT_THROW(open("data.xml"), core::CExceptionLanguageIDNotRecognized);
    P<core::IProject> project = openText("<a>x</a>", "de-DE/data.xml");
    EXPECT_EQ(utf8(core::languageIDToString(project->getTargetLanguage())), "de-DE");
}

TEST_F(XmlTest, DamagedFilesEndWithTheLoadErrorAndChangeNothing) {
    P<core::IProject> project = open("strings_de-DE.xml");
    std::string before = entries(project.get());
    std::string sample = golden("strings_de-DE.xml");
    std::string deep;
    // Three hundred unclosed nested elements make a document that is both deep and truncated.
    for (int i = 0; i < 300; ++i) deep += "<a>";
    struct Case {
        const char* file;
        std::string content;
    } cases[] = {
        {"de-DE/empty.xml", ""},
        {"de-DE/text.xml", "not xml"},
        {"de-DE/truncated.xml", sample.substr(0, sample.size() / 2)},
        {"de-DE/mismatch.xml", "<a><b></a></b>"},
        {"de-DE/binary.xml", std::string("\x00\xff<a/>", 6)},
        {"de-DE/deep.xml", deep},
    };
    for (const Case& c : cases) {
        folder.put(c.file, c.content);
        // Each damaged file must raise the load error and be left byte for byte as it was.
        EXPECT_THROW(project->loadFromFile(folder.uriOf(c.file)), core::CProjectExceptionErrorLoadingFromStream)
            << c.file;
        EXPECT_EQ(folder.contentOf(c.file), c.content) << c.file;
    }
    // A missing file fails while opening, before parsing, so only the framework's base error is
    // expected.
    EXPECT_THROW(project->loadFromFile(folder.uriOf("de-DE/missing.xml")), vexa::CException);
    EXPECT_EQ(entries(project.get()), before);
    try {
        // mismatch.xml is still on disk from the loop. Its message must hold the base text and
        // more, the cause added by the load error.
        project->loadFromFile(folder.uriOf("de-DE/mismatch.xml"));
    } catch (const vexa::CException& error) {
        EXPECT_TRUE(contains(error.getMessage().toUTF8(), "Error loading from stream.")) << error.getMessage().toUTF8();
        EXPECT_GT(error.getMessage().toUTF8().size(), std::string("Error loading from stream.").size());
    }
}

TEST_F(XmlTest, EncodingsLineEndsAndFileNames) {
    const std::string body = "<r><a>Größe</a><b c=\"Übersetzung\"/></r>";
    auto utf16 = [](const std::string& text) {
        // A little-endian byte order mark, then each UTF-16 code unit written low byte first.
        std::string bytes("\xff\xfe");
        for (char16_t c : String::fromUTF8(text).toU16()) {
            bytes += char(c & 0xFF);
            bytes += char(c >> 8);
        }
        return bytes;
    };
    auto latin1 = [](const std::string& text) {
        std::string bytes;
        // Each code unit becomes one byte, which is enough because every character of the body
        // lies below 256.
        for (char16_t c : String::fromUTF8(text).toU16()) bytes += char(c);
        return bytes;
    };
    struct Case {
        const char* file;
        std::string content;
    } cases[] = {
        {"de-DE/plain.xml", body},
        {"de-DE/bom.xml", "\xEF\xBB\xBF" + body},
        {"de-DE/crlf.xml", "<?xml version=\"1.0\"?>\r\n<r>\r\n<a>Größe</a>\r\n<b c=\"Übersetzung\"/>\r\n</r>\r\n"},
        {"de-DE/cr.xml", "<?xml version=\"1.0\"?>\r<r>\r<a>Größe</a>\r<b c=\"Übersetzung\"/>\r</r>\r"},
        {"de-DE/utf16.xml", utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + body)},
        {"de-DE/latin1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + latin1(body)},
        {"Übersetzung_de-DE.xml", body},
    };
    for (const Case& c : cases) {
        P<core::IProject> project = openText(c.content, c.file);
        EXPECT_EQ(entries(project.get()), "r.a=Größe\nr.b.c=Übersetzung\n") << c.file;
        // Maß must also survive writing in each encoding: the file is saved over itself and read
        // again.
        project->getTranslationAt(0)->setTranslation(u"Maß");
        project->saveToFile(folder.uriOf(c.file));
        P<core::IProject> again = open(c.file);
        EXPECT_EQ(entries(again.get()), "r.a=Maß\nr.b.c=Übersetzung\n") << c.file;
    }
}

TEST_F(XmlTest, SaveAsFromAnotherFormatIsRefusedClearly) {
    auto other = vexa::makeObject<core::test::CTestProject>();
    other->add("menu.open", "Öffnen", "Open");
    P<core::IProject> xml = newXmlProject();
    // assign does nothing for this format, so the project stays without a document.
    xml->assign(other);
    EXPECT_EQ(xml->getTranslationCount(), 0);
    try {
        xml->saveToFile(folder.uriOf("exported_de-DE.xml"));
        ADD_FAILURE() << "saved without a document";
    } catch (const core::CProjectException& error) {
        EXPECT_TRUE(contains(error.getMessage().toUTF8(), "cannot be saved as an XML file"));
    }
    // The refusal comes before the saving helper is called, so no file is created.
    EXPECT_FALSE(std::filesystem::exists(folder.at("exported_de-DE.xml")));
}

TEST_F(XmlTest, FiltersHoldAnIdFolder) {
    P<core::IProject> project = open("strings_de-DE.xml");
    std::vector<P<core::ITranslationFilter>> filters = project->getFilters();
    ASSERT_EQ(filters.size(), 3u);
    P<core::ITranslationFilter> ids = filters[2];
    EXPECT_EQ(ids->getLabel(), "ID");
    ASSERT_EQ(ids->getChildCount(), 1);
    // Every id starts with strings and the separator is ".", so the folder has that single child
    // with the rest below it.
    EXPECT_EQ(ids->getChild(0)->getLabel(), "strings");
    EXPECT_GT(ids->getChild(0)->getChildCount(), 5);
}

TEST_F(XmlTest, FailedSaveLeavesTheFile) {
    // A root process can write into the locked folder, so the save would not fail.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    P<core::IProject> project = open("strings_de-DE.xml");
    std::filesystem::create_directory(folder.at("locked_de-DE"));
    folder.put("locked_de-DE/file.xml", "original");
    // Read and execute only: the file can be read, but nothing in the folder can be created or
    // replaced.
    std::filesystem::permissions(folder.at("locked_de-DE"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_THROW(project->saveToFile(folder.uriOf("locked_de-DE/file.xml")), vexa::CException);
    EXPECT_EQ(folder.contentOf("locked_de-DE/file.xml"), "original");
    // Owner rights are restored so the folder's files can be removed again. The EXPECT checks
    // above do not stop the test, so this line is reached even when they fail.
    std::filesystem::permissions(folder.at("locked_de-DE"), std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace plv::formats::xml
