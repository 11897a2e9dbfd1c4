/*
 * Reads an XCU document into a tree of nodes and properties. CXcu::load parses the stream as UTF-8
 * and loads the root element as a node. Each node collects its child node and prop elements
 * recursively, and each property keeps the content of its value elements. Element names and node
 * lookups ignore case through foldCase.
 */
#include "core/Xcu.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "framework/core/Create.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::components {

namespace {

std::u16string fromWx(const wxString& text) {
    return vexa::fromWxString(text).toU16();
}

bool isElement(const wxXmlNode* node, const char16_t* lowerName) {
    return node->GetType() == wxXML_ELEMENT_NODE && foldCase(fromWx(node->GetName())) == lowerName;
}

std::u16string nameOf(const wxXmlNode* element) {
    return fromWx(element->GetAttribute("oor:name", wxEmptyString));
}

}  // namespace

std::u16string foldCase(const std::u16string& text) {
    return vexa::String::fromU16(text).toLowerCase().toU16();
}

void CXcuProperty::load(const wxXmlNode* element) {
    name = nameOf(element);
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext())
        if (isElement(child, u"value")) value = fromWx(child->GetNodeContent());
}

void CXcuNode::load(const wxXmlNode* element) {
    name = nameOf(element);
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (isElement(child, u"node")) {
            vexa::P<CXcuNode> node = vexa::makeObject<CXcuNode>();
            node->load(child);
            nodes.push_back(node);
        } else if (isElement(child, u"prop")) {
            vexa::P<CXcuProperty> property = vexa::makeObject<CXcuProperty>();
            property->load(child);
            properties.push_back(property);
        }
    }
}

vexa::P<CXcuNode> CXcuNode::findNode(const std::u16string& wanted) const {
    const std::u16string lower = foldCase(wanted);
    for (const vexa::P<CXcuNode>& node : nodes)
        if (foldCase(node->getName()) == lower) return node;
    return nullptr;
}

void CXcu::load(wxInputStream& stream) {
    // A broken manifest is the installation's error to report, not a message
    // box of the toolkit's own.
    wxLogNull quiet;
    wxXmlDocument document;
    // On a parse failure or a missing root, the tree stays as it was and no error reaches the
    // caller.
    if (!document.Load(stream, "UTF-8") || !document.GetRoot()) return;
    CXcuNode::load(document.GetRoot());
}

}  // namespace plv::components
