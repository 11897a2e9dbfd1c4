// The leaves of a project file: an entry kept in a "translation" element and
// a free name/value pair kept in a "property" element.
#pragma once

#include "formats/core/TranslationBase.h"
#include "framework/services/XmlNode.h"

namespace plv::formats::pvproj {

class CPVTranslation : public core::CTranslationBase {
public:
    // The project is not counted and may be null.
    explicit CPVTranslation(core::IProject* project);
    ~CPVTranslation() override;

    // Appends a "translation" element for this entry to the parent.
    virtual void writeToXml(const vexa::P<vexa::CXmlNode>& parent);
    // Fills the entry from a "translation" element; sets no modified flag.
    virtual void readFromXml(const vexa::P<vexa::CXmlNode>& element);

    // The format has no placeholder collector.
    core::PlaceholderList getPlaceholders() override { return {}; }
    // The default text before is not carried over, as assign defines.
    vexa::P<core::ITranslation> clone() override;
};

class CPVProperty : public vexa::CObject {
public:
    CPVProperty();
    ~CPVProperty() override;

    // Any element: the name from its "name" attribute, the value its text.
    void readFromXml(const vexa::P<vexa::CXmlNode>& node);
    // Appends a "property" element, with a text node even for an empty value.
    void writeToXml(const vexa::P<vexa::CXmlNode>& parent);

    const vexa::String& getName() const { return name; }
    const vexa::String& getValue() const { return value; }
    void setName(const vexa::String& text) { name = text; }
    void setValue(const vexa::String& text) { value = text; }

private:
    vexa::String name;
    vexa::String value;
};

// "\r\n" and then any remaining "\n\r" become "\n"; a lone "\r" stays.
std::u16string normalizeLineEnds(std::u16string_view text);

// The children of an XML node, in document order, whatever their kind.
template <class Visit>
void forEachXmlChild(const vexa::CXmlNode& node, Visit&& visit) {
    vexa::P<vexa::IEnum> children = node.getChildren(vexa::String());
    while (children && children->hasMoreElements()) {
        if (vexa::P<vexa::CXmlNode> child = vexa::nextXmlNode(children.get())) visit(child);
    }
}

}  // namespace plv::formats::pvproj
