/*
 * Checks the wxXmlNode attribute helpers: getters read a named attribute as bool, int or string,
 * returning the caller's default only when it is absent, and setters overwrite it in place. Table
 * rows drive the getter tests through a small element wrapper.
 */
#include "wxutil/src/wxutil/XmlProps.h"

#include <gtest/gtest.h>

#include <climits>

#include <wx/xml/xml.h>

using namespace wxutil;

namespace {

// Owns an element named item; a null attribute name leaves it without attributes, which the tables
// use to mean absent.
struct Node {
    explicit Node(const char* attribute = nullptr, const char* value = nullptr) {
        if (attribute) node.AddAttribute(attribute, value);
    }
    wxXmlNode node{wxXML_ELEMENT_NODE, "item"};
};

// Walks the attribute list so tests can prove setters replace rather than add a duplicate.
int attributeCount(const wxXmlNode& node) {
    int count = 0;
    for (const wxXmlAttribute* a = node.GetAttributes(); a; a = a->GetNext()) ++count;
    return count;
}

}  // namespace

TEST(XmlProps, BooleansAreTrueOnlyForTrueInAnyCase) {
    struct Row {
        const char* value;
        bool defaultValue;
        bool expected;
    };
    // A present value other than true in any case, even empty, gives false whatever the default.
    const Row rows[] = {
        {"true", false, true}, {"TRUE", false, true}, {"True", false, true}, {"yes", true, false},
        {"1", true, false},    {"", true, false},     {nullptr, true, true}, {nullptr, false, false},
    };
    for (const Row& row : rows) {
        Node item(row.value ? "flag" : nullptr, row.value);
        EXPECT_EQ(getXmlPropBool(&item.node, "flag", row.defaultValue), row.expected)
            << (row.value ? row.value : "absent");
    }
}

TEST(XmlProps, NumbersAreTheLeadingDecimalNumberOfTheValue) {
    struct Row {
        const char* value;
        int expected;
    };
    // No digits yields 0, not the default; values beyond int clamp to INT_MAX or INT_MIN.
    const Row rows[] = {
        {"42", 42},
        {"-7", -7},
        {" 12abc", 12},
        {"abc", 0},
        {"", 0},
        {"+3", 3},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"-2147483648", INT_MIN},
        {nullptr, 5},
    };
    for (const Row& row : rows) {
        Node item(row.value ? "count" : nullptr, row.value);
        EXPECT_EQ(getXmlPropInt(&item.node, "count", 5), row.expected) << (row.value ? row.value : "absent");
    }
}

TEST(XmlProps, StringsFallBackToTheDefaultOnlyWhenAbsent) {
    Node empty("name", "");
    EXPECT_EQ(getXmlPropString(&empty.node, "name", "default"), "");
    Node absent;
    EXPECT_EQ(getXmlPropString(&absent.node, "name", "default"), "default");
}

TEST(XmlProps, SettersReplaceTheAttributeAndAnEmptyTextRemovesIt) {
    Node item("name", "old");
    setXmlPropString(&item.node, "name", "new");
    EXPECT_EQ(item.node.GetAttribute("name"), "new");
    EXPECT_EQ(attributeCount(item.node), 1);
    setXmlPropString(&item.node, "name", "");
    EXPECT_FALSE(item.node.HasAttribute("name"));

    setXmlPropBool(&item.node, "flag", true);
    setXmlPropBool(&item.node, "flag", false);
    EXPECT_EQ(item.node.GetAttribute("flag"), "false");
    setXmlPropInt(&item.node, "count", -12);
    setXmlPropInt(&item.node, "count", 34);
    EXPECT_EQ(item.node.GetAttribute("count"), "34");
    // Only flag and count remain, each set twice yet stored once.
    EXPECT_EQ(attributeCount(item.node), 2);
}
