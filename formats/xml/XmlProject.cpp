/*
 * Turns an XML document of any shape into a project whose entries point into the parsed tree.
 * Loading parses the stream and walks it with collect to build text and attribute entries. Only
 * after that does it hand the new document and entries to the project. Each entry keeps a
 * reference to its node or attribute, so reading or setting a translation goes straight to the
 * tree. Saving serialises that same document.
 */
#include "formats/xml/XmlProject.h"

#include "core/TranslationFilterFolder.h"
#include "core/TranslationFilterID.h"
#include "formats/core/LanguageFileHelpers.h"
#include "formats/core/ProjectExceptions.h"
#include "framework/core/Errors.h"
#include "framework/services/StreamManager.h"
#include "framework/win32/SafeSave.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::formats::xml {
namespace {

// "Error loading from stream." with what the reader found wrong.
class CXmlLoadError : public core::CProjectExceptionErrorLoadingFromStream {
public:
    // Every framework error raised while parsing or walking becomes this type, so callers can
    // catch the loading-from-stream error alone. The cause's message is added after a space, which
    // makes the message longer than the base text.
    CXmlLoadError(core::IProject* project, const vexa::CException& cause)
        : CProjectExceptionErrorLoadingFromStream(project) {
        setMessage(getMessage() + " " + cause.getMessage());
    }
    CXmlLoadError(const CXmlLoadError& other) = default;
    VEXA_EXCEPTION_CLONE(CXmlLoadError)
};

// Comments and CDATA sections count as text, so <c><!--only a comment--></c> gives the entry c
// with the comment's content.
bool holdsText(int type) {
    return type == vexa::xmlNodeText || type == vexa::xmlNodeComment || type == vexa::xmlNodeCDATA;
}

// The node whose value is the element's text, or null.
vexa::CXmlNode* textNodeOf(const vexa::CXmlNode& element) {
    // Only the first child is looked at. In <p><i>x</i> tail</p> that child is an element, so p
    // has no text even though a text node follows it.
    const auto& children = element.getChildNodes();
    if (children.empty() || !holdsText(children.front()->getType())) return nullptr;
    return children.front().get();
}

}  // namespace

CXmlProject::CXmlProject() = default;

CXmlProject::~CXmlProject() = default;

vexa::P<core::IProject> newXmlProject() { return vexa::makeObject<CXmlProject>(); }

void CXmlProject::loadFromFile(const vexa::P<vexa::IURI>& uri) {
    orv_lang::CLanguageID language = core::detectLanguageID(uri);
    // A stream that cannot be opened throws here, outside readDocument, so it stays the
    // framework's own error and is not turned into the load error.
    vexa::P<vexa::IInStream> stream = vexa::openInStream(uri.get(), vexa::streamShareRead);
    std::vector<vexa::P<core::ITranslation>> found;
    vexa::P<vexa::CXmlDocument> loaded = readDocument(stream.get(), found);
    setTargetLanguage(language);
    document = loaded;
    // The swap hands the old entries to found, which goes away at the end of the call, so the new
    // list replaces the old one instead of extending it.
    entries.swap(found);
}

// Unlike loading from a file, no language is set, the new entries are appended after those already
// held, and the document is replaced.
void CXmlProject::loadFromStream(const vexa::P<vexa::IInStream>& stream) {
    std::vector<vexa::P<core::ITranslation>> found;
    vexa::P<vexa::CXmlDocument> loaded = readDocument(stream.get(), found);
    document = loaded;
    entries.insert(entries.end(), found.begin(), found.end());
}

vexa::P<vexa::CXmlDocument> CXmlProject::readDocument(vexa::IInStream* stream,
                                                      std::vector<vexa::P<core::ITranslation>>& found) {
    try {
        auto loaded = vexa::makeObject<vexa::CXmlDocument>(vexa::String("utf-8"), vexa::String("1.0"));
        loaded->load(stream);
        collect(loaded->getRootNode(), std::u16string(), found);
        return loaded;
    } catch (const vexa::CException& error) {
        // Failures of collect are caught here too, not only those of load.
        throw CXmlLoadError(this, error);
    }
}

// Document order, an element's own entries before those of its descendants.
// Ids are not unique: siblings of one name share theirs.
void CXmlProject::collect(const vexa::P<vexa::CXmlNode>& node, std::u16string path,
                          std::vector<vexa::P<core::ITranslation>>& found) {
    // Text, comment and other non-element nodes end the walk here, so only elements add a name to
    // the path.
    if (node->getType() != vexa::xmlNodeElement) return;
    path += node->getValue().toU16();
    vexa::CXmlNode* text = textNodeOf(*node);
    // An empty first text node makes the element count as textless, so its attributes are taken
    // instead.
    if (text && !text->getValue().toU16().empty()) {
        auto entry = vexa::makeObject<CXmlTextTranslation>(this, node);
        entry->setId(path);
        found.push_back(entry);
    } else {
        // Attributes become entries only for elements without text. <item a="v">Hello</item> gives
        // just item, while <a x="1" y="2"/> gives a.x and a.y.
        vexa::P<vexa::IEnum> attributes = node->getProperties();
        while (attributes->hasMoreElements()) {
            vexa::P<vexa::CXmlProperty> attribute = vexa::nextXmlProperty(attributes.get());
            if (!attribute) continue;
            auto entry = vexa::makeObject<CXmlPropertyTranslation>(this, attribute);
            entry->setId(path + u"." + attribute->getName().toU16());
            found.push_back(entry);
        }
    }
    const auto& children = node->getChildNodes();
    if (children.empty()) return;
    // The separator is added after the element's own entries took the path without it. path is a
    // copy in each call, so siblings never see each other's names: root gives root.item.
    path += u'.';
    for (const auto& child : children) collect(child, path, found);
}

void CXmlProject::requireDocument() {
    // Another format's entries carry no element structure to write them into.
    if (!document)
        throw core::CProjectException(
            this, vexa::String("This project cannot be saved as an XML file: an XML file is saved only over the "
                               "document it was opened from."));
}

void CXmlProject::saveToFile(const vexa::P<vexa::IURI>& uri) {
    requireDocument();
    vexa::win32::saveFile(uri.get(), [&](vexa::IOutStream& stream) { document->save(&stream); });
}

void CXmlProject::saveToStream(const vexa::P<vexa::IOutStream>& stream) {
    requireDocument();
    document->save(stream.get());
}

vexa::P<core::ITranslation> CXmlProject::getTranslationAt(int32_t index) {
    // Negative or too large indices throw an invalid-argument error naming the parameter and this
    // method.
    if (index < 0 || size_t(index) >= entries.size())
        throw vexa::CInvalidArgError(vexa::String("index"), vexa::String("CXmlProject::getTranslationAt"));
    return entries[size_t(index)];
}

std::vector<vexa::P<core::ITranslationFilter>> CXmlProject::getFilters() {
    std::vector<vexa::P<core::ITranslationFilter>> filters = CProjectBase::getFilters();
    auto folder = vexa::makeObject<filter::CTranslationFilterFolder>(
        vexa::localizeWx(vexa::String("plv.formats.xml.filter.ID.name"), vexa::String("ID")), idFilterGuid.get());
    filters.push_back(folder);
    // Every entry id is fed to the ID filter with "." as separator; same-named siblings pass the
    // same id more than once. The filter's top-level children then go under the localized folder,
    // which is sorted and comes after the base filters.
    auto ids = vexa::makeObject<filter::CTranslationFilterID>(wxString("."));
    for (const auto& entry : entries) ids->addID(entry->getId());
    for (int32_t i = 0; i < ids->getChildCount(); ++i) folder->addChild(ids->getChild(i));
    folder->sortChildren();
    return filters;
}

// The copy has neither entries nor a document, so saving it is refused by requireDocument.
vexa::P<core::IProject> CXmlProject::clone() { return vexa::makeObject<CXmlProject>(); }

CXmlTextTranslation::CXmlTextTranslation(core::IProject* project, const vexa::P<vexa::CXmlNode>& element)
    : CTranslationBase(project), element(element) {}

std::u16string CXmlTextTranslation::getTranslation() {
    // The text is read from the document on every call, so changes other code makes to the node
    // show up at once.
    vexa::CXmlNode* text = textNodeOf(*element);
    return text ? text->getValue().toU16() : std::u16string();
}

void CXmlTextTranslation::setTranslation(const std::u16string& text) {
    // An element without children gets a new text node, and one whose first child holds text has
    // that node's text replaced. One whose first child is an element is left untouched, and the
    // text goes nowhere.
    if (element->getChildNodes().empty()) {
        element->addChild(vexa::xmlNodeText, vexa::String::fromU16(text));
    } else if (vexa::CXmlNode* node = textNodeOf(*element)) {
        node->setText(vexa::String::fromU16(text));
    }
}

vexa::P<core::ITranslation> CXmlTextTranslation::clone() {
    // Edits made through the copy change only the cloned element, not the document.
    auto copy = vexa::makeObject<CXmlTextTranslation>(getProject().get(), element->clone());
    copy->assign(this);
    return copy;
}

CXmlPropertyTranslation::CXmlPropertyTranslation(core::IProject* project,
                                                 const vexa::P<vexa::CXmlProperty>& attribute)
    : CTranslationBase(project), attribute(attribute) {}

vexa::P<core::ITranslation> CXmlPropertyTranslation::clone() {
    auto copy = vexa::makeObject<CXmlPropertyTranslation>(getProject().get(), attribute->clone());
    copy->assign(this);
    return copy;
}

}  // namespace plv::formats::xml
