/*
 * Loads and saves XML documents as trees of CXmlNode. Loading reads all the bytes and settles the
 * encoding from a byte-order mark or the declaration. It turns the text into UTF-8 and takes out
 * any document type declaration. It then builds the tree in one pass over expat's events
 * (CEventBuilder). If that pass gives up or fails, the text is parsed again by TinyXML and copied
 * node by node (CTreeCopy), so both paths give the same tree. Saving picks a byte-order mark and a
 * character range from the document's encoding. It prints the prolog, root and epilog through
 * CXmlPrinter into one UTF-8 string, and only then opens and writes the stream, re-encoding the
 * text when the mark calls for it.
 */
#include "framework/services/XmlDocument.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include <expat.h>
#include <tinyxml.h>

#include "framework/core/CharEncoding.h"
#include "framework/core/Errors.h"
#include "framework/core/Number.h"
#include "framework/core/StringFormat.h"
#include "framework/services/StreamManager.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/TextFile.h"
#include "framework/services/TinyXmlInput.h"
#include "framework/services/URI.h"

namespace vexa {

namespace {

enum class Charset { none, utf8, utf16, latin1, windows1252, ascii, otherUnicodeForm, other };

Charset classifyEncoding(const std::string& name) {
    std::string upper;
    // Only ASCII letters are folded to upper case, so "utf-8" and "Utf8" both classify as utf8.
    for (char c : name) upper.push_back(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
    if (upper.empty()) return Charset::none;
    if (upper == "UTF-8" || upper == "UTF8") return Charset::utf8;
    if (upper == "UTF-16") return Charset::utf16;
    for (const char* alias : {"ISO-8859-1", "ISO8859-1", "ISO_8859-1", "LATIN1", "LATIN-1", "L1", "CP819", "IBM819"})
        if (upper == alias) return Charset::latin1;
    for (const char* alias : {"WINDOWS-1252", "CP1252", "X-CP1252"})
        if (upper == alias) return Charset::windows1252;
    for (const char* alias : {"US-ASCII", "ASCII", "ISO646-US"})
        if (upper == alias) return Charset::ascii;
    // Any other name that begins with UTF or UCS, such as UTF-16LE or UCS-2, is a Unicode form:
    // save refuses it, and load refuses it unless the bytes are all ASCII.
    if (upper.compare(0, 3, "UTF") == 0 || upper.compare(0, 3, "UCS") == 0) return Charset::otherUnicodeForm;
    return Charset::other;
}

bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The prefix must be given in lower case, since only the text side is folded.
bool startsWithIgnoringCase(const std::string& text, size_t at, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (at + i >= text.size()) return false;
        char c = text[at + i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The encoding named by the declaration at the start of the bytes, read before
// the text is decoded; empty when there is no declaration or it names none.
// It reads the declaration the way TinyXML will, so that the text is decoded
// by the same name that the document then reports.
std::string declaredEncoding(const std::string& bytes) {
    // Example: for `  <?xml version="1.0" encoding='latin1'?>` the leading space is skipped,
    // "<?xml" matches, version and encoding are read, the "?" is stepped over, and "latin1" is
    // returned when the loop meets ">".
    size_t n = bytes.size();
    size_t at = 0;
    auto skipSpace = [&] {
        while (at < n && isXmlSpace(bytes[at])) ++at;
    };
    skipSpace();
    if (!startsWithIgnoringCase(bytes, at, "<?xml")) return {};
    at += 5;
    // Name, "=", then a value in quotes or up to white space, "/" or ">";
    // false where TinyXML would fail.
    auto readAttribute = [&](std::string* value) {
        while (at < n && !isXmlSpace(bytes[at]) && bytes[at] != '=' && bytes[at] != '>') ++at;
        skipSpace();
        // A name with no "=" after it makes the whole declaration unreadable, so no encoding is
        // reported.
        if (at >= n || bytes[at] != '=') return false;
        ++at;
        skipSpace();
        if (at < n && (bytes[at] == '"' || bytes[at] == '\'')) {
            // The value runs to the next quote of the same kind, so the other kind of quote may
            // appear inside it.
            size_t close = bytes.find(bytes[at], at + 1);
            if (close == std::string::npos) return false;
            if (value) *value = bytes.substr(at + 1, close - at - 1);
            at = close + 1;
            return true;
        }
        size_t start = at;
        while (at < n && !isXmlSpace(bytes[at]) && bytes[at] != '/' && bytes[at] != '>') {
            if (bytes[at] == '"' || bytes[at] == '\'') return false;
            ++at;
        }
        if (value) *value = bytes.substr(start, at - start);
        return true;
    };
    std::string encoding;
    // Attributes other than encoding, version and standalone are skipped a word at a time; a later
    // encoding attribute overwrites an earlier one.
    while (at < n) {
        if (bytes[at] == '>') return encoding;
        skipSpace();
        if (startsWithIgnoringCase(bytes, at, "encoding")) {
            if (!readAttribute(&encoding)) return {};
        } else if (startsWithIgnoringCase(bytes, at, "version") || startsWithIgnoringCase(bytes, at, "standalone")) {
            if (!readAttribute(nullptr)) return {};
        } else {
            while (at < n && bytes[at] != '>' && !isXmlSpace(bytes[at])) ++at;
        }
    }
    // If the bytes end before any ">", the declaration never closed, and no encoding is reported
    // even if one was read.
    return {};
}

// Load uses this to decide whether a declared encoding it cannot decode still allows the file:
// bytes that are all ASCII are read as UTF-8.
bool isAscii(const std::string& bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

[[noreturn]] void throwParseError(IURI* uri, int32_t line, const String& description) {
    // A line of 0 or less is unknown and prints as "?"; the error for a document without a root
    // passes 0.
    String lineText = line > 0 ? intToString(line) : String("?");
    String message;
    if (uri) {
        message = localize(String("vexa.CXmlDocument.XMLParseError.file_and_line"),
                           String("XML Parse Error in file '%FILE%', line %LINE%."))
                      .replace(String("%LINE%"), lineText)
                      .replace(String("%FILE%"), uri->getFileName());
    } else {
        message = localize(String("vexa.CXmlDocument.XMLParseError.line"), String("XML Parse Error, line %LINE%."))
                      .replace(String("%LINE%"), lineText);
    }
    // The localized header and the parser's own description are separated by a blank line.
    throw CParseError(message + "\n\n" + description);
}

int32_t nodeTypeOf(const TiXmlNode& node) {
    switch (node.Type()) {
        case TiXmlNode::TINYXML_DOCUMENT:
            return xmlNodeDocument;
        case TiXmlNode::TINYXML_ELEMENT:
            return xmlNodeElement;
        case TiXmlNode::TINYXML_COMMENT:
            return xmlNodeComment;
        case TiXmlNode::TINYXML_TEXT:
            // Kept space comes as CDATA, and is text.
            return node.ToText()->CDATA() && node.ValueStr().rfind(tinyxml::keptSpaceMark, 0) != 0 ? xmlNodeCDATA
                                                                                                    : xmlNodeText;
        case TiXmlNode::TINYXML_DECLARATION:
            return xmlNodeDeclaration;
        default:
            return xmlNodeOther;
    }
}

// The UTF-8 bytes of a text: the string's own when it holds UTF-8.
std::string_view utf8Of(const String& text, std::string& holder) {
    // A String that already holds UTF-8 is viewed in place with no copy; any other string is
    // converted into holder, which must outlive the returned view.
    if (text->isType(CUTF8CharEncoding::typeCode))
        return {static_cast<const char*>(text->getData()), size_t(text->getByteLength())};
    holder = text.toUTF8();
    return holder;
}

// A comment's terminator inside its text would end it early and turn the
// rest into markup.
std::string defuseComment(const std::string& text) {
    std::string out;
    size_t from = 0;
    // Example: "a-->b-->" becomes "a--&gt;b--&gt;".
    for (size_t at; (at = text.find("-->", from)) != std::string::npos; from = at + 3) {
        out.append(text, from, at - from);
        out.append("--&gt;");
    }
    out.append(text, from, std::string::npos);
    return out;
}

bool isWritable(uint32_t c, CXmlDocument::CXmlPrinter::ECharacterRange range) {
    switch (range) {
        case CXmlDocument::CXmlPrinter::rangeLatin1:
            // rangeLatin1 leaves out 0x80 to 0x9F, so those code points are unwritable even in a
            // Latin-1 file.
            return c < 0x80 || (c >= 0xA0 && c <= 0xFF);
        case CXmlDocument::CXmlPrinter::rangeASCII:
            return c < 0x80;
        default:
            return true;
    }
}

// The code point of the UTF-8 sequence at `at` and its length; an invalid
// sequence is taken as one byte standing for itself.
uint32_t decodeUTF8At(std::string_view text, size_t at, size_t& length) {
    auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte alone sets the length: 0xC0 to 0xDF gives two, 0xE0 to 0xEF three, 0xF0 and
    // above four; a continuation byte found in the lead position counts as one byte.
    length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || at + length > text.size()) {
        length = 1;
        return lead;
    }
    // 0x3F >> (length - 1) keeps the payload bits of the lead. Example: C3 A9 gives (0xC3 & 0x1F)
    // << 6 | 0x29 = 0xE9.
    uint32_t c = lead & (0x3F >> (length - 1));
    for (size_t k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(text[at + k]);
        // A byte that is not a continuation ends the attempt; only the lead is consumed, and the
        // next byte is then read on its own.
        if ((next & 0xC0) != 0x80) {
            length = 1;
            return lead;
        }
        c = c << 6 | (next & 0x3F);
    }
    return c;
}

void appendHexReference(std::string& out, uint32_t c, const char* format) {
    char reference[16];
    // A decoded code point has at most 21 bits, six hex digits, so with "&#x" and ";" the
    // reference fits in 16 bytes.
    int n = std::snprintf(reference, sizeof reference, format, c);
    out.append(reference, size_t(n));
}

}  // namespace

// ---- printer -----------------------------------------------------------------

CXmlDocument::CXmlPrinter::CXmlPrinter(ECharacterRange range) : range(range) {}

void CXmlDocument::CXmlPrinter::escape(std::string_view text, std::string& out, bool keepLineControls,
                                       ECharacterRange range) {
    // Runs of bytes that need no change are copied whole by flush; plain marks where the current
    // run began and moves past each byte that is escaped.
    size_t plain = 0;
    auto flush = [&](size_t i) {
        if (i > plain) out.append(text.data() + plain, i - plain);
    };
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // Most of a text needs no escape and is copied in runs.
        if (c >= 0x80 ? range == rangeUnicode
                      : c >= 32 && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'') {
            ++i;
            continue;
        }
        flush(i);
        switch (c) {
            case '&':
                out.append("&amp;");
                break;
            case '<':
                out.append("&lt;");
                break;
            case '>':
                out.append("&gt;");
                break;
            case '"':
                out.append("&quot;");
                break;
            case '\'':
                out.append("&apos;");
                break;
            default:
                if (c < 32) {
                    // Tab, line feed and carriage return are kept only when keepLineControls is
                    // set; otherwise, as in attribute values, they become references, so "\n" is
                    // written as "&#x0A;".
                    if (keepLineControls && (c == '\t' || c == '\n' || c == '\r'))
                        out.push_back(char(c));
                    else
                        appendHexReference(out, c, "&#x%02X;");
                } else {
                    size_t length;
                    uint32_t code = decodeUTF8At(text, i, length);
                    // Example: in rangeASCII "é" (C3 A9) is written as "&#xE9;"; in rangeLatin1
                    // its two UTF-8 bytes are kept as they are.
                    if (isWritable(code, range))
                        out.append(text.data() + i, length);
                    else
                        appendHexReference(out, code, "&#x%X;");
                    // The whole sequence is consumed, and the continue skips the one-byte step at
                    // the end of the loop.
                    i += length;
                    plain = i;
                    continue;
                }
                break;
        }
        ++i;
        plain = i;
    }
    flush(text.size());
}

// Used for markup that cannot be escaped (names, CDATA and comments). It stops at the first
// character outside the range, records it in unwritable for the caller to report, and appends
// nothing in that case.
bool CXmlDocument::CXmlPrinter::appendRaw(std::string_view text) {
    if (range != rangeUnicode) {
        for (size_t i = 0; i < text.size();) {
            size_t length;
            uint32_t code = decodeUTF8At(text, i, length);
            if (!isWritable(code, range)) {
                unwritable = code;
                return false;
            }
            i += length;
        }
    }
    buffer.append(text);
    return true;
}

void CXmlDocument::CXmlPrinter::doIndent() {
    for (int32_t i = 0; i < depth; ++i) buffer.append(indent);
}

void CXmlDocument::CXmlPrinter::endLine(bool inLine) {
    // Inline content gets no line breaks, so the text around it keeps its exact white space.
    if (!inLine) buffer.append(lineBreak);
}

bool CXmlDocument::CXmlPrinter::printDeclaration(const std::string& version, const std::string& encoding) {
    doIndent();
    buffer.append("<?xml ");
    // Escaped like any attribute, so that a stray quote or "&" in a value
    // read from a damaged file cannot make the written file unreadable.
    auto attribute = [&](const char* name, const std::string& value) {
        // An empty version or encoding is left out of the declaration entirely.
        if (value.empty()) return true;
        buffer.append(name);
        buffer.append("=\"");
        size_t mark = buffer.size();
        // appendRaw only checks the value against the range here; what it appends is cut off again
        // and replaced by the escaped form.
        if (!appendRaw(value)) return false;
        buffer.resize(mark);
        escape(value, buffer, false, range);
        buffer.append("\" ");
        return true;
    };
    if (!attribute("version", version) || !attribute("encoding", encoding)) return false;
    buffer.append("?>");
    buffer.append(lineBreak);
    return true;
}

int32_t CXmlDocument::CXmlPrinter::printedType(const CXmlNode& node) {
    // CDATA that holds "]]>" cannot be written as a section, because that sequence would close it
    // early, so it is printed as escaped text instead.
    if (node.type != xmlNodeCDATA) return node.type;
    std::string holder;
    return utf8Of(node.value, holder).find("]]>") == std::string_view::npos ? xmlNodeCDATA : xmlNodeText;
}

bool CXmlDocument::CXmlPrinter::printNode(const CXmlNode& node) {
    return print(node, false);
}

// inLine means the node sits among text, so no indent or line break may be added around it without
// changing that text.
bool CXmlDocument::CXmlPrinter::print(const CXmlNode& node, bool inLine) {
    std::string holder;
    std::string_view value = utf8Of(node.value, holder);
    int32_t type = printedType(node);
    if (!inLine) doIndent();
    switch (type) {
        case xmlNodeElement: {
            buffer.push_back('<');
            if (!appendRaw(value)) return false;
            auto attribute = [&](const String& name, const String& text) {
                std::string nameHolder, valueHolder;
                std::string_view nameBytes = utf8Of(name, nameHolder);
                std::string_view textBytes = utf8Of(text, valueHolder);
                buffer.push_back(' ');
                size_t mark = buffer.size();
                if (!appendRaw(nameBytes)) return false;
                buffer.resize(mark);
                escape(nameBytes, buffer, false, range);
                // Double quotes are used unless the value holds one, and then single quotes;
                // escape turns both kinds of quote into references in any case.
                char quote = textBytes.find('"') == std::string_view::npos ? '"' : '\'';
                buffer.push_back('=');
                buffer.push_back(quote);
                escape(textBytes, buffer, false, range);
                buffer.push_back(quote);
                return true;
            };
            // Attributes read from the file come first, then those added as properties; a property
            // entry that is not a CXmlProperty is skipped.
            for (const CXmlNode::Attribute& read : node.attributes)
                if (!attribute(read.name, read.value)) return false;
            if (node.properties) {
                int32_t count = node.properties->getCount();
                for (int32_t i = 0; i < count; ++i) {
                    auto* property = interfaceCast<CXmlProperty>(node.properties->get(i));
                    if (property && !attribute(property->getName(), property->getValue())) return false;
                }
            }
            // An element with no children is written self-closed, for example <a x="1" />.
            if (node.children.empty()) {
                buffer.append(" />");
                endLine(inLine);
                return true;
            }
            buffer.push_back('>');
            // If any child prints as text, the whole content goes on one line with nothing added,
            // as in <p>a<b>c</b></p>; otherwise each child gets its own indented line.
            bool childrenInLine = inLine;
            for (const P<CXmlNode>& child : node.children)
                if (printedType(*child) == xmlNodeText) childrenInLine = true;
            if (!childrenInLine) buffer.append(lineBreak);
            ++depth;
            for (const P<CXmlNode>& child : node.children)
                if (!print(*child, childrenInLine)) return false;
            --depth;
            if (!childrenInLine) doIndent();
            buffer.append("</");
            buffer.append(value);
            buffer.push_back('>');
            endLine(inLine);
            return true;
        }
        case xmlNodeText:
            // print turns own text escaping on, and text always sits inline among the children, so
            // loaded text keeps its tabs and line breaks.
            escape(value, buffer, inLine && ownTextEscaping, range);
            endLine(inLine);
            return true;
        case xmlNodeCDATA:
            buffer.append("<![CDATA[");
            if (!appendRaw(value)) return false;
            buffer.append("]]>");
            endLine(inLine);
            return true;
        case xmlNodeComment:
            buffer.append("<!--");
            // The comment is defused before the range check, so a "-->" inside it never reaches
            // the output as a terminator.
            if (!appendRaw(defuseComment(std::string(value)))) return false;
            buffer.append("-->");
            endLine(inLine);
            return true;
        case xmlNodeOther:
            // Markup kept from a loaded file (a processing instruction inside
            // the root, say) is written back as it was read.
            buffer.push_back('<');
            if (!appendRaw(value)) return false;
            buffer.push_back('>');
            endLine(inLine);
            return true;
        default:
            throw CError(String("unknown CxmlNode Type"), String());
    }
}

// ---- document ----------------------------------------------------------------

CXmlDocument::CXmlDocument(const String& encoding, const String& version)
    : CXmlNode(nullptr, xmlNodeDocument, String()), indent(String("\t")), encoding(encoding), version(version) {}

// What a parse gives: the root element, the markup around it and the
// declaration's attributes.
struct CXmlDocument::CParsedTree {
    P<CXmlNode> root;
    std::vector<P<CXmlNode>> prolog;
    std::vector<P<CXmlNode>> epilog;
    // Set only when the first node is a declaration; load then takes encoding and version from
    // here in place of the document's own.
    bool declared = false;
    String encoding;
    String version;
};

namespace {

// Names repeat throughout a file, so each distinct name is made once and shared.
class NameTable {
public:
    // The transparent hash and equal_to<> let a string_view look up a stored std::string, so names
    // already seen need no temporary string.
    String get(std::string_view text) {
        auto found = names.find(text);
        if (found != names.end()) return found->second;
        String made = String::fromUTF8(text);
        names.emplace(std::string(text), made);
        return made;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, String, Hash, std::equal_to<>> names;
};

}  // namespace

// Builds our nodes from TinyXML's tree.
class CXmlDocument::CTreeCopy {
public:
    // Recursive copy: element names go through the name table, and attributes and children are
    // copied in document order.
    P<CXmlNode> node(const TiXmlNode& source, CXmlNode* parent) {
        int32_t type = nodeTypeOf(source);
        const std::string& value = source.ValueStr();
        String text;
        if (type == xmlNodeElement)
            text = names.get(value);
        else if (type == xmlNodeText && source.ToText()->CDATA())
            text = String::fromUTF8(std::string_view(value).substr(1));
        else
            text = String::fromUTF8(value);
        P<CXmlNode> node = makeObject<CXmlNode>(parent, type, text, source.Row(), source.Column());
        if (const TiXmlElement* element = source.ToElement()) {
            // Attributes and children are counted first so that each vector is sized once.
            size_t attributes = 0;
            for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
                ++attributes;
            node->attributes.reserve(attributes);
            for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
                node->attributes.push_back({names.get(attribute->NameTStr()), String::fromUTF8(attribute->ValueStr())});
            size_t count = 0;
            for (const TiXmlNode* child = source.FirstChild(); child; child = child->NextSibling()) ++count;
            node->children.reserve(count);
            // Each part of TinyXML's tree goes as soon as it is copied, so
            // that the two trees are never both whole in memory.
            auto& owner = const_cast<TiXmlNode&>(source);
            // Taking the first child and removing it each time walks the children in order and
            // frees each subtree right after it is copied.
            while (TiXmlNode* child = owner.FirstChild()) {
                node->children.push_back(this->node(*child, node.get()));
                owner.RemoveChild(child);
            }
        }
        return node;
    }

    // Parses any text, as leniently as TinyXML reads it; a text it refuses
    // raises CParseError.
    static CParsedTree parse(std::string& utf8, IURI* uri) {
        // prepareForParse checks the limits before TinyXML sees the text; too deep a nesting or
        // too many attributes is reported with the line that the check gives.
        tinyxml::TextCheck check = tinyxml::prepareForParse(utf8);
        if (check.problem == tinyxml::TextCheck::nestedTooDeeply) {
            CStringFormat description(localize(String("vexa.CXmlDocument.NestedTooDeeply"),
                                               String("Elements are nested more than %d levels deep.")));
            description.doInt(tinyxml::maxNestingDepth, true);
            throwParseError(uri, check.line, description.getResult());
        }
        if (check.problem == tinyxml::TextCheck::tooManyAttributes) {
            CStringFormat description(localize(String("vexa.CXmlDocument.TooManyAttributes"),
                                               String("An element has more than %d attributes.")));
            description.doInt(tinyxml::maxAttributes, true);
            throwParseError(uri, check.line, description.getResult());
        }

        // The document is named by the URI, or left unnamed for a stream that has none.
        TiXmlDocument parsed(uri ? uri->toASCIIString().toUTF8() : std::string());
        {
            // The white-space setting is held for this block only, so it applies to this one Parse
            // call.
            tinyxml::WhiteSpaceSetting keepSpace(false);
            // The text is UTF-8 by now whatever the file was, so TinyXML must
            // not switch to its byte-wise reading when the declaration names
            // another encoding.
            parsed.Parse(utf8.c_str(), nullptr, TIXML_ENCODING_UTF8);
        }
        // Swapping with an empty string frees the text's capacity, which clear() would keep, as
        // soon as TinyXML has its own tree.
        std::string().swap(utf8);
        if (parsed.Error()) throwParseError(uri, parsed.ErrorRow(), String::fromUTF8(parsed.ErrorDesc()));
        const TiXmlElement* rootElement = parsed.RootElement();
        // A text with no element at all, such as a declaration and comments only, is an error even
        // when TinyXML accepted it.
        if (!rootElement)
            throwParseError(uri, 0,
                            localize(String("vexa.CXmlDocument.NoRootElement"), String("The document has no element.")));

        CParsedTree tree;
        if (const TiXmlNode* first = parsed.FirstChild(); first && first->ToDeclaration()) {
            const TiXmlDeclaration* declaration = first->ToDeclaration();
            tree.declared = true;
            tree.encoding = String::fromUTF8(declaration->Encoding());
            tree.version = String::fromUTF8(declaration->Version());
        }
        // Only comments and unknown markup at the top level are kept, split by whether they come
        // before or after the root; the declaration and any other top-level node are dropped.
        bool afterRoot = false;
        for (const TiXmlNode* node = parsed.FirstChild(); node; node = node->NextSibling()) {
            if (node == rootElement) {
                afterRoot = true;
                continue;
            }
            int32_t type = node->ToComment() ? xmlNodeComment : node->ToUnknown() ? xmlNodeOther : -1;
            if (type < 0) continue;
            (afterRoot ? tree.epilog : tree.prolog)
                .push_back(makeObject<CXmlNode>(nullptr, type, String::fromUTF8(node->ValueStr()), node->Row(),
                                                node->Column()));
        }
        CTreeCopy copy;
        tree.root = copy.node(*rootElement, nullptr);
        return tree;
    }

private:
    NameTable names;
};

namespace {

// Positions as TinyXML counts them, so that a node's place does not depend on
// the parser that read it: a column per UTF-8 sequence, tab stops every four
// columns, the zero-width no-break space taking none.
class PositionCounter {
public:
    explicit PositionCounter(std::string_view text) : text(text) {}

    // Offsets only grow: the text is walked once however many nodes it holds.
    void moveTo(size_t offset) {
        // Line breaks are found a run at a time with memchr, and only the part after the last one
        // is walked character by character.
        const char* p = text.data() + at;
        const char* end = text.data() + offset;
        for (const char* lineBreak; (lineBreak = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p))));) {
            ++row;
            col = 0;
            p = lineBreak + 1;
        }
        while (p < end) {
            auto c = static_cast<unsigned char>(*p);
            if (c < 0x80) {
                // Example for a tab: from col 5 it moves to (5 / 4 + 1) * 4 = 8, and from col 8 to
                // 12.
                col = c == '\t' ? (col / tabSize + 1) * tabSize : col + 1;
                ++p;
            } else if (c == 0xEF && end - p >= 3 && p[1] == '\xBB' && p[2] == '\xBF') {
                p += 3;
            } else {
                // Any other lead moves on by its sequence length and one column; a stray
                // continuation byte counts as one column by itself.
                p += c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
                ++col;
            }
        }
        at = offset;
    }
    // Rows and columns are kept from 0 and reported from 1.
    int32_t line() const { return row + 1; }
    int32_t column() const { return col + 1; }

private:
    static constexpr int32_t tabSize = 4;
    std::string_view text;
    size_t at = 0;
    int32_t row = 0;
    int32_t col = 0;
};

bool isBlank(std::string_view text, bool withFormControls) {
    for (char c : text)
        if (!isXmlSpace(c) && !(withFormControls && (c == '\v' || c == '\f'))) return false;
    return true;
}

// Every EF BB BF sequence is removed; the result is only used to test whether a text is blank
// apart from them.
std::string withoutZeroWidthSpaces(std::string_view text) {
    std::string out;
    for (size_t from = 0;;) {
        size_t at = text.find("\xEF\xBB\xBF", from);
        out.append(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return out;
        from = at + 3;
    }
}

// A literal tab or line break inside a quoted value of a start tag: expat
// turns it into a space, as XML says, where TinyXML keeps it.
bool valuesHoldLineControls(std::string_view tag) {
    // A tab between attributes, outside any quotes, is allowed: <a\tx="1"> gives false, while <a
    // x="1\t2"> gives true.
    if (tag.find_first_of("\t\n") == std::string_view::npos) return false;
    char quote = 0;
    for (char c : tag) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else if (c == '\t' || c == '\n')
                return true;
        } else if (c == '"' || c == '\'') {
            quote = c;
        }
    }
    return false;
}

}  // namespace

// Builds our nodes straight from expat's events, in one pass over the text.
// It gives up, and leaves the text to TinyXML's more lenient reading, on
// whatever the two would read differently: anything expat refuses as not
// well-formed (references to unknown entities, unquoted values...), carriage
// returns (TinyXML keeps them), tabs and line breaks inside values, and
// processing instructions that TinyXML takes for a declaration. What it does
// build is the tree TinyXML's reading gives, white space included: blank
// text is kept only in an element that holds other text.
class CXmlDocument::CEventBuilder {
public:
    // position walks the same text that the event offsets index.
    explicit CEventBuilder(std::string_view text) : text(text), position(text) {}

    bool build(CParsedTree& tree) {
        if (text.find('\r') != std::string_view::npos) return false;
        // Expat is told the text is UTF-8, overriding any declared encoding, since load has
        // already converted it.
        XML_Parser parser = XML_ParserCreate("UTF-8");
        if (!parser) return false;
        this->parser = parser;
        XML_SetUserData(parser, this);
        XML_SetXmlDeclHandler(parser, onDeclaration);
        XML_SetElementHandler(parser, onStart, onEnd);
        XML_SetCharacterDataHandler(parser, onCharacters);
        XML_SetCommentHandler(parser, onComment);
        XML_SetProcessingInstructionHandler(parser, onInstruction);
        XML_SetCdataSectionHandler(parser, onCdataStart, onCdataEnd);
        XML_SetStartDoctypeDeclHandler(parser, onDocumentType);
        XML_SetSkippedEntityHandler(parser, onSkippedEntity);
        // Fed in parts that an int can count; a part ends where the next begins.
        constexpr size_t part = size_t(1) << 30;
        bool parsed = true;
        size_t at = 0;
        do {
            size_t n = std::min(part, text.size() - at);
            parsed = XML_Parse(parser, text.data() + at, int(n), at + n == text.size()) == XML_STATUS_OK;
            at += n;
        } while (parsed && at < text.size());
        XML_ParserFree(parser);
        // A stop from giveUp, a parse error or a text with no element all return false and leave
        // tree untouched, so load falls back to TinyXML.
        if (!parsed || givenUp || !root) return false;
        tree.root = root;
        tree.prolog = std::move(prolog);
        tree.epilog = std::move(epilog);
        tree.declared = declared;
        tree.encoding = encoding;
        tree.version = version;
        return true;
    }

private:
    // Blank text is kept as a place in the input rather than as a node, since it only becomes a
    // node in a mixed element.
    struct Blank {
        // The number of children before it.
        size_t index;
        // Byte offset of the blank in the text, with its length below.
        size_t start;
        size_t length;
        int32_t line;
        int32_t column;
    };
    // An open element. Its children, and the blanks among them, gather on
    // stacks shared by all open elements, and move into the element at its
    // end at their exact number.
    struct Frame {
        CXmlNode* node;
        // Where this element's children begin on openChildren.
        size_t firstChild;
        // Where this element's blanks begin on openBlanks.
        size_t firstBlank;
        // Set once the element holds non-blank text or a blank that separates inline elements;
        // only then are its blanks made into nodes.
        bool mixed = false;
    };

    static CEventBuilder& of(void* data) { return *static_cast<CEventBuilder*>(data); }

    size_t eventStart() const { return size_t(XML_GetCurrentByteIndex(parser)); }
    std::string_view eventText() const {
        // A negative count from expat is read as length zero.
        return text.substr(eventStart(), size_t(std::max(XML_GetCurrentByteCount(parser), 0)));
    }

    void giveUp() {
        givenUp = true;
        // XML_FALSE asks for a stop that cannot be resumed; the XML_Parse call in progress then
        // returns an error, which ends the feed loop.
        XML_StopParser(parser, XML_FALSE);
    }

    // The parent is the innermost open element. A node with a parent waits on openChildren until
    // that element ends, and a top-level node is returned for the caller to place.
    P<CXmlNode> made(int32_t type, const String& value, size_t at) {
        position.moveTo(at);
        CXmlNode* parent = frames.empty() ? nullptr : frames.back().node;
        P<CXmlNode> node = makeObject<CXmlNode>(parent, type, value, position.line(), position.column());
        if (parent) openChildren.push_back(node);
        return node;
    }

    // Comments and instructions outside the root element.
    void addOutside(const P<CXmlNode>& node) { (root ? epilog : prolog).push_back(node); }

    // The text read since the last markup, which ends where the current event begins.
    void endText(bool beforeElement) {
        // afterElement is read and cleared at every event that calls this, so it holds only when
        // the text follows an end tag directly.
        bool after = afterElement;
        afterElement = false;
        if (!inText) return;
        inText = false;
        if (frames.empty()) return;
        Frame& frame = frames.back();
        size_t end = eventStart();
        std::string_view raw = text.substr(textStart, end - textStart);
        // TinyXML skips the zero-width no-break space along with white space
        // before a text, so a run of nothing else would vanish.
        if (raw.find("\xEF\xBB\xBF") != std::string_view::npos && isBlank(withoutZeroWidthSpaces(raw), false))
            return giveUp();
        // pending holds expat's decoded characters and raw the source text; a blank written as a
        // reference, such as "&#x20;" (6 bytes) for " " (1 byte), differs in size and is taken as
        // real text.
        if (pending.size() == raw.size() && isBlank(pending, false)) {
            // A blank on one line between two elements separates inline
            // elements ("<b>a</b> <i>b</i>"); layout between elements always
            // breaks the line.
            if (after && beforeElement && raw.find('\n') == std::string_view::npos) frame.mixed = true;
            position.moveTo(textStart);
            // The blank is recorded at its place among the children so far, to become a node only
            // if the element turns out to be mixed.
            openBlanks.push_back(
                {openChildren.size() - frame.firstChild, textStart, raw.size(), position.line(), position.column()});
        } else {
            frame.mixed = true;
            // Text that is blank apart from vertical tab or form feed still marks the element
            // mixed, but makes no node.
            if (!isBlank(pending, true)) made(xmlNodeText, String::fromUTF8(pending), textStart);
        }
        pending.clear();
    }

    static void onDeclaration(void* data, const XML_Char* version, const XML_Char* encoding, int) {
        CEventBuilder& self = of(data);
        self.declared = true;
        // A value expat does not give comes as null and is stored as an empty string.
        self.version = String::fromUTF8(version ? version : "");
        self.encoding = String::fromUTF8(encoding ? encoding : "");
    }

    static void onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
        CEventBuilder& self = of(data);
        self.endText(true);
        // These are the limits prepareForParse applies for TinyXML; expat counts a name and a
        // value for each attribute, hence twice maxAttributes.
        if (self.frames.size() >= size_t(tinyxml::maxNestingDepth) ||
            XML_GetSpecifiedAttributeCount(self.parser) > 2 * tinyxml::maxAttributes ||
            valuesHoldLineControls(self.eventText()))
            return self.giveUp();
        P<CXmlNode> node = self.made(xmlNodeElement, self.names.get(name), self.eventStart());
        node->attributes.reserve(size_t(XML_GetSpecifiedAttributeCount(self.parser) / 2));
        for (const XML_Char** attribute = attributes; *attribute; attribute += 2)
            node->attributes.push_back({self.names.get(attribute[0]), String::fromUTF8(attribute[1])});
        // The first element to start is the root, since expat refuses a second top-level element.
        if (!self.root) self.root = node;
        self.frames.push_back({node.get(), self.openChildren.size(), self.openBlanks.size()});
    }

    static void onEnd(void* data, const XML_Char*) {
        CEventBuilder& self = of(data);
        self.endText(false);
        Frame& frame = self.frames.back();
        // In an element that is not mixed, all its recorded blanks are dropped.
        size_t blanks = frame.mixed ? self.openBlanks.size() - frame.firstBlank : 0;
        std::vector<P<CXmlNode>>& children = frame.node->children;
        children.reserve(self.openChildren.size() - frame.firstChild + blanks);
        size_t next = frame.firstChild;
        for (size_t i = 0; i < blanks; ++i) {
            const Blank& blank = self.openBlanks[frame.firstBlank + i];
            // The children before each blank's index are moved first, so the blank lands where it
            // stood in the text: children a and b with a blank at index 1 give a, blank, b.
            for (; next < frame.firstChild + blank.index; ++next) children.push_back(std::move(self.openChildren[next]));
            children.push_back(makeObject<CXmlNode>(frame.node, xmlNodeText,
                                                    String::fromUTF8(self.text.substr(blank.start, blank.length)),
                                                    blank.line, blank.column));
        }
        for (; next < self.openChildren.size(); ++next) children.push_back(std::move(self.openChildren[next]));
        // The shared stacks are cut back to where this element began, which leaves its parent's
        // entries in place.
        self.openChildren.resize(frame.firstChild);
        self.openBlanks.resize(frame.firstBlank);
        self.frames.pop_back();
        self.afterElement = true;
    }

    static void onCharacters(void* data, const XML_Char* characters, int length) {
        CEventBuilder& self = of(data);
        // Characters inside a CDATA section gather apart and never count as text.
        if (self.cdata) {
            self.cdataText.append(characters, size_t(length));
            return;
        }
        if (self.frames.empty()) return;
        if (!self.inText) {
            self.inText = true;
            // A text run may arrive in several callbacks; its start is the offset of the first of
            // them.
            self.textStart = self.eventStart();
        }
        self.pending.append(characters, size_t(length));
    }

    static void onComment(void* data, const XML_Char* comment) {
        CEventBuilder& self = of(data);
        self.endText(false);
        // A comment inside the root becomes a child through made; one outside it goes before or
        // after the root through addOutside.
        P<CXmlNode> node = self.made(xmlNodeComment, String::fromUTF8(comment), self.eventStart());
        if (self.frames.empty()) self.addOutside(node);
    }

    static void onInstruction(void* data, const XML_Char*, const XML_Char*) {
        CEventBuilder& self = of(data);
        self.endText(false);
        // TinyXML keeps the markup up to its first ">", and takes any
        // "<?xml..." for a declaration.
        std::string_view markup = self.eventText();
        // Example: "<?pi a>b?>" holds a ">" before its end, where TinyXML would cut it short, so
        // the builder gives up.
        if (markup.size() < 4 || markup.find('>') != markup.size() - 1 ||
            startsWithIgnoringCase(std::string(markup.substr(0, 5)), 0, "<?xml"))
            return self.giveUp();
        P<CXmlNode> node =
            self.made(xmlNodeOther, String::fromUTF8(markup.substr(1, markup.size() - 2)), self.eventStart());
        if (self.frames.empty()) self.addOutside(node);
    }

    static void onCdataStart(void* data) {
        CEventBuilder& self = of(data);
        self.endText(false);
        self.cdata = true;
        // The CDATA node's position is that of the "<![CDATA[" that opens it.
        self.cdataStart = self.eventStart();
    }

    static void onCdataEnd(void* data) {
        CEventBuilder& self = of(data);
        self.cdata = false;
        // made places the section under the current element, since a CDATA section can only occur
        // inside the root.
        self.made(xmlNodeCDATA, String::fromUTF8(self.cdataText), self.cdataStart);
        self.cdataText.clear();
    }

    // The document type declaration was taken out before the parse; one that
    // expat still finds was not where TinyXML would have looked for it.
    static void onDocumentType(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        of(data).giveUp();
    }

    static void onSkippedEntity(void* data, const XML_Char*, int) { of(data).giveUp(); }

    std::string_view text;
    PositionCounter position;
    XML_Parser parser = nullptr;
    NameTable names;
    std::vector<Frame> frames;
    std::vector<P<CXmlNode>> openChildren;
    // Blank text among the children of open elements, made into nodes only
    // if its element turns out to hold other text.
    std::vector<Blank> openBlanks;
    P<CXmlNode> root;
    std::vector<P<CXmlNode>> prolog;
    std::vector<P<CXmlNode>> epilog;
    bool declared = false;
    String encoding;
    String version;
    bool givenUp = false;
    bool afterElement = false;
    bool inText = false;
    size_t textStart = 0;
    std::string pending;
    bool cdata = false;
    size_t cdataStart = 0;
    std::string cdataText;
};

void CXmlDocument::load(IURI* uri) {
    P<IInStream> stream = openInStream(uri, streamShareRead);
    load(stream.get());
}

void CXmlDocument::load(IInStream* stream) {
    if (!stream) throw CInvalidArgError(String("stream"), String("CXmlDocument::load"), this);
    P<IURI> uri = stream->uri();
    // All the bytes are read at once; the raw bytes, the UTF-8 text and each parser's data are
    // freed as soon as the next stage has what it needs.
    std::string bytes = readAllBytes(stream);
    auto data = reinterpret_cast<const uint8_t*>(bytes.data());

    // A file without a byte-order mark is in the encoding its declaration
    // names; decoding it as UTF-8 regardless would garble every character
    // beyond ASCII.
    int32_t fallback = textEncodingUTF8;
    // A byte-order mark takes precedence, so the declaration is read only when there is none.
    if (detectBOMType(data, bytes.size()) == bomNone) {
        std::string declared = declaredEncoding(bytes);
        switch (classifyEncoding(declared)) {
            case Charset::none:
            case Charset::utf8:
            case Charset::ascii:
                break;
            case Charset::latin1:
                fallback = textEncodingLatin1;
                break;
            case Charset::windows1252:
                fallback = textEncodingCodePage;
                break;
            default:
                // Example: encoding="KOI8-R" classifies as other; an all-ASCII file still loads as
                // UTF-8, while any byte from 0x80 up raises the error.
                if (!isAscii(bytes))
                    throwParseError(uri.get(), 1,
                                    localize(String("vexa.CXmlDocument.EncodingNotSupported"),
                                             String("The encoding '%ENCODING%' is not supported."))
                                        .replace(String("%ENCODING%"), String::fromLatin1Text(declared.c_str())));
                break;
        }
    }
    EBOMType bom = detectBOMType(data, bytes.size());
    std::string utf8;
    // Only UTF-8, with or without its mark, skips decoding; every other case goes through
    // decodeText with the fallback.
    if (fallback == textEncodingUTF8 && (bom == bomNone || bom == bomUTF8)) {
        // UTF-8 already: the bytes are parsed as they are.
        if (bom == bomUTF8) bytes.erase(0, 3);
        utf8.swap(bytes);
    } else {
        utf8 = decodeText(data, bytes.size(), fallback).toUTF8();
        std::string().swap(bytes);
    }
    if (!isValidUTF8(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()))
        utf8 = tinyxml::withCodePageFallback(utf8);
    int32_t nodesBeforeDocumentType = 0;
    // The document type declaration is taken out of the text, along with the count of top-level
    // nodes before it, so that neither parser sees it; it is put back below in the same place.
    std::string documentType = tinyxml::blankDocumentType(utf8, &nodesBeforeDocumentType);

    // The UTF-8 size is kept to presize the printer's buffer on save.
    size_t size = utf8.size();
    CParsedTree tree;
    if (!CEventBuilder(utf8).build(tree)) tree = CTreeCopy::parse(utf8, uri.get());
    std::string().swap(utf8);

    // Comments and other markup around the root element, and the document
    // type declaration in its place among them, are written back as read.
    if (!documentType.empty()) {
        // The place is clamped to the prolog's length, and a negative count is read as zero.
        size_t at = std::min(tree.prolog.size(), size_t(std::max(nodesBeforeDocumentType, 0)));
        tree.prolog.insert(tree.prolog.begin() + std::ptrdiff_t(at),
                           makeObject<CXmlNode>(nullptr, xmlNodeOther,
                                                String::fromUTF8(std::string_view(documentType).substr(
                                                    1, documentType.size() - 2))));
    }
    // Without a declaration the document keeps the encoding and version it already had.
    if (tree.declared) {
        encoding = tree.encoding;
        version = tree.version;
    }
    root = tree.root;
    loadedSize = size;
    prolog.swap(tree.prolog);
    epilog.swap(tree.epilog);
}

void CXmlDocument::save(IURI* uri) {
    int32_t bomType;
    std::string text = print(bomType);
    // Opened only once the text is complete: opening replaces the file, and a
    // document that cannot be printed must leave it as it was.
    P<IOutStream> stream = openOutStream(uri, streamShareNone, streamCreateAlways, false);
    write(stream.get(), text, bomType);
}

void CXmlDocument::save(IOutStream* stream) {
    if (!stream) throw CInvalidArgError(String("stream"), String("CXmlDocument::save"), this);
    int32_t bomType;
    std::string text = print(bomType);
    write(stream, text, bomType);
}

std::string CXmlDocument::print(int32_t& bomType) const {
    if (!root) throw CInvalidObjectStateError(String("the XML document has no root node"), nullptr, &typeid(*this));
    std::string name = encoding.toUTF8();
    // -1 means UTF-8 with no mark, written byte for byte; bomUTF8 adds the mark; other values are
    // re-encoded through the text writer.
    bomType = -1;
    auto range = CXmlPrinter::rangeUnicode;
    switch (classifyEncoding(name)) {
        case Charset::utf8:
            // Only the exact name UTF-8, in any case, gets a mark; "UTF8" is written without one.
            if (encoding.toUpperCase() == String("UTF-8")) bomType = bomUTF8;
            break;
        case Charset::utf16:
            // A plain "UTF-16" is written little-endian with its mark.
            bomType = bomUTF16LittleEndian;
            break;
        case Charset::latin1:
        case Charset::windows1252:
            bomType = bomNone;
            range = CXmlPrinter::rangeLatin1;
            break;
        case Charset::ascii:
        case Charset::other:
            // Names it cannot place allow ASCII only: other characters become references in text
            // and are unwritable in markup.
            range = CXmlPrinter::rangeASCII;
            break;
        case Charset::otherUnicodeForm:
            throw CError(localize(String("vexa.CXmlDocument.EncodingNotWritable"),
                                  String("The encoding '%ENCODING%' cannot be written."))
                             .replace(String("%ENCODING%"), encoding),
                         String(null));
        default:
            break;
    }

    CXmlPrinter printer(range);
    printer.setIndent(indent.toUTF8());
    printer.setLineBreak("\n");
    printer.setOwnTextEscaping(true);
    printer.reserve(loadedSize + loadedSize / 16);
    // A declaration that cannot be written stops printing at once, and && skips every node after
    // the first one that fails.
    if (printer.printDeclaration(version.toUTF8(), name)) {
        bool written = true;
        for (const P<CXmlNode>& node : prolog) written = written && printer.printNode(*node);
        written = written && printer.printNode(*root);
        for (const P<CXmlNode>& node : epilog) written = written && printer.printNode(*node);
    }
    // After a failure the printer holds the unwritable code point, which is reported with at least
    // four hex digits, for example U+00E9.
    if (uint32_t c = printer.getUnwritableCharacter()) {
        char code[16];
        std::snprintf(code, sizeof code, "%04X", c);
        throw CError(localize(String("vexa.CXmlDocument.CharacterNotWritable"),
                              String("The character U+%CODE% cannot be written in the encoding '%ENCODING%'."))
                         .replace(String("%CODE%"), String::fromLatin1Text(code))
                         .replace(String("%ENCODING%"), encoding),
                     String(null));
    }
    return printer.takeResult();
}

void CXmlDocument::write(IOutStream* stream, const std::string& utf8, int32_t bomType) {
    if (bomType == -1 || bomType == bomUTF8) {
        // Written as printed: no second copy of a large file's text.
        if (bomType == bomUTF8) stream->write("\xEF\xBB\xBF", 3);
        // Parts of up to 2^30 bytes keep each length within int32_t.
        for (size_t at = 0; at < utf8.size();) {
            auto n = int32_t(std::min<size_t>(utf8.size() - at, size_t(1) << 30));
            stream->write(utf8.data() + at, n);
            at += size_t(n);
        }
        stream->flush();
        return;
    }
    // Every other mark type goes through the text writer, which takes the whole text as one
    // String.
    P<CTextFileWriter> writer = makeObject<CTextFileWriter>(stream, true);
    writer->setBOMType(bomType);
    writer->write(String::fromUTF8(utf8));
}

}  // namespace vexa
