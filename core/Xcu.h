// The part of a dictionary package's "dictionaries.xcu" manifest that
// installation reads: nested "node" elements with "prop" elements holding a
// "value", each named by its "oor:name" attribute.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/Object.h"

class wxInputStream;
class wxXmlNode;

namespace plv::components {

class CXcuBase : public vexa::CObject {
public:
    const std::u16string& getName() const { return name; }

protected:
    std::u16string name;
};

class CXcuProperty : public CXcuBase {
public:
    // Takes the name and the text of the last "value" child.
    void load(const wxXmlNode* element);
    const std::u16string& getValue() const { return value; }

private:
    std::u16string value;
};

class CXcuNode : public CXcuBase {
public:
    void load(const wxXmlNode* element);

    // The first child node of that name, ignoring case; null when none.
    vexa::P<CXcuNode> findNode(const std::u16string& name) const;
    int32_t getNodeCount() const { return int32_t(nodes.size()); }
    vexa::P<CXcuNode> getNode(int32_t index) const { return nodes.at(size_t(index)); }
    int32_t getPropertyCount() const { return int32_t(properties.size()); }
    vexa::P<CXcuProperty> getProperty(int32_t index) const { return properties.at(size_t(index)); }

private:
    std::vector<vexa::P<CXcuNode>> nodes;
    std::vector<vexa::P<CXcuProperty>> properties;
};

// The document: the node of the root element.
class CXcu : public CXcuNode {
public:
    // Parses UTF-8 XML; a document that does not parse stays empty.
    void load(wxInputStream& stream);
};

// Letter case folded the same way whatever the process locale.
std::u16string foldCase(const std::u16string& text);

}  // namespace plv::components
