// The framework's XML tree: nodes of seven kinds, whose attributes are
// properties. Every reader of an XML file walks such a tree.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/Array.h"
#include "framework/core/String.h"

namespace vexa {

enum EXmlNodeType : int32_t {
    xmlNodeDocument = 0,
    xmlNodeElement = 1,
    xmlNodeComment = 2,
    // Markup the parser keeps as it is, such as a processing instruction.
    xmlNodeOther = 3,
    xmlNodeText = 4,
    xmlNodeCDATA = 5,
    xmlNodeDeclaration = 6,
};

// An attribute. Its value is always text; the typed operations convert, and
// the getters answer the caller's default for text that does not convert.
class CXmlProperty : public CObject {
public:
    CXmlProperty(const String& name, const String& value);

    virtual String getName() const { return name; }
    virtual String getValue() const { return value; }
    virtual String getString(const String& defaultValue) const;
    virtual int32_t getInt(int32_t defaultValue) const;
    virtual int64_t getInt64(int64_t defaultValue) const;
    virtual double getDouble(double defaultValue) const;
    // An integer is true above 0; otherwise "true" and "false" in any case.
    virtual bool getBool(bool defaultValue) const;
    virtual void setString(const String& text) { setValue(text); }
    virtual void setValue(const String& text) { value = text; }
    virtual void setInt(int32_t number);
    // The shortest text that reads back as the same double, whatever the locale.
    virtual void setDouble(double number);
    // "1" or "0".
    virtual void setBool(bool flag);
    virtual P<CXmlProperty> clone() const;

private:
    String name;
    String value;
};

class CXmlNode : public CObject {
public:
    // Line and column are 1-based positions in a parsed text, -1 for nodes
    // that the program makes.
    CXmlNode(CXmlNode* parent, int32_t type, const String& value, int32_t line = -1, int32_t column = -1);
    // Children that outlive their parent no longer point at it.
    ~CXmlNode() override;
    CXmlNode(const CXmlNode&) = delete;
    CXmlNode& operator=(const CXmlNode&) = delete;

    int32_t getType() const { return type; }

    // The parent is not held: null once it has gone.
    virtual CXmlNode* getParent() const { return parent; }
    // An element's name, or the text of a text, CDATA or comment node.
    virtual String getValue() const { return value; }
    // The value of a comment, text or CDATA node; empty for the other kinds.
    virtual String getText() const;
    // Changes only comment, text and CDATA nodes.
    virtual void setText(const String& text);
    // getText of the first child; empty without children.
    virtual String getChildText() const;
    // A node without children gets a text child; otherwise the first child's
    // text is set (which leaves an element unchanged).
    virtual CXmlNode* setChildText(const String& text);
    virtual int32_t getColumn() const { return column; }
    virtual int32_t getLine() const { return line; }
    virtual P<CXmlNode> getChild(const String& name) const;
    // The children, in order, whose value equals the name ignoring case,
    // whatever their kind; a null or empty name selects all of them. The
    // enumeration is a snapshot.
    virtual P<IEnum> getChildren(const String& name) const;
    virtual P<CXmlNode> getFirstChild() const;
    // The children in order, without the enumeration's copy: readers of large
    // files walk every node.
    const std::vector<P<CXmlNode>>& getChildNodes() const { return children; }
    virtual P<CXmlNode> addChild(int32_t type, const String& value);
    // Appends the node and makes this node its parent.
    virtual P<CXmlNode> appendChild(CXmlNode* node);
    // A live enumeration of the node's own properties, in order.
    virtual P<IEnum> getProperties();
    // The typed getters answer the default when the node has no property of
    // that name (names match exactly, the first one wins).
    virtual String getPropertyString(const String& name, const String& defaultValue) const;
    virtual int32_t getPropertyInt(const String& name, int32_t defaultValue) const;
    virtual int64_t getPropertyInt64(const String& name, int64_t defaultValue) const;
    virtual double getPropertyDouble(const String& name, double defaultValue) const;
    virtual bool getPropertyBool(const String& name, bool defaultValue) const;
    // A missing property is added after the existing ones.
    virtual CXmlNode* setProperty(const String& name, const String& value);
    virtual CXmlNode* setProperty(const String& name, int32_t value);
    virtual CXmlNode* setProperty(const String& name, double value);
    virtual CXmlNode* setProperty(const String& name, bool value);
    // Without this a narrow literal would choose the bool form.
    CXmlNode* setProperty(const String& name, const char* value) { return setProperty(name, String(value)); }
    virtual void removeProperty(const String& name);
    // A deep copy, properties included, that belongs to no parent.
    virtual P<CXmlNode> clone() const;

private:
    // The document builds and walks trees of many thousand nodes directly.
    friend class CXmlDocument;

    struct Attribute {
        String name;
        String value;
    };

    // The value of the first property of that name, null when there is none.
    const String* findValue(const String& name) const;
    CXmlProperty* findProperty(const String& name) const;
    CXmlProperty* findOrAddProperty(const String& name);
    // Turns the attributes read from a file into property objects.
    void makeProperties();

    CXmlNode* parent;
    std::vector<P<CXmlNode>> children;
    // Attributes read from a file are kept as plain pairs until a caller
    // wants the property objects: most elements of a large file are only
    // read and written back. Once made, the properties hold them all.
    std::vector<Attribute> attributes;
    // Made on first use: most nodes of a large file are text without attributes.
    mutable P<IArray> properties;
    int32_t type;
    String value;
    int32_t line;
    int32_t column;
};

P<CXmlNode> createXmlNode(CXmlNode* parent, int32_t type, const String& value);
P<CXmlNode> createXmlNode(CXmlNode* parent, int32_t type, const char16_t* value);
P<CXmlProperty> createXmlProperty(const String& name, const String& value);
P<CXmlProperty> createXmlProperty(const String& name);
// The next element of a node or property enumeration; null when it is of
// another class.
P<CXmlNode> nextXmlNode(IEnum* enumeration);
P<CXmlProperty> nextXmlProperty(IEnum* enumeration);

}  // namespace vexa
