/*
 * Implements the tree nodes and the attribute properties that the XML document loads and saves. A
 * node holds its type, a value (the element's name, or the text of a text, comment or CDATA node),
 * its child nodes and its attributes; the children own their nodes through P<>, and each child
 * keeps a raw pointer back to its parent. Attributes start out as plain name/value pairs that the
 * typed getters read directly. The first call that enumerates, sets or removes a property moves
 * them once into an array of CXmlProperty objects, and every lookup after that goes through the
 * array. Typed values are parsed from the stored string on every read, and the caller's default is
 * returned when parsing fails.
 */
#include "framework/services/XmlNode.h"

#include <charconv>
#include <limits>

#include "framework/core/Exception.h"
#include "framework/core/Number.h"

namespace vexa {

namespace {

bool isTextKind(int32_t type) {
    return type == xmlNodeComment || type == xmlNodeText || type == xmlNodeCDATA;
}

// A null or empty name selects every child, so getChild with an empty name returns the first
// child.
bool selectsAll(const String& name) {
    return name->isNull() || name->isEmpty();
}

// Compared with the child's value and ignoring case, so "Item" matches a child named "item".
bool nameMatches(const String& value, const String& name) {
    return value->compareIgnoreCase(*name, 0) == 0;
}

// The typed readings of a value, shared by properties and the attributes
// that have no property object yet.
int32_t intOf(const String& value, int32_t defaultValue) {
    // Any CException from parsing, that is any value parseInt rejects, yields the caller's
    // default.
    try {
        return parseInt(value, 10);
    } catch (const CException&) {
        return defaultValue;
    }
}

int64_t int64Of(const String& value, int64_t defaultValue) {
    try {
        return parseInt64(value, 10);
    } catch (const CException&) {
        return defaultValue;
    }
}

double doubleOf(const String& value, double defaultValue) {
    try {
        return parseDouble(value);
    } catch (const CException&) {
    }
    // setDouble writes infinities as "inf" and "-inf", which the number
    // grammar has no form for.
    for (const char16_t* infinity : {u"inf", u"+inf", u"infinity", u"+infinity"})
        if (value->compareIgnoreCase(infinity, 0) == 0) return std::numeric_limits<double>::infinity();
    // The negative spellings are checked on their own so that "-inf" keeps its sign.
    for (const char16_t* infinity : {u"-inf", u"-infinity"})
        if (value->compareIgnoreCase(infinity, 0) == 0) return -std::numeric_limits<double>::infinity();
    return defaultValue;
}

bool boolOf(const String& value, bool defaultValue) {
    try {
        // The numeric reading comes first: any integer above 0 is true, while 0 and negative
        // integers are false, so "-1" reads as false. Only a non-number is then compared with
        // "true" and "false", ignoring case.
        return parseInt(value, 10) > 0;
    } catch (const CException&) {
    }
    if (value->compareIgnoreCase(u"true", 0) == 0) return true;
    if (value->compareIgnoreCase(u"false", 0) == 0) return false;
    return defaultValue;
}

}  // namespace

// ---- properties ----------------------------------------------------------------

CXmlProperty::CXmlProperty(const String& name, const String& value) : name(name), value(value) {}

// The default is ignored: a property always returns its stored value, even a null one.
String CXmlProperty::getString(const String&) const {
    return value;
}

int32_t CXmlProperty::getInt(int32_t defaultValue) const {
    return intOf(value, defaultValue);
}

int64_t CXmlProperty::getInt64(int64_t defaultValue) const {
    return int64Of(value, defaultValue);
}

double CXmlProperty::getDouble(double defaultValue) const {
    return doubleOf(value, defaultValue);
}

bool CXmlProperty::getBool(bool defaultValue) const {
    return boolOf(value, defaultValue);
}

void CXmlProperty::setInt(int32_t number) {
    value = intToString(number);
}

void CXmlProperty::setDouble(double number) {
    // to_chars writes the shortest text that reads back as the same double, and 32 bytes hold any
    // double. The output is ASCII, so the Latin-1 conversion is exact; for example, 0.1 becomes
    // "0.1".
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    value = String::fromLatin1Text(buffer, int32_t(result.ptr - buffer));
}

void CXmlProperty::setBool(bool flag) {
    // Stored as "1" or "0", which boolOf reads back through its numeric path.
    value = String(flag ? "1" : "0");
}

P<CXmlProperty> CXmlProperty::clone() const {
    return createXmlProperty(name, value);
}

// ---- nodes -------------------------------------------------------------------

CXmlNode::CXmlNode(CXmlNode* parent, int32_t type, const String& value, int32_t line, int32_t column)
    : parent(parent), type(type), value(value), line(line), column(column) {}

// A child that something else still holds outlives this node; clearing its back pointer keeps it
// from pointing at freed memory. The check skips a child whose parent was already changed by
// appendChild on another node.
CXmlNode::~CXmlNode() {
    for (const P<CXmlNode>& child : children)
        if (child->parent == this) child->parent = nullptr;
}

// Only comment, text and CDATA nodes have text; for any other kind, getText returns a null String
// and setText leaves the value unchanged.
String CXmlNode::getText() const {
    return isTextKind(type) ? value : String();
}

void CXmlNode::setText(const String& text) {
    if (isTextKind(type)) value = text;
}

// Only the first child is read, so an element whose first child is an element gives a null String.
String CXmlNode::getChildText() const {
    return children.empty() ? String() : children.front()->getText();
}

CXmlNode* CXmlNode::setChildText(const String& text) {
    // A text child is created only when there are no children; otherwise the text goes to the
    // first child, and setText changes it only if that child is a text kind.
    if (children.empty()) appendChild(createXmlNode(this, xmlNodeText, u"").get());
    children.front()->setText(text);
    return this;
}

P<CXmlNode> CXmlNode::getChild(const String& name) const {
    for (const P<CXmlNode>& child : children)
        if (selectsAll(name) || nameMatches(child->value, name)) return child;
    return nullptr;
}

P<IEnum> CXmlNode::getChildren(const String& name) const {
    // Matches are gathered into a fresh array, so the enumeration does not see children added
    // after the call.
    P<IArray> selected = makeObject<CArray>();
    bool all = selectsAll(name);
    for (const P<CXmlNode>& child : children)
        if (all || nameMatches(child->value, name)) selected->add(child.get());
    return arrayToEnum(selected);
}

P<CXmlNode> CXmlNode::getFirstChild() const {
    return children.empty() ? nullptr : children.front();
}

P<CXmlNode> CXmlNode::addChild(int32_t kind, const String& text) {
    return appendChild(createXmlNode(this, kind, text).get());
}

P<CXmlNode> CXmlNode::appendChild(CXmlNode* node) {
    if (!node) return nullptr;
    // A child that kept pointing at a node it does not belong to would point
    // at freed memory once that node goes.
    node->parent = this;
    children.emplace_back(node);
    return node;
}

// Runs once per node. Swapping with an empty vector releases the old storage, which clear would
// keep. Once this has run, findValue finds nothing and every lookup goes through findProperty.
void CXmlNode::makeProperties() {
    if (properties) return;
    properties = makeObject<CArray>();
    for (const Attribute& attribute : attributes) properties->add(createXmlProperty(attribute.name, attribute.value).get());
    std::vector<Attribute>().swap(attributes);
}

P<IEnum> CXmlNode::getProperties() {
    makeProperties();
    return properties->createEnum();
}

// Exact, case-sensitive comparison, unlike the matching of child names.
const String* CXmlNode::findValue(const String& name) const {
    for (const Attribute& attribute : attributes)
        if (attribute.name == name) return &attribute.value;
    return nullptr;
}

// A linear scan that returns the first property with the name and skips entries that are not
// CXmlProperty objects.
CXmlProperty* CXmlNode::findProperty(const String& name) const {
    if (!properties) return nullptr;
    int32_t count = properties->getCount();
    for (int32_t i = 0; i < count; ++i) {
        auto* property = interfaceCast<CXmlProperty>(properties->get(i));
        if (property && property->getName() == name) return property;
    }
    return nullptr;
}

CXmlProperty* CXmlNode::findOrAddProperty(const String& name) {
    makeProperties();
    // A name that is already present is reused, so setting it twice does not add a duplicate; a
    // new property holds a null value until its setter runs.
    if (CXmlProperty* existing = findProperty(name)) return existing;
    P<CXmlProperty> added = createXmlProperty(name);
    properties->add(added.get());
    return added.get();
}

String CXmlNode::getPropertyString(const String& name, const String& defaultValue) const {
    // At most one of the two stores holds values, because makeProperties empties the attribute
    // list when it builds the array, so the order of the two lookups cannot change the result.
    if (const String* value = findValue(name)) return *value;
    CXmlProperty* property = findProperty(name);
    return property ? property->getString(defaultValue) : defaultValue;
}

int32_t CXmlNode::getPropertyInt(const String& name, int32_t defaultValue) const {
    if (const String* value = findValue(name)) return intOf(*value, defaultValue);
    CXmlProperty* property = findProperty(name);
    return property ? property->getInt(defaultValue) : defaultValue;
}

int64_t CXmlNode::getPropertyInt64(const String& name, int64_t defaultValue) const {
    if (const String* value = findValue(name)) return int64Of(*value, defaultValue);
    CXmlProperty* property = findProperty(name);
    return property ? property->getInt64(defaultValue) : defaultValue;
}

double CXmlNode::getPropertyDouble(const String& name, double defaultValue) const {
    if (const String* value = findValue(name)) return doubleOf(*value, defaultValue);
    CXmlProperty* property = findProperty(name);
    return property ? property->getDouble(defaultValue) : defaultValue;
}

bool CXmlNode::getPropertyBool(const String& name, bool defaultValue) const {
    if (const String* value = findValue(name)) return boolOf(*value, defaultValue);
    CXmlProperty* property = findProperty(name);
    return property ? property->getBool(defaultValue) : defaultValue;
}

CXmlNode* CXmlNode::setProperty(const String& name, const String& text) {
    findOrAddProperty(name)->setString(text);
    return this;
}

CXmlNode* CXmlNode::setProperty(const String& name, int32_t number) {
    findOrAddProperty(name)->setInt(number);
    return this;
}

CXmlNode* CXmlNode::setProperty(const String& name, double number) {
    findOrAddProperty(name)->setDouble(number);
    return this;
}

CXmlNode* CXmlNode::setProperty(const String& name, bool flag) {
    findOrAddProperty(name)->setBool(flag);
    return this;
}

void CXmlNode::removeProperty(const String& name) {
    // Converts the attributes even when the name is absent, so after any removal, reads go through
    // the property array.
    makeProperties();
    if (CXmlProperty* property = findProperty(name)) properties->remove(property);
}

P<CXmlNode> CXmlNode::clone() const {
    // The copy starts without a parent. Its property objects are cloned rather than shared, and
    // its children are cloned recursively, with appendChild pointing each one at the copy.
    P<CXmlNode> copy = createXmlNode(nullptr, type, value);
    copy->attributes = attributes;
    if (properties) {
        copy->properties = makeObject<CArray>();
        int32_t count = properties->getCount();
        for (int32_t i = 0; i < count; ++i)
            if (auto* property = interfaceCast<CXmlProperty>(properties->get(i)))
                copy->properties->add(property->clone().get());
    }
    copy->children.reserve(children.size());
    for (const P<CXmlNode>& child : children) copy->appendChild(child->clone().get());
    return copy;
}

P<CXmlNode> createXmlNode(CXmlNode* parent, int32_t type, const String& value) {
    return makeObject<CXmlNode>(parent, type, value);
}

P<CXmlNode> createXmlNode(CXmlNode* parent, int32_t type, const char16_t* value) {
    return makeObject<CXmlNode>(parent, type, String::fromWCharText(value));
}

P<CXmlProperty> createXmlProperty(const String& name, const String& value) {
    return makeObject<CXmlProperty>(name, value);
}

P<CXmlProperty> createXmlProperty(const String& name) {
    return makeObject<CXmlProperty>(name, String());
}

P<CXmlNode> nextXmlNode(IEnum* enumeration) {
    P<IBase> element = enumeration->nextElement();
    return interfaceCast<CXmlNode>(element.get());
}

P<CXmlProperty> nextXmlProperty(IEnum* enumeration) {
    P<IBase> element = enumeration->nextElement();
    return interfaceCast<CXmlProperty>(element.get());
}

}  // namespace vexa
