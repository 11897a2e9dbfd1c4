// The project of an XML file of any shape: every element with text is an
// entry, and so is every attribute of an element without text; the entry's
// identifier is the path of element names from the root. Texts are read from
// and written into the document in place, so saving writes the same document
// with the edited texts.
#pragma once

#include <vector>

#include "core/GuidConstant.h"
#include "formats/core/ProjectBase.h"
#include "formats/core/TranslationBase.h"
#include "framework/services/XmlDocument.h"

namespace plv::formats::xml {

class CXmlProject : public core::CProjectBase {
public:
    static inline constinit core::CGuidConstant formatGuid{"C306A04F-1423-477f-B2F3-234FD4E50AA6"};
    static inline constinit core::CGuidConstant idFilterGuid{"29CFC175-1AE2-4DEE-899B-24825C2A0587"};

    CXmlProject();
    ~CXmlProject() override;

    // The target language comes from the file's name or folders. The file is
    // read whole before the project takes it over: a failed load leaves the
    // project as it was.
    void loadFromFile(const vexa::P<vexa::IURI>& uri) override;
    void loadFromStream(const vexa::P<vexa::IInStream>& stream) override;
    // Through the saving helper; a project that holds no document (made
    // empty, cloned or filled from another format) is refused with an error.
    void saveToFile(const vexa::P<vexa::IURI>& uri) override;
    void saveToStream(const vexa::P<vexa::IOutStream>& stream) override;
    vexa::P<vexa::IGUID> getFormatGuid() override { return formatGuid.get(); }
    int32_t getTranslationCount() override { return int32_t(entries.size()); }
    vexa::P<core::ITranslation> getTranslationAt(int32_t index) override;
    vexa::String getDefaultFileName() override { return vexa::String(); }
    std::vector<vexa::P<core::ITranslationFilter>> getFilters() override;
    // An XML file's structure cannot be made from another project's entries.
    void assign(const vexa::P<core::IProject>&) override {}
    vexa::P<core::IProject> clone() override;
    // Empties the entry list; the document stays and is saved unchanged.
    void clear() override { entries.clear(); }

    const vexa::P<vexa::CXmlDocument>& getDocument() const { return document; }

private:
    vexa::P<vexa::CXmlDocument> readDocument(vexa::IInStream* stream, std::vector<vexa::P<core::ITranslation>>& found);
    void collect(const vexa::P<vexa::CXmlNode>& node, std::u16string path,
                 std::vector<vexa::P<core::ITranslation>>& found);
    void requireDocument();

    std::vector<vexa::P<core::ITranslation>> entries;
    vexa::P<vexa::CXmlDocument> document;
};

// An element's text: the first child when that is a text, comment or CDATA node.
class CXmlTextTranslation : public core::CTranslationBase {
public:
    CXmlTextTranslation(core::IProject* project, const vexa::P<vexa::CXmlNode>& element);

    std::u16string getTranslation() override;
    // Into the document only: neither the modified flag nor the base's text.
    void setTranslation(const std::u16string& text) override;
    bool isTranslated() override { return !getTranslation().empty(); }
    core::PlaceholderList getPlaceholders() override { return {}; }
    // Over a copy of the element, which is not in the document.
    vexa::P<core::ITranslation> clone() override;

private:
    vexa::P<vexa::CXmlNode> element;
};

class CXmlPropertyTranslation : public core::CTranslationBase {
public:
    CXmlPropertyTranslation(core::IProject* project, const vexa::P<vexa::CXmlProperty>& attribute);

    std::u16string getTranslation() override { return attribute->getValue().toU16(); }
    void setTranslation(const std::u16string& text) override { attribute->setValue(vexa::String::fromU16(text)); }
    bool isTranslated() override { return !getTranslation().empty(); }
    core::PlaceholderList getPlaceholders() override { return {}; }
    vexa::P<core::ITranslation> clone() override;

private:
    vexa::P<vexa::CXmlProperty> attribute;
};

vexa::P<core::IProject> newXmlProject();

}  // namespace plv::formats::xml
