/*
 * Checks CXmlDocument loading and saving end to end through memory streams and temporary files:
 * tree shape and positions, the declaration, parse and save errors, output layout and escaping,
 * encodings in both directions, limits on nesting and attributes, prolog and epilog, mixed
 * content, and the TinyXML white-space setting shared between threads. The helpers load bytes into
 * a fresh document, save one back to bytes, catch error messages as strings and flatten a tree
 * into one line per node so whole trees compare as text. Expected output files are read from the
 * test data folder and compared byte for byte.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/TinyXmlInput.h"
#include "framework/services/XmlDocument.h"
#include "framework/services/tests/ByteStreamSupport.h"
#include "framework/services/tests/TempFolder.h"

using namespace vexa;
using vexa::test::bytesOf;
using vexa::test::streamOver;

namespace {

std::string fileContent(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string golden(const char* name) {
    // The golden file's bytes, line ends included, are the expected output, so any change to the
    // writer's layout must change the file too.
    return fileContent(std::filesystem::path(PLV_TEST_DATA) / "xml" / name);
}

P<CXmlDocument> newDocument(const char* encoding = "utf-8") {
    return makeObject<CXmlDocument>(String(encoding), String("1.0"));
}

P<CXmlDocument> loaded(const std::string& bytes, IURI* uri = nullptr) {
    // The document starts with the encoding keep, so a test can tell whether loading took the
    // encoding from a declaration. The optional URI names the stream, and parse errors quote that
    // name.
    P<CXmlDocument> document = newDocument("keep");
    P<CMemoryIOStream> stream =
        makeObject<CMemoryIOStream>(createMemoryBlock(int32_t(bytes.size()), bytes.data()).get(), uri);
    document->load(stream.get());
    return document;
}

std::string saved(CXmlDocument* document) {
    P<CMemoryIOStream> out = createMemoryIOStream();
    document->save(out.get());
    return bytesOf(out.get());
}

// Returns the CParseError message, or "no error" when loading succeeds; any other exception passes
// through to the test.
std::string parseErrorOf(const std::string& bytes, IURI* uri = nullptr) {
    try {
        loaded(bytes, uri);
    } catch (const CParseError& error) {
        return error.getMessage().toUTF8();
    }
    return "no error";
}

// Catches any CError, since save failures are of several kinds.
std::string saveErrorOf(CXmlDocument* document) {
    try {
        saved(document);
    } catch (const CError& error) {
        return error.getMessage().toUTF8();
    }
    return "no error";
}

// Kind, value and properties of the whole tree, one line per node.
void describe(CXmlNode* node, std::string& out, int depth = 0) {
    // Each line holds the indentation for the depth, the numeric node type, a colon and the value,
    // then name=value for every property in order.
    out += std::string(size_t(depth), ' ') + std::to_string(node->getType()) + ":" + node->getValue().toUTF8();
    P<IEnum> properties = node->getProperties();
    while (properties->hasMoreElements()) {
        P<CXmlProperty> property = nextXmlProperty(properties.get());
        out += " " + property->getName().toUTF8() + "=" + property->getValue().toUTF8();
    }
    out += "\n";
    // A null name selects children of every name and type.
    P<IEnum> children = node->getChildren(String(null));
    while (children->hasMoreElements()) describe(nextXmlNode(children.get()).get(), out, depth + 1);
}

std::string describe(CXmlNode* node) {
    std::string out;
    describe(node, out);
    return out;
}

P<CXmlNode> addElement(CXmlNode* parent, const char16_t* name) {
    return parent->addChild(xmlNodeElement, String(name));
}

// Finds node among its parent's children and returns the one after it, or null when it is the last
// or not a child at all.
P<CXmlNode> nextSibling(CXmlNode* parent, CXmlNode* node) {
    P<IEnum> children = parent->getChildren(String(null));
    while (children->hasMoreElements())
        if (nextXmlNode(children.get()).get() == node)
            return children->hasMoreElements() ? nextXmlNode(children.get()) : nullptr;
    return nullptr;
}

// Counts elements of the given name in the whole subtree, the node itself included.
size_t countElements(CXmlNode* node, const std::string& name) {
    size_t count = node->getType() == xmlNodeElement && node->getValue().toUTF8() == name ? 1 : 0;
    P<IEnum> children = node->getChildren(String(null));
    while (children->hasMoreElements()) count += countElements(nextXmlNode(children.get()).get(), name);
    return count;
}

// Counts opening tags by plain text search. A match counts only when a blank, '>', '/', tab or
// line feed follows, so searching for <item skips <items.
size_t countTags(const std::string& text, const std::string& name) {
    size_t count = 0;
    std::string open = "<" + name;
    for (size_t at = 0; (at = text.find(open, at)) != std::string::npos; at += open.size()) {
        char after = at + open.size() < text.size() ? text[at + open.size()] : '\0';
        if (after == ' ' || after == '>' || after == '/' || after == '\n' || after == '\t') ++count;
    }
    return count;
}

// Builds depth nested e elements, every opening tag carrying the given attribute text.
std::string nested(int depth, const std::string& attributes = "") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<e" + attributes + ">";
    for (int i = 0; i < depth; ++i) text += "</e>";
    return text;
}

}  // namespace

// Lines and columns count from 1, and b's column 3 includes the two-space indent. The comment
// stays in the tree as a node, and getChild finds it by its text c just as it finds elements by
// name.
TEST(XmlDocument, LoadsTheTreeWithPositions) {
    P<CXmlDocument> document = loaded("<a x=\"1\">\n  <b>t</b>\n  <!--c-->\n</a>");
    P<CXmlNode> a = document->getRootNode();
    EXPECT_EQ(describe(a.get()), "1:a x=1\n 1:b\n  4:t\n 2:c\n");
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->getLine(), 1);
    EXPECT_EQ(a->getColumn(), 1);
    P<CXmlNode> b = a->getChild(String("b"));
    EXPECT_EQ(b->getParent(), a.get());
    EXPECT_EQ(b->getLine(), 2);
    EXPECT_EQ(b->getColumn(), 3);
    EXPECT_EQ(b->getChildText().toUTF8(), "t");
    EXPECT_EQ(a->getChild(String("c"))->getLine(), 3);
}

// A declaration sets the encoding and version; without one both keep the values the document
// already had.
TEST(XmlDocument, DeclarationGivesEncodingAndVersion) {
    P<CXmlDocument> declared = loaded("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>");
    EXPECT_EQ(declared->getEncoding().toUTF8(), "UTF-8");
    EXPECT_EQ(declared->getVersion().toUTF8(), "1.0");
    P<CXmlDocument> bare = loaded("<!-- first --><r/>");
    EXPECT_EQ(bare->getEncoding().toUTF8(), "keep");
    EXPECT_EQ(bare->getVersion().toUTF8(), "1.0");
}

// The message begins with the last segment of the stream's URI and the line of the error, then a
// blank line and the parser's own text. Without a URI the file part is left out, and an empty
// input has no line, shown as '?'.
TEST(XmlDocument, ParseErrorsNameFileAndLine) {
    const std::string broken = "<a>\n<b>\n</b>\n<c></a>";
    P<IURI> uri = createURIFromString(String("file:///home/u/proj.xml"));
    std::string withFile = parseErrorOf(broken, uri.get());
    EXPECT_EQ(withFile.rfind("XML Parse Error in file 'proj.xml', line 4.\n\n", 0), 0u) << withFile;
    EXPECT_GT(withFile.size(), std::string("XML Parse Error in file 'proj.xml', line 4.\n\n").size());
    EXPECT_EQ(parseErrorOf(broken).rfind("XML Parse Error, line 4.\n\n", 0), 0u);
    EXPECT_EQ(parseErrorOf("").rfind("XML Parse Error, line ?.\n\n", 0), 0u);
    // A text without any element is refused, not taken as an empty tree.
    EXPECT_EQ(parseErrorOf("<?xml version=\"1.0\"?><!-- nothing -->"),
              "XML Parse Error, line ?.\n\nThe document has no element.");

    // A failed load leaves the earlier root, version and encoding in place.
    P<CXmlDocument> document = loaded("<?xml version=\"1.1\" encoding=\"ISO-8859-1\"?><kept/>");
    P<CMemoryIOStream> bad = streamOver("<?xml version=\"1.0\"?><a><b></a>");
    EXPECT_THROW(document->load(bad.get()), CParseError);
    EXPECT_EQ(document->getRootNode()->getValue().toUTF8(), "kept");
    EXPECT_EQ(document->getVersion().toUTF8(), "1.1");
    EXPECT_EQ(document->getEncoding().toUTF8(), "ISO-8859-1");
}

// A decoding failure surfaces as CError and leaves the loaded tree untouched; a missing file
// surfaces as CFileNotFoundError.
TEST(XmlDocument, OtherLoadErrorsAreNotSwallowed) {
    P<CXmlDocument> document = loaded("<kept/>");
    P<CMemoryIOStream> garbled = streamOver("\x84\x31\x95\x33<r>\x81\x30</r>");
    EXPECT_THROW(document->load(garbled.get()), CError);
    EXPECT_EQ(document->getRootNode()->getValue().toUTF8(), "kept");
    test::CTempFolder folder("xmldoc-missing");
    EXPECT_THROW(document->load(folder.uriOf("missing.xml").get()), CFileNotFoundError);
}

// The saved bytes must equal layout.xml. Loading that file back gives the same tree, and saving it
// again gives the same bytes, so the layout is stable across a round trip.
TEST(XmlDocument, PrintsTheLayout) {
    P<CXmlDocument> document = newDocument("utf-8");
    P<CXmlNode> a = createXmlNode(nullptr, xmlNodeElement, String("a"));
    addElement(a.get(), u"b")->setChildText(String("x\ty"));
    addElement(a.get(), u"c");
    document->setRootNode(a.get());
    EXPECT_EQ(saved(document.get()), golden("layout.xml"));

    P<CXmlDocument> again = loaded(golden("layout.xml"));
    EXPECT_EQ(describe(again->getRootNode().get()), describe(a.get()));
    EXPECT_EQ(saved(again.get()), golden("layout.xml"));
}

// Values that clash with the markup around them, such as quotes and '&' in attributes, a tab in
// text, or ]]> inside CDATA, must still be written so the file parses back. The exact form of each
// is fixed by escaping.xml.
TEST(XmlDocument, PrintsTheEscaping) {
    P<CXmlDocument> document = newDocument("UTF-8");
    P<CXmlNode> root = createXmlNode(nullptr, xmlNodeElement, String("doc"));
    root->setProperty(String("quote"), String("say \"hi\""));
    root->setProperty(String("amp"), String("a&b <c>"));
    root->setProperty(String("apos"), String("it's"));
    P<CXmlNode> mixed = addElement(root.get(), u"mixed");
    mixed->addChild(xmlNodeText, String("one\ttwo"));
    addElement(mixed.get(), u"br");
    mixed->addChild(xmlNodeText, String("&#x41; literal"));
    addElement(root.get(), u"only")->setChildText(String("line1\nline2\r\tend & <x> \x01"));
    addElement(root.get(), u"cdata")->addChild(xmlNodeCDATA, String("raw <b> & end"));
    addElement(root.get(), u"terminator")->addChild(xmlNodeCDATA, String("raw ]]> end"));
    root->addChild(xmlNodeComment, String(" note --> here "));
    addElement(root.get(), u"pi")->addChild(xmlNodeOther, String("?target data?"));
    P<CXmlNode> name = addElement(root.get(), u"name");
    name->setProperty(String("lang"), String("de"));
    name->setProperty(String(u"\u00E9t\u00E9"), String(u"\u00FCber"));
    name->setChildText(String(u"Gr\u00FC\u00DFe \u65E5\u672C"));
    document->setRootNode(root.get());
    EXPECT_EQ(saved(document.get()), golden("escaping.xml"));

    // Everything reads back as it was stored: a text that looks like a
    // character reference stays that text.
    P<CXmlNode> back = loaded(golden("escaping.xml"))->getRootNode();
    EXPECT_EQ(back->getPropertyString(String("quote"), String()).toUTF8(), "say \"hi\"");
    EXPECT_EQ(back->getPropertyString(String("amp"), String()).toUTF8(), "a&b <c>");
    EXPECT_EQ(back->getPropertyString(String("apos"), String()).toUTF8(), "it's");
    std::string mixedBack = describe(back->getChild(String("mixed")).get());
    EXPECT_NE(mixedBack.find("&#x41; literal"), std::string::npos) << mixedBack;
    // Carriage return, tab, '&', '<' and a control character in text all come back unchanged.
    EXPECT_EQ(back->getChild(String("only"))->getChildText().toUTF8(), "line1\nline2\r\tend & <x> \x01");
    EXPECT_EQ(back->getChild(String("cdata"))->getFirstChild()->getType(), xmlNodeCDATA);
    EXPECT_EQ(back->getChild(String("cdata"))->getChildText().toUTF8(), "raw <b> & end");
    EXPECT_EQ(back->getChild(String("terminator"))->getChildText().toUTF8(), "raw ]]> end");
    EXPECT_EQ(back->getChild(String("pi"))->getFirstChild()->getValue().toUTF8(), "?target data?");
    P<CXmlNode> nameBack = back->getChild(String("name"));
    EXPECT_EQ(nameBack->getPropertyString(String(u"\u00E9t\u00E9"), String()).toU16(), u"\u00FCber");
    EXPECT_EQ(nameBack->getChildText().toU16(), u"Gr\u00FC\u00DFe \u65E5\u672C");
}

// Each encoding fixes the exact bytes. utf-8 gets a byte-order mark but UTF8 does not, and UTF-16
// is written little-endian with a mark. Both Latin code pages write é directly and everything
// else, U+0085 included, as a hexadecimal reference, while US-ASCII writes every non-ASCII
// character as a reference.
TEST(XmlDocument, SavedBytesFollowTheDeclaredEncoding) {
    struct Row {
        const char* encoding;
        std::string bytes;
    };
    auto declaration = [](const char* encoding) {
        return std::string("<?xml version=\"1.0\" encoding=\"") + encoding + "\" ?>\n";
    };
    const std::string latin1Body = "<r a=\"\xE9&#x85;\">\xE9&#x20AC;&#x65E5;</r>\n";
    const std::string asciiBody = "<r a=\"&#xE9;&#x85;\">&#xE9;&#x20AC;&#x65E5;</r>\n";
    std::u16string wide =
        u"<?xml version=\"1.0\" encoding=\"UTF-16\" ?>\n<r a=\"\u00E9\u0085\">\u00E9\u20AC\u65E5</r>\n";
    std::string utf16("\xFF\xFE");
    // Builds the UTF-16 bytes by hand, low byte first after the mark.
    for (char16_t c : wide) utf16 += std::string{char(c & 0xFF), char(c >> 8)};
    const std::string utf8Body = "<r a=\"\xC3\xA9\xC2\x85\">\xC3\xA9\xE2\x82\xAC\xE6\x97\xA5</r>\n";
    for (const Row& row : std::vector<Row>{
             {"utf-8", "\xEF\xBB\xBF" + declaration("utf-8") + utf8Body},
             {"UTF8", declaration("UTF8") + utf8Body},
             {"UTF-16", utf16},
             {"ISO-8859-1", declaration("ISO-8859-1") + latin1Body},
             {"windows-1252", declaration("windows-1252") + latin1Body},
             {"US-ASCII", declaration("US-ASCII") + asciiBody},
             // Any other encoding gets ASCII with references, which reads the
             // same in every encoding built on ASCII.
             {"Shift_JIS", declaration("Shift_JIS") + asciiBody},
         }) {
        SCOPED_TRACE(row.encoding);
        P<CXmlDocument> document = newDocument(row.encoding);
        P<CXmlNode> r = createXmlNode(nullptr, xmlNodeElement, String("r"));
        r->setProperty(String("a"), String(u"\u00E9\u0085"));
        r->setChildText(String(u"\u00E9\u20AC\u65E5"));
        document->setRootNode(r.get());
        std::string bytes = saved(document.get());
        EXPECT_EQ(bytes, row.bytes);
        // Every saved form must load back to the same attribute value and text.
        P<CXmlNode> back = loaded(bytes)->getRootNode();
        EXPECT_EQ(back->getChildText().toU16(), u"\u00E9\u20AC\u65E5");
        EXPECT_EQ(back->getPropertyString(String("a"), String()).toU16(), u"\u00E9\u0085");
    }
}

// For each kind of failure the message must match, and saving to a file must leave the existing
// content as it was. Declaration and document nodes cannot be written as children, a character the
// encoding lacks is named with its code point, and an encoding the writer does not know is
// refused.
TEST(XmlDocument, SaveRefusesWhatItCannotWriteAndLeavesTheFile) {
    test::CTempFolder folder("xmldoc-save");
    folder.put("old.xml", "previous content");
    struct Row {
        const char* encoding;
        std::u16string name;
        int32_t innerType;
        std::string error;
    };
    for (const Row& row : std::vector<Row>{
             {"utf-8", u"r", xmlNodeDeclaration, "unknown CxmlNode Type"},
             {"utf-8", u"r", xmlNodeDocument, "unknown CxmlNode Type"},
             {"ISO-8859-1", u"\u65E5", xmlNodeText,
              "The character U+65E5 cannot be written in the encoding 'ISO-8859-1'."},
             {"UTF-32", u"r", xmlNodeText, "The encoding 'UTF-32' cannot be written."},
         }) {
        SCOPED_TRACE(row.error);
        P<CXmlDocument> document = newDocument(row.encoding);
        P<CXmlNode> root = createXmlNode(nullptr, xmlNodeElement, String::fromU16(row.name));
        root->addChild(row.innerType, String());
        document->setRootNode(root.get());
        EXPECT_EQ(saveErrorOf(document.get()), row.error);
        EXPECT_THROW(document->save(folder.uriOf("old.xml").get()), CError);
        EXPECT_EQ(folder.contentOf("old.xml"), "previous content");
    }
    // A document without a root node refuses to save with CInvalidObjectStateError.
    EXPECT_THROW(saved(newDocument().get()), CInvalidObjectStateError);
}

// Without a byte-order mark the declared encoding decides; names match without case, and latin1 is
// accepted as well. windows-1252 maps 0x80 to the euro sign where ISO-8859-1 gives U+0080. Without
// a declaration, valid UTF-8 is read as UTF-8. Shift_JIS loads when the file holds only ASCII,
// character references included.
TEST(XmlDocument, FilesWithoutMarkAreReadInTheirDeclaredEncoding) {
    struct Row {
        std::string bytes;
        std::u16string text;
    };
    auto file = [](const char* encoding, const std::string& content) {
        return std::string("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>\n<r a=\"" + content + "\">" +
               content + "</r>";
    };
    for (const Row& row : std::vector<Row>{
             {file("ISO-8859-1", "\xE9\x80"), u"\u00E9\u0080"},
             {file("latin1", "\xE9"), u"\u00E9"},
             {file("windows-1252", "\xE9\x80"), u"\u00E9\u20AC"},
             {file("UTF-8", "\xC3\xA9"), u"\u00E9"},
             {"<r a=\"\xC3\xA9\">\xC3\xA9</r>", u"\u00E9"},
             {file("Shift_JIS", "&#x65E5;"), u"\u65E5"},
             // Bytes that are no UTF-8 are taken as the code page's, one by one.
             {file("UTF-8", "\xE9\xC3\xA9\x80"), u"\u00E9\u00E9\u20AC"},
             {"<r a=\"\xE1\">\xE1</r>", u"\u00E1"},
             // The declaration is read as the parser reads it: a quoted value
             // that mentions an encoding names none.
             {"<?xml version=\"1 encoding='ISO-8859-1'\"?><r a=\"\xC3\xA9\">\xC3\xA9</r>", u"\u00E9"},
             {file("iso-8859-1", "\xE9"), u"\u00E9"},
             // A byte-order mark outweighs the declaration.
             {"\xEF\xBB\xBF" + file("ISO-8859-1", "\xC3\xA9"), u"\u00E9"},
         }) {
        SCOPED_TRACE(testing::PrintToString(row.bytes));
        P<CXmlNode> root = loaded(row.bytes)->getRootNode();
        EXPECT_EQ(root->getChildText().toU16(), row.text);
        EXPECT_EQ(root->getPropertyString(String("a"), String()).toU16(), row.text);
    }
    EXPECT_EQ(parseErrorOf(file("Shift_JIS", "\x93\xFA")),
              "XML Parse Error, line 1.\n\nThe encoding 'Shift_JIS' is not supported.");

    std::u16string wide = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>\u00E9\u65E5</r>";
    std::string utf16("\xFF\xFE");
    for (char16_t c : wide) utf16 += std::string{char(c & 0xFF), char(c >> 8)};
    // A UTF-16 file with a little-endian mark reads back with both its characters.
    EXPECT_EQ(loaded(utf16)->getRootNode()->getChildText().toU16(), u"\u00E9\u65E5");
}

// Exactly 256 nested levels load and 257 are refused, with a message that names the limit.
TEST(XmlDocument, NestingDepthIsLimited) {
    EXPECT_EQ(loaded(nested(256))->getRootNode()->getValue().toUTF8(), "e");
    EXPECT_EQ(parseErrorOf(nested(257)), "XML Parse Error, line 1.\n\nElements are nested more than 256 levels deep.");
    // Markup inside attribute values, comments and CDATA sections does not
    // hide an element from the count.
    EXPECT_NE(parseErrorOf(nested(300, " v=\"/>\" w='>' x=y")), "no error");
    std::string hidden = "<!-- <e><e> -->";
    for (int i = 0; i < 255; ++i) hidden += "<e>";
    hidden += "<![CDATA[<e><e>]]>";
    for (int i = 0; i < 255; ++i) hidden += "</e>";
    EXPECT_EQ(parseErrorOf(hidden), "no error");
    // A hundred thousand unclosed levels, each with an attribute, must end in a parse error.
    std::string deep = "<r>";
    for (int i = 0; i < 100000; ++i) deep += "<e a=\"1\">";
    EXPECT_NE(parseErrorOf(deep), "no error");
}

TEST(XmlDocument, DocumentTypeWithInternalSubsetIsSkipped) {
    const std::string text =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE list [\n"
        "<!ELEMENT list (item)*>\n"
        "<!-- a comment with ] and > and ' -->\n"
        "<!ATTLIST item name CDATA \"x>]\">\n"
        "]>\n"
        "<list>\n<item name=\"one\"/>\n<item name=\"two\"/>\n</list>";
    P<CXmlNode> list = loaded(text)->getRootNode();
    EXPECT_EQ(describe(list.get()), "1:list\n 1:item name=one\n 1:item name=two\n");
    EXPECT_EQ(list->getLine(), 7);
}

// Comments and markup around the root element and the document type
// declaration, internal subset included, are written back where they stood.
TEST(XmlDocument, PrologAndEpilogSurviveSaveAndLoad) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<!-- before -->\n"
        "<!DOCTYPE list [\n<!ENTITY e \"x>\">\n]>\n"
        "<?app setting?>\n"
        "<list><item/></list>\n"
        "<!-- after -->\n";
    // Saving writes the prolog and epilog back as they were but lays out the root element again
    // with tabs and adds a byte-order mark; a second load and save then gives the same bytes.
    P<CXmlDocument> first = loaded(text);
    std::string once = saved(first.get());
    EXPECT_EQ(once,
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<!-- before -->\n"
              "<!DOCTYPE list [\n<!ENTITY e \"x>\">\n]>\n<?app setting?>\n<list>\n\t<item />\n</list>\n"
              "<!-- after -->\n");
    EXPECT_EQ(saved(loaded(once).get()), once);
    // A document made by the program has none of it.
    P<CXmlDocument> made = newDocument("utf-8");
    made->setRootNode(createXmlNode(nullptr, xmlNodeElement, String("list")).get());
    EXPECT_EQ(saved(made.get()), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<list />\n");
}

// Files from the machine: everything in them reads back unchanged after a
// save and a second load.
TEST(XmlDocument, RealFilesSurviveSaveAndLoad) {
    // The files are optional: missing ones are skipped, and the test is skipped when none of them
    // exists.
    int checked = 0;
    for (const char* path : {"/usr/share/mime/packages/freedesktop.org.xml", "/usr/share/xml/iso-codes/iso_639-3.xml",
                             "/usr/share/xml/iso-codes/iso_3166-2.xml", "/usr/share/X11/xkb/rules/evdev.xml"}) {
        if (!std::filesystem::exists(path)) continue;
        SCOPED_TRACE(path);
        std::string original = fileContent(path);
        P<CXmlDocument> first = loaded(original);
        std::string tree = describe(first->getRootNode().get());
        // Nothing was dropped on the way in: every element of the most common
        // kind below the root is in the tree.
        P<CXmlNode> sample = first->getRootNode()->getFirstChild();
        while (sample && sample->getType() != xmlNodeElement)
            sample = nextSibling(first->getRootNode().get(), sample.get());
        ASSERT_TRUE(sample);
        std::string name = sample->getValue().toUTF8();
        // The tag count comes from the raw file text while the element count comes from the loaded
        // tree, so a dropped element shows as a difference.
        EXPECT_EQ(countElements(first->getRootNode().get(), name), countTags(original, name));
        P<CXmlDocument> second = loaded(saved(first.get()));
        EXPECT_EQ(describe(second->getRootNode().get()), tree);
        ++checked;
    }
    if (checked == 0) GTEST_SKIP() << "no XML files on this machine";
}

// Saving by URI writes the file with a byte-order mark and a declaration. Loading by URI takes the
// encoding from that declaration, and a parse error names the file's last segment and the line.
TEST(XmlDocument, LoadAndSaveByURI) {
    test::CTempFolder folder("xmldoc-uri");
    P<CXmlDocument> document = newDocument("utf-8");
    document->setRootNode(createXmlNode(nullptr, xmlNodeElement, String(u"gr\u00FC\u00DFe")).get());
    document->save(folder.uriOf("doc.xml").get());
    EXPECT_EQ(folder.contentOf("doc.xml"),
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<gr\xC3\xBC\xC3\x9F"
              "e />\n");
    P<CXmlDocument> back = newDocument("none");
    back->load(folder.uriOf("doc.xml").get());
    EXPECT_EQ(back->getRootNode()->getValue().toU16(), u"gr\u00FC\u00DFe");
    EXPECT_EQ(back->getEncoding().toUTF8(), "utf-8");

    folder.put("bad.xml", "<a>\n<b>\n</a>");
    try {
        back->load(folder.uriOf("bad.xml").get());
        FAIL() << "no error";
    } catch (const CParseError& error) {
        EXPECT_EQ(error.getMessage().toUTF8().rfind("XML Parse Error in file 'bad.xml', line 3.", 0), 0u);
    }
}

// Text beside child elements keeps exactly what it holds through load, save
// and load; only elements without text children are laid out.
TEST(XmlDocument, MixedContentSurvivesSaveAndLoad) {
    struct Row {
        std::string text;
        std::string tree;
    };
    // A line break after an inline element, as in the doc row, is kept as a text child of p, while
    // white space between the block children of q is dropped.
    for (const Row& row : std::vector<Row>{
             {"<p>Click <b>here</b> to go on.</p>", "1:p\n 4:Click \n 1:b\n  4:here\n 4: to go on.\n"},
             {"<p>Click <b>here</b> <i>now</i>.</p>", "1:p\n 4:Click \n 1:b\n  4:here\n 4: \n 1:i\n  4:now\n 4:.\n"},
             {"<doc>\n\t<p>a <b>x</b>\n</p>\n\t<q>\n\t\t<b>y</b>\n\t</q>\n</doc>",
              "1:doc\n 1:p\n  4:a \n  1:b\n   4:x\n  4:\n\n 1:q\n  1:b\n   4:y\n"},
             // A blank between two inline elements on one line separates them.
             {"<p>see <s><i>x</i> <b>y</b></s> end</p>",
              "1:p\n 4:see \n 1:s\n  1:i\n   4:x\n  4: \n  1:b\n   4:y\n 4: end\n"},
             {"<mixed><b>a</b> <i>b</i></mixed>", "1:mixed\n 1:b\n  4:a\n 4: \n 1:i\n  4:b\n"},
             // Layout between elements breaks the line and is not kept.
             {"<list>\n  <a/>\n  <b/>\n</list>", "1:list\n 1:a\n 1:b\n"},
         }) {
        SCOPED_TRACE(row.text);
        P<CXmlDocument> first = loaded(row.text);
        EXPECT_EQ(describe(first->getRootNode().get()), row.tree);
        std::string once = saved(first.get());
        P<CXmlDocument> second = loaded(once);
        EXPECT_EQ(describe(second->getRootNode().get()), row.tree);
        EXPECT_EQ(saved(second.get()), once);
    }
}

// An "&" that starts no reference is kept as written, in text and in values;
// markup that holds raw text is left alone.
TEST(XmlDocument, StrayAmpersandsAreKept) {
    struct Row {
        std::string text;
        std::string value;
        std::string property;
    };
    // Predefined entities and numeric references written with a lowercase x are decoded. An
    // uppercase X, an empty reference or an unknown name such as &nbsp; stays as written, and
    // CDATA content is never decoded. Saving and loading again keeps the text the same.
    for (const Row& row : std::vector<Row>{
             {"<a v=\"x & y\">Tom & Jerry</a>", "Tom & Jerry", "x & y"},
             {"<a v='&nbsp;'>&nbsp;&</a>", "&nbsp;&", "&nbsp;"},
             {"<a v=\"&#X41;&#;\">&amp;&#65;&#x42;&lt;&#x;</a>", "&AB<&#x;", "&#X41;&#;"},
             {"<a v=\"&quot;\"><![CDATA[&amp; & &]]></a>", "&amp; & &", "\""},
         }) {
        SCOPED_TRACE(row.text);
        P<CXmlNode> root = loaded(row.text)->getRootNode();
        EXPECT_EQ(root->getChildText().toUTF8(), row.value);
        EXPECT_EQ(root->getPropertyString(String("v"), String()).toUTF8(), row.property);
        P<CXmlNode> back = loaded(saved(loaded(row.text).get()))->getRootNode();
        EXPECT_EQ(back->getChildText().toUTF8(), row.value);
    }
}

// TinyXML compares each attribute with the earlier ones of its element; a
// hostile element with tens of thousands of them is refused at once.
TEST(XmlDocument, AttributesPerElementAreLimited) {
    auto element = [](int count) {
        std::string text = "<r>\n<e";
        for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
        return text + "/></r>";
    };
    // A thousand attributes load and the last can be read; the next one is refused with the
    // element's line, and so is a far larger count.
    P<CXmlNode> e = loaded(element(1000))->getRootNode()->getFirstChild();
    EXPECT_EQ(e->getPropertyString(String("a999"), String()).toUTF8(), "999");
    EXPECT_EQ(parseErrorOf(element(1001)), "XML Parse Error, line 2.\n\nAn element has more than 1000 attributes.");
    EXPECT_EQ(parseErrorOf(element(50000)), "XML Parse Error, line 2.\n\nAn element has more than 1000 attributes.");
}

// Loads that want the same white-space setting run side by side; one that
// wants the other setting waits until they are done.
TEST(XmlDocument, LoadsDoNotWaitForEachOther) {
    // This thread holds the non-condensing setting. A load wanting the same setting still finishes
    // on another thread, while a thread asking for condensing blocks until the holder is released
    // and only then sees its own setting.
    auto held = std::make_unique<tinyxml::WhiteSpaceSetting>(false);
    std::future<std::string> load =
        std::async(std::launch::async, [] { return loaded("<a> b </a>")->getRootNode()->getChildText().toUTF8(); });
    ASSERT_EQ(load.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(load.get(), " b ");

    std::future<bool> other = std::async(std::launch::async, [] {
        tinyxml::WhiteSpaceSetting condensing(true);
        return TiXmlBase::IsWhiteSpaceCondensed();
    });
    EXPECT_EQ(other.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    EXPECT_FALSE(TiXmlBase::IsWhiteSpaceCondensed());
    held.reset();
    EXPECT_TRUE(other.get());
}

// Positions are those of the file, counted with tab stops every four columns
// and a column per character, also beside text that is kept with its
// element's children.
TEST(XmlDocument, PositionsAreThoseOfTheFile) {
    P<CXmlNode> p = loaded("<r>\n\t<p>\xC3\xA9 <b>x</b>\t<i>y</i></p></r>")->getRootNode()->getFirstChild();
    std::string positions;
    for (const P<CXmlNode>& child : p->getChildNodes())
        positions += std::to_string(child->getLine()) + ":" + std::to_string(child->getColumn()) + " ";
    // The tab moves from column 1 to 5, so p takes 5 to 7 and é, one column though two bytes,
    // starts the text at 8. b is at 10, the tab text after it at 18, and that tab moves to the
    // next stop, putting i at 21.
    EXPECT_EQ(positions, "2:8 2:10 2:18 2:21 ");
}

// Whatever a strict XML reading would change is read as before: carriage
// returns and tabs kept, references to unknown entities and unquoted values
// kept as written.
TEST(XmlDocument, TextsBeyondStrictXmlReadAsBefore) {
    struct Row {
        std::string text;
        std::string tree;
    };
    // A tab and a line feed in a value and CR LF in text are kept; a declared entity is not
    // expanded; an unquoted value and a reference with an uppercase X stay as written.
    for (const Row& row : std::vector<Row>{
             {"<a v=\"x\ty\nz\">1\r\n2</a>", "1:a v=x\ty\nz\n 4:1\r\n2\n"},
             {"<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;&nbsp;</a>", "1:a\n 4:&e;&nbsp;\n"},
             {"<a>\xEF\xBB\xBF <b/> </a>", "1:a\n 1:b\n 4: \n"},
             {"<a x=y>&#X41;</a>", "1:a x=y\n 4:&#X41;\n"},
         }) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(describe(loaded(row.text)->getRootNode().get()), row.tree);
    }
}

// Attributes read from a file behave as properties in every way: typed
// reading, changing in place, removing, adding after the others, copying.
TEST(XmlDocument, ReadAttributesAreProperties) {
    P<CXmlDocument> document = loaded("<a n=\"5\" d=\"-inf\" b=\"true\" s=\"t\"><c k=\"v\"/></a>");
    P<CXmlNode> a = document->getRootNode();
    EXPECT_EQ(a->getPropertyInt(String("n"), 0), 5);
    EXPECT_EQ(a->getPropertyDouble(String("d"), 0), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(a->getPropertyBool(String("b"), false));
    EXPECT_EQ(a->getPropertyString(String("S"), String("none")).toUTF8(), "none");
    // clone copies properties and children, so the changes made to a afterwards leave the copy as
    // it was read.
    P<CXmlNode> copy = a->clone();
    a->setProperty(String("n"), 6);
    a->removeProperty(String("d"));
    a->setProperty(String("z"), String("new"));
    EXPECT_EQ(describe(a.get()), "1:a n=6 b=true s=t z=new\n 1:c k=v\n");
    EXPECT_EQ(describe(copy.get()), "1:a n=5 d=-inf b=true s=t\n 1:c k=v\n");
    // Saving keeps the order of the read properties, leaves out the removed one and puts the new
    // one last. It writes the document's encoding name, here keep, into the declaration with no
    // byte-order mark.
    EXPECT_EQ(saved(document.get()),
              "<?xml version=\"1.0\" encoding=\"keep\" ?>\n<a n=\"6\" b=\"true\" s=\"t\" z=\"new\">\n\t<c k=\"v\" />\n</a>\n");
}
