/*
 * Converts one project-file entry and one property to XML and back. A translation element has an
 * "id" attribute and a "flags" attribute joined with "|". It also has optional source,
 * source_before, target and comment child elements. Reading joins the text and CDATA pieces of
 * each child and normalizes their line ends. Texts made only of blanks are written as CDATA so
 * that they survive a later read.
 */
#include "formats/pvproj/PVTranslation.h"

#include "formats/text/StringTokenizerEnum.h"

namespace plv::formats::pvproj {

namespace {

const vexa::String idAttribute("id");
const vexa::String flagsAttribute("flags");
const vexa::String nameAttribute("name");

// An empty text counts as blank. Callers check for empty text separately before choosing CDATA.
bool isBlank(std::u16string_view text) {
    for (char16_t c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') return false;
    }
    return true;
}

// The whole text of an element: a reader may split it into several text and
// CDATA nodes, and all of them belong to the value.
std::u16string elementText(const vexa::CXmlNode& element) {
    std::u16string text;
    forEachXmlChild(element, [&](const vexa::P<vexa::CXmlNode>& child) {
        const int32_t type = child->getType();
        if (type == vexa::xmlNodeText || type == vexa::xmlNodeCDATA) text += child->getText().toU16();
    });
    return text;
}

// A text made only of blanks and line breaks goes into a CDATA section: the
// XML reader drops blank text nodes, and such a translation would be lost.
void appendTextElement(vexa::CXmlNode& parent, const char* name, const std::u16string& text) {
    // An empty text writes no element, so on reading that field keeps the value it already had.
    if (text.empty()) return;
    vexa::P<vexa::CXmlNode> element = vexa::createXmlNode(nullptr, vexa::xmlNodeElement, vexa::String(name));
    const int32_t type = isBlank(text) ? vexa::xmlNodeCDATA : vexa::xmlNodeText;
    element->appendChild(vexa::createXmlNode(nullptr, type, vexa::String::fromU16(text)).get());
    parent.appendChild(element.get());
}

}  // namespace

// Works in two passes. The first drops the "\r" of every "\r\n". The second drops a "\r" that
// directly follows "\n". For example, "a\r\nb\n\rc" becomes "a\nb\n\rc" after the first pass and
// "a\nb\nc" after the second. A lone "\r" between other characters, as in "a\rb", is kept.
std::u16string normalizeLineEnds(std::u16string_view text) {
    std::u16string once;
    once.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        once += text[i];
    }
    std::u16string result;
    result.reserve(once.size());
    for (size_t i = 0; i < once.size(); ++i) {
        result += once[i];
        if (once[i] == u'\n' && i + 1 < once.size() && once[i + 1] == u'\r') ++i;
    }
    return result;
}

CPVTranslation::CPVTranslation(core::IProject* project) : CTranslationBase(project) {}

CPVTranslation::~CPVTranslation() = default;

void CPVTranslation::writeToXml(const vexa::P<vexa::CXmlNode>& parent) {
    vexa::P<vexa::CXmlNode> element = vexa::createXmlNode(nullptr, vexa::xmlNodeElement, vexa::String("translation"));
    element->setProperty(idAttribute, vexa::String::fromU16(getId()));
    std::u16string flags;
    // Each flag ends with "|": a hidden entry marked for revisit gives "hidden|revisit|". With
    // neither flag set, the attribute is still written, empty.
    if (!isVisible()) flags += u"hidden|";
    if (isRevisit()) flags += u"revisit|";
    element->setProperty(flagsAttribute, vexa::String::fromU16(flags));
    appendTextElement(*element, "source", getDefaultText());
    appendTextElement(*element, "source_before", getDefaultTextBefore());
    appendTextElement(*element, "target", getTranslation());
    appendTextElement(*element, "comment", getComment());
    parent->appendChild(element.get());
}

void CPVTranslation::readFromXml(const vexa::P<vexa::CXmlNode>& element) {
    setId(element->getPropertyString(idAttribute, vexa::String()).toU16());

    // Tokens are lower-cased before comparison, so "Hidden" also matches. Unknown or empty tokens
    // change nothing. Flags are only ever set here, never cleared.
    auto tokens = vexa::makeObject<CStringTokenizerEnum>(element->getPropertyString(flagsAttribute, vexa::String()),
                                                         u'|');
    while (tokens->hasMoreElements()) {
        const vexa::String part = tokens->nextToken().toLowerCase();
        if (part == vexa::String("hidden"))
            setVisible(false);
        else if (part == vexa::String("revisit"))
            setRevisit(true);
    }

    forEachXmlChild(*element, [&](const vexa::P<vexa::CXmlNode>& child) {
        if (child->getType() != vexa::xmlNodeElement) return;
        const vexa::String name = child->getValue();
        if (name == vexa::String("source")) {
            setDefaultText(normalizeLineEnds(elementText(*child)));
        } else if (name == vexa::String("target")) {
            setTranslation(normalizeLineEnds(elementText(*child)));
        } else if (name == vexa::String("comment")) {
            setComment(normalizeLineEnds(elementText(*child)));
        } else if (name == vexa::String("source_before")) {
            setDefaultTextBefore(normalizeLineEnds(elementText(*child)));
            // The diff is built only if source and source_before are both non-empty at this point.
            // Since children are read in file order, source has to come first, which is the order
            // writeToXml writes them.
            if (!getDefaultTextBefore().empty() && !getDefaultText().empty()) updateDiff();
        }
    });
}

vexa::P<core::ITranslation> CPVTranslation::clone() {
    // The copy belongs to the same project as this entry.
    auto copy = vexa::makeObject<CPVTranslation>(getProject().get());
    copy->assign(this);
    return copy;
}

CPVProperty::CPVProperty() = default;

CPVProperty::~CPVProperty() = default;

void CPVProperty::readFromXml(const vexa::P<vexa::CXmlNode>& node) {
    name = node->getPropertyString(nameAttribute, vexa::String());
    // The value is taken as joined text, without the line-end normalization used for translations.
    value = vexa::String::fromU16(elementText(*node));
}

void CPVProperty::writeToXml(const vexa::P<vexa::CXmlNode>& parent) {
    vexa::P<vexa::CXmlNode> element = vexa::createXmlNode(nullptr, vexa::xmlNodeElement, vexa::String("property"));
    element->setProperty(nameAttribute, name);
    // An empty value is written as a text node. A non-empty value made only of blanks is written
    // as CDATA.
    const int32_t type = !value->isEmpty() && isBlank(value.toU16()) ? vexa::xmlNodeCDATA : vexa::xmlNodeText;
    element->appendChild(vexa::createXmlNode(nullptr, type, value).get());
    parent->appendChild(element.get());
}

}  // namespace plv::formats::pvproj
