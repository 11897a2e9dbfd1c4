/*
 * Unit tests for the XML node tree: case-insensitive lookup of children by value, the text of a
 * node and of its first child, typed property getters that fall back to a default, setters whose
 * text reads back, property order and exact name matching, deep cloning, parent links that clear
 * when the parent dies, and enumerator helpers that skip objects of other types. Each test builds
 * its own parentless tree with createXmlNode. The helpers below turn enumerations into plain
 * string vectors, so each expectation compares whole ordered lists at once.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framework/services/XmlNode.h"

using namespace vexa;

namespace {

// Drains the enumerator, so it can be read only once, and keeps the enumeration order; it is used
// only on enumerations of child nodes.
std::vector<std::string> valuesOf(IEnum* nodes) {
    std::vector<std::string> values;
    while (nodes->hasMoreElements()) values.push_back(nextXmlNode(nodes)->getValue().toUTF8());
    return values;
}

// Renders each property as "name=value" in the node's own order, so one comparison checks values,
// order and duplicates together.
std::vector<std::string> propertiesOf(CXmlNode* node) {
    std::vector<std::string> pairs;
    P<IEnum> properties = node->getProperties();
    while (properties->hasMoreElements()) {
        P<CXmlProperty> property = nextXmlProperty(properties.get());
        pairs.push_back(property->getName().toUTF8() + "=" + property->getValue().toUTF8());
    }
    return pairs;
}

// Builds an element with no parent.
P<CXmlNode> element(const char* name) {
    return createXmlNode(nullptr, xmlNodeElement, String(name));
}

}  // namespace

// A filter matches values regardless of case, so "b" finds "b" and "B" but skips the text node
// "t"; a null or empty filter returns every child.
TEST(XmlNode, ChildrenAreFoundByValueIgnoringCase) {
    P<CXmlNode> a = element("a");
    a->addChild(xmlNodeElement, String("b"));
    a->addChild(xmlNodeText, String("t"));
    a->addChild(xmlNodeElement, String("B"));
    EXPECT_EQ(valuesOf(a->getChildren(String("b")).get()), (std::vector<std::string>{"b", "B"}));
    EXPECT_EQ(valuesOf(a->getChildren(String(null)).get()), (std::vector<std::string>{"b", "t", "B"}));
    EXPECT_EQ(valuesOf(a->getChildren(String()).get()), (std::vector<std::string>{"b", "t", "B"}));
    // getChild ignores the node type, so "T" finds the text node.
    EXPECT_EQ(a->getChild(String("T"))->getType(), xmlNodeText);
    EXPECT_EQ(a->getChild(String("x")).get(), nullptr);

    // The enumeration is a snapshot of the children.
    P<IEnum> before = a->getChildren(String(null));
    // Added after the enumeration was taken, so "before" still yields only the three earlier
    // children.
    a->addChild(xmlNodeElement, String("c"));
    EXPECT_EQ(valuesOf(before.get()).size(), 3u);
}

TEST(XmlNode, TextOfNodesAndTheirFirstChild) {
    P<CXmlNode> a = element("a");
    EXPECT_EQ(a->getText().toUTF8(), "");
    EXPECT_EQ(a->getChildText().toUTF8(), "");
    // setChildText returns the node itself and, on a childless node, adds one text child whose
    // parent is that node.
    EXPECT_EQ(a->setChildText(String("t")), a.get());
    ASSERT_EQ(a->getChildren(String(null))->getCount(), 1);
    EXPECT_EQ(a->getFirstChild()->getType(), xmlNodeText);
    EXPECT_EQ(a->getFirstChild()->getParent(), a.get());
    EXPECT_EQ(a->getChildText().toUTF8(), "t");
    // A second call replaces the text instead of adding another child.
    a->setChildText(String("u"));
    EXPECT_EQ(a->getChildText().toUTF8(), "u");
    // setText on an element leaves its value unchanged.
    a->setText(String("renamed"));
    EXPECT_EQ(a->getValue().toUTF8(), "a");

    P<CXmlNode> holder = element("holder");
    holder->addChild(xmlNodeElement, String("inner"));
    // When the first child is an element, setChildText neither adds a child nor changes the
    // element, and the child text stays empty.
    holder->setChildText(String("lost"));
    EXPECT_EQ(holder->getChildren(String(null))->getCount(), 1);
    EXPECT_EQ(holder->getFirstChild()->getValue().toUTF8(), "inner");
    EXPECT_EQ(holder->getChildText().toUTF8(), "");

    for (int32_t kind : {xmlNodeComment, xmlNodeCDATA}) {
        P<CXmlNode> node = createXmlNode(nullptr, kind, String("old"));
        node->setText(String("new"));
        EXPECT_EQ(node->getText().toUTF8(), "new");
        // Nodes built in memory report -1 for both line and column.
        EXPECT_EQ(node->getLine(), -1);
        EXPECT_EQ(node->getColumn(), -1);
    }
}

// Int parsing takes only whole decimal text: "12abc", "1.5" and "9000000000" (too big for int32,
// yet it fits int64) fall back to 7. For bools, "12" and any case of "true" read true, while "-3",
// "0" and "false" read false. "maybe", "1.5" and the empty string keep the default.
TEST(XmlNode, TypedPropertiesFallBackToTheDefault) {
    struct Row {
        const char* value;
        int32_t asInt;    // default 7
        int64_t asInt64;  // default -7
        double asDouble;  // default 0.25
        int asBoolDefaultFalse;
        int asBoolDefaultTrue;
    };
    for (const Row& row : {
             Row{"12", 12, 12, 12.0, 1, 1},
             Row{"12abc", 7, -7, 0.25, 0, 1},
             Row{"-3", -3, -3, -3.0, 0, 0},
             Row{"0", 0, 0, 0.0, 0, 0},
             Row{"TRUE", 7, -7, 0.25, 1, 1},
             Row{"False", 7, -7, 0.25, 0, 0},
             Row{"maybe", 7, -7, 0.25, 0, 1},
             Row{"1.5", 7, -7, 1.5, 0, 1},
             Row{"9000000000", 7, 9000000000, 9e9, 0, 1},
             Row{"", 7, -7, 0.25, 0, 1},
         }) {
        SCOPED_TRACE(row.value);
        P<CXmlNode> node = element("e");
        node->setProperty(String("p"), row.value);
        EXPECT_EQ(node->getPropertyInt(String("p"), 7), row.asInt);
        EXPECT_EQ(node->getPropertyInt64(String("p"), -7), row.asInt64);
        EXPECT_EQ(node->getPropertyDouble(String("p"), 0.25), row.asDouble);
        EXPECT_EQ(node->getPropertyBool(String("p"), false), bool(row.asBoolDefaultFalse));
        EXPECT_EQ(node->getPropertyBool(String("p"), true), bool(row.asBoolDefaultTrue));
        EXPECT_EQ(node->getPropertyString(String("p"), String("d")).toUTF8(), row.value);
        // Property names match case-sensitively, so "P" misses "p" and the default is returned.
        EXPECT_EQ(node->getPropertyString(String("P"), String("d")).toUTF8(), "d");
        EXPECT_EQ(node->getPropertyInt(String("missing"), 7), 7);
    }
}

TEST(XmlNode, SettersWriteTextThatReadsBack) {
    P<CXmlNode> node = element("e");
    // Each setter returns the node, so calls chain; bools are written as "1" and "0".
    node->setProperty(String("flag"), true)->setProperty(String("off"), false)->setProperty(String("n"), -42);
    EXPECT_EQ(propertiesOf(node.get()), (std::vector<std::string>{"flag=1", "off=0", "n=-42"}));
    EXPECT_TRUE(node->getPropertyBool(String("flag"), false));

    // Doubles keep every bit, and a decimal comma of the process locale never
    // gets into the file.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    // Tries locales that use a decimal comma; if none is installed, the locale stays as it was and
    // the test still runs.
    for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE"})
        if (std::setlocale(LC_NUMERIC, locale)) break;
    struct Row {
        double value;
        const char* text;
    };
    // Expected text is the shortest form that reads back exactly, e.g. 1/3 needs 16 digits, with
    // two-digit exponents and "inf" for infinities.
    for (const Row& row : {Row{0.1, "0.1"}, Row{1.0 / 3, "0.3333333333333333"}, Row{1e21, "1e+21"},
                           Row{-2.5e-7, "-2.5e-07"}, Row{12345678.0, "12345678"},
                           Row{std::numeric_limits<double>::infinity(), "inf"},
                           Row{-std::numeric_limits<double>::infinity(), "-inf"}}) {
        node->setProperty(String("d"), row.value);
        EXPECT_EQ(node->getPropertyString(String("d"), String()).toUTF8(), row.text);
        // Exact equality proves the written text parses back to the same bits.
        EXPECT_EQ(node->getPropertyDouble(String("d"), 0), row.value);
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(XmlNode, PropertiesKeepTheirOrderAndMatchExactly) {
    P<CXmlNode> node = element("e");
    node->setProperty(String("x"), String("1"));
    node->setProperty(String("xy"), String("2"));
    node->setProperty(String("X"), String("3"));
    // Setting an existing name overwrites it in place, so "x=4" stays first; "X" is a separate
    // property.
    node->setProperty(String("x"), String("4"));
    EXPECT_EQ(propertiesOf(node.get()), (std::vector<std::string>{"x=4", "xy=2", "X=3"}));
    node->removeProperty(String("x"));
    // Removing a missing name changes nothing.
    node->removeProperty(String("absent"));
    EXPECT_EQ(propertiesOf(node.get()), (std::vector<std::string>{"xy=2", "X=3"}));
}

TEST(XmlNode, CloneCopiesTheWholeTreeWithItsProperties) {
    P<CXmlNode> parent = element("parent");
    P<CXmlNode> original = parent->addChild(xmlNodeElement, String("a"));
    original->setProperty(String("id"), String("1"));
    P<CXmlNode> child = original->addChild(xmlNodeElement, String("b"));
    child->setProperty(String("lang"), String("de"));
    child->setChildText(String("text"));

    // The copy has no parent even though the original has one.
    P<CXmlNode> copy = original->clone();
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(propertiesOf(copy.get()), (std::vector<std::string>{"id=1"}));
    P<CXmlNode> copiedChild = copy->getChild(String("b"));
    ASSERT_NE(copiedChild.get(), child.get());
    EXPECT_EQ(copiedChild->getParent(), copy.get());
    EXPECT_EQ(propertiesOf(copiedChild.get()), (std::vector<std::string>{"lang=de"}));
    EXPECT_EQ(copiedChild->getChildText().toUTF8(), "text");
    EXPECT_EQ(copiedChild->getFirstChild()->getParent(), copiedChild.get());

    // Changes to the copy must not reach the original, which shows the clone is deep.
    copiedChild->setProperty(String("lang"), String("fr"));
    copiedChild->setChildText(String("other"));
    EXPECT_EQ(child->getPropertyString(String("lang"), String()).toUTF8(), "de");
    EXPECT_EQ(child->getChildText().toUTF8(), "text");
}

TEST(XmlNode, ChildrenThatOutliveTheirParentForgetIt) {
    P<CXmlNode> kept;
    {
        P<CXmlNode> parent = element("parent");
        kept = createXmlNode(nullptr, xmlNodeElement, String("child"));
        // appendChild returns the node it was given and sets that node's parent.
        EXPECT_EQ(parent->appendChild(kept.get()), kept);
        EXPECT_EQ(kept->getParent(), parent.get());
    }
    // The parent was destroyed at the end of the block while the child lived on, and the child's
    // parent link is now null.
    EXPECT_EQ(kept->getParent(), nullptr);
}

TEST(XmlNode, EnumeratorHelpersSkipOtherObjects) {
    P<IArray> mixed = makeObject<CArray>();
    mixed->add(createXmlProperty(String("p"), String("v")).get());
    mixed->add(element("n").get());
    P<IEnum> items = arrayToEnum(mixed);
    // The first item is a property, so nextXmlNode returns null but still advances; the next call
    // reaches "n".
    EXPECT_EQ(nextXmlNode(items.get()).get(), nullptr);
    EXPECT_EQ(nextXmlNode(items.get())->getValue().toUTF8(), "n");
    // reset rewinds the enumerator, so the same array is read again, this time for properties.
    items->reset();
    EXPECT_EQ(nextXmlProperty(items.get())->getValue().toUTF8(), "v");
    EXPECT_EQ(nextXmlProperty(items.get()).get(), nullptr);
    // A property created with only a name has an empty value.
    EXPECT_EQ(createXmlProperty(String("empty"))->getValue().toUTF8(), "");
}
