/*
 * Checks how a translation entry reads and writes its XML element, and how a property does the
 * same, using hand-built nodes from the two helpers below. Each test makes a fresh object with
 * makeObject. It either passes that object a node through readFromXml and checks the getters, or
 * it sets fields and inspects what writeToXml appended to a parent element. Most tests run a table
 * of cases through one path, and SCOPED_TRACE names the row that fails.
 */
#include "formats/pvproj/PVTranslation.h"

#include <gtest/gtest.h>

#include "formats/pvproj/tests/PVProjTestSupport.h"

namespace plv::formats::pvproj::test {
namespace {

// A detached element (no owning document). Its name becomes the node's value, which the write
// tests read back with getValue.
vexa::P<vexa::CXmlNode> element(const char* name) {
    return vexa::createXmlNode(nullptr, vexa::xmlNodeElement, vexa::String(name));
}

// Appends a child element holding one text node. The text is built with fromU16, so UTF-16 input,
// surrogate pairs included, reaches the reader exactly as the case wrote it.
void addText(const vexa::P<vexa::CXmlNode>& parent, const char* name, const std::u16string& text) {
    vexa::P<vexa::CXmlNode> child = element(name);
    child->appendChild(vexa::createXmlNode(nullptr, vexa::xmlNodeText, vexa::String::fromU16(text)).get());
    parent->appendChild(child.get());
}

TEST(PVTranslation, FlagsAreSplitAtBarsIgnoringCaseAndOrder) {
    // Each row holds a flags attribute, then the expected visible and revisit values. A flag
    // counts only as a whole bar-separated word, in any case and any order. So "hiddenrevisit|"
    // matches neither flag, and empty or unknown words leave the defaults: visible and not
    // revisit.
    struct Case {
        const char* flags;
        bool visible;
        bool revisit;
    } cases[] = {
        {"hidden|revisit|", false, true}, {"REVISIT|Hidden", false, true}, {"hidden|", false, false},
        {"revisit", true, true},          {"", true, false},               {"|other||", true, false},
        {"hiddenrevisit|", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        vexa::P<vexa::CXmlNode> node = element("translation");
        node->setProperty(vexa::String("flags"), vexa::String(c.flags));
        auto entry = vexa::makeObject<CPVTranslation>(nullptr);
        entry->readFromXml(node);
        EXPECT_EQ(entry->isVisible(), c.visible);
        EXPECT_EQ(entry->isRevisit(), c.revisit);
        // Reading an element, whatever its flags, must not mark the entry as modified.
        EXPECT_FALSE(entry->isModified());
    }
}

TEST(PVTranslation, LineEndsAreNormalisedOnReading) {
    // Both "\r\n" and "\n\r" become "\n", while a lone "\r" stays. "a\r\n\rb" ends as "a\nb", but
    // "a\n\r\nb" keeps two line ends.
    struct Case {
        std::u16string in;
        std::u16string out;
    } cases[] = {
        {u"a\r\nb", u"a\nb"}, {u"a\n\rb", u"a\nb"}, {u"a\rb", u"a\rb"}, {u"a\r\n\rb", u"a\nb"},
        {u"a\n\r\nb", u"a\n\nb"}, {u"\U0001F600\r\n", u"\U0001F600\n"},
    };
    for (const Case& c : cases) {
        // The free function and the read path of the target text must agree, so each row is
        // checked both ways.
        EXPECT_EQ(normalizeLineEnds(c.in), c.out);
        vexa::P<vexa::CXmlNode> node = element("translation");
        addText(node, "target", c.in);
        auto entry = vexa::makeObject<CPVTranslation>(nullptr);
        entry->readFromXml(node);
        EXPECT_EQ(entry->getTranslation(), c.out);
    }
}

// With only an id set, flags are written as an empty attribute rather than left out (otherwise the
// "missing" default would come back), and there are no child elements. Once every text is set, the
// children come in the fixed order source, target, comment, whatever order the setters ran in.
TEST(PVTranslation, WritesOnlyTheTextsItHasInTheirOrder) {
    auto entry = vexa::makeObject<CPVTranslation>(nullptr);
    entry->setId(u"only.id");
    vexa::P<vexa::CXmlNode> parent = element("project");
    entry->writeToXml(parent);
    vexa::P<vexa::CXmlNode> written = parent->getFirstChild();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->getPropertyString(vexa::String("id"), vexa::String()), vexa::String("only.id"));
    EXPECT_EQ(written->getPropertyString(vexa::String("flags"), vexa::String("missing")), vexa::String(""));
    EXPECT_FALSE(written->getFirstChild());

    entry->setComment(u"c");
    entry->setTranslation(u"t");
    entry->setDefaultText(u"s");
    entry->setVisible(false);
    entry->setRevisit(true);
    parent = element("project");
    entry->writeToXml(parent);
    written = parent->getFirstChild();
    // Hidden comes before revisit, each followed by a bar. This is one of the strings the flag
    // test reads back as hidden and revisit.
    EXPECT_EQ(written->getPropertyString(vexa::String("flags"), vexa::String()), vexa::String("hidden|revisit|"));
    std::vector<std::string> names;
    forEachXmlChild(*written, [&](const vexa::P<vexa::CXmlNode>& child) { names.push_back(child->getValue().toUTF8()); });
    EXPECT_EQ(names, (std::vector<std::string>{"source", "target", "comment"}));
}

// A highlighted difference from source_before is built only when source was read before it. When
// source comes after it, the old text is still kept, but there is no highlighting, and the display
// text is the plain default text.
TEST(PVTranslation, DifferenceIsBuiltOnlyWhenTheDefaultTextCameFirst) {
    for (bool sourceFirst : {true, false}) {
        vexa::P<vexa::CXmlNode> node = element("translation");
        if (sourceFirst) addText(node, "source", u"Open the file");
        addText(node, "source_before", u"Open a file");
        if (!sourceFirst) addText(node, "source", u"Open the file");
        auto entry = vexa::makeObject<CPVTranslation>(nullptr);
        entry->readFromXml(node);
        EXPECT_EQ(entry->getDefaultTextBefore(), u"Open a file");
        EXPECT_EQ(entry->getHighlightings().empty(), !sourceFirst);
        EXPECT_EQ(entry->getDefaultTextDisplay() != u"Open the file", sourceFirst);
    }
}

// A property takes its value from the text child, whatever the element is called, and leaves the
// name empty when there is no name attribute. On writing, it always uses a "property" element with
// a name attribute and adds a text child even when the value is empty.
TEST(PVProperty, ReadsAnyElementAndAlwaysWritesATextNode) {
    vexa::P<vexa::CXmlNode> node = element("anything");
    node->appendChild(vexa::createXmlNode(nullptr, vexa::xmlNodeText, vexa::String("value")).get());
    auto property = vexa::makeObject<CPVProperty>();
    property->readFromXml(node);
    EXPECT_EQ(property->getName(), vexa::String(""));
    EXPECT_EQ(property->getValue(), vexa::String("value"));

    property->setName(vexa::String("key"));
    property->setValue(vexa::String(""));
    vexa::P<vexa::CXmlNode> parent = element("properties");
    property->writeToXml(parent);
    vexa::P<vexa::CXmlNode> written = parent->getFirstChild();
    EXPECT_EQ(written->getValue(), vexa::String("property"));
    EXPECT_EQ(written->getPropertyString(vexa::String("name"), vexa::String()), vexa::String("key"));
    ASSERT_TRUE(written->getFirstChild());
    EXPECT_EQ(written->getFirstChild()->getType(), vexa::xmlNodeText);
}

}  // namespace
}  // namespace plv::formats::pvproj::test
