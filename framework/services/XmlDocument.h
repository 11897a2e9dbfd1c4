// The XML file: a document node that holds the root element and the two
// attributes of the XML declaration, and loads and saves the tree. TinyXML
// parses the text; the document's printer writes every XML file of the
// program, so its layout and escaping are the files' format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/services/Stream.h"
#include "framework/services/XmlNode.h"

namespace vexa {

class IURI;

class CXmlDocument : public CXmlNode {
public:
    // An element per line, indented per level, an empty element as
    // "<name />". An element with text among its children is written on one
    // line with everything inside it, so that its text keeps exactly what it
    // holds. Every "&" is escaped, so that a text which happens to read
    // "&#x41;" comes back as written and not as "A"; characters the target
    // encoding lacks are written as character references (in a name, comment
    // or CDATA section, where XML has no such escape, they stop the printing
    // instead).
    class CXmlPrinter {
    public:
        enum ECharacterRange : int32_t {
            rangeUnicode = 0,
            // ISO-8859-1 and Windows-1252 files: U+0080-U+009F differ between
            // the two and are referenced as well.
            rangeLatin1 = 1,
            rangeASCII = 2,
        };

        explicit CXmlPrinter(ECharacterRange range = rangeUnicode);

        void setIndent(const std::string& text) { indent = text; }
        void setLineBreak(const std::string& text) { lineBreak = text; }
        // Text written on its element's line keeps TAB, LF and CR as they are.
        void setOwnTextEscaping(bool on) { ownTextEscaping = on; }
        void reserve(size_t bytes) { buffer.reserve(bytes); }
        const std::string& getResult() const { return buffer; }
        std::string takeResult() { return std::move(buffer); }
        // The first character that could not be written, 0 when there was none.
        uint32_t getUnwritableCharacter() const { return unwritable; }

        // False when a character could not be written.
        bool printDeclaration(const std::string& version, const std::string& encoding);
        // Raises an error for a node of a kind a file cannot hold.
        bool printNode(const CXmlNode& node);

        // Markup characters as entities, other control characters as "&#x%02X;"
        // (TAB, LF and CR too unless kept), characters beyond the range as
        // references.
        static void escape(std::string_view text, std::string& out, bool keepLineControls, ECharacterRange range);

    private:
        bool print(const CXmlNode& node, bool inLine);
        // CDATA that holds its own terminator is written as text.
        static int32_t printedType(const CXmlNode& node);
        void doIndent();
        void endLine(bool inLine);
        // Copies text that XML cannot escape; false when a character is beyond the range.
        bool appendRaw(std::string_view text);

        ECharacterRange range;
        std::string buffer;
        std::string indent = "    ";
        std::string lineBreak = "\n";
        int32_t depth = 0;
        bool ownTextEscaping = false;
        uint32_t unwritable = 0;
    };

    // Project files are made with "utf-8" and "1.0".
    CXmlDocument(const String& encoding, const String& version);

    // Replaces root, encoding and version only when the whole text parsed; a
    // malformed text raises CParseError naming the line.
    virtual void load(IInStream* stream);
    virtual void load(IURI* uri);
    // "UTF-8" writes the UTF-8 mark, "UTF-16" the UTF-16 little-endian mark and
    // UTF-16 text; ISO-8859-1, Windows-1252 and US-ASCII are written in that
    // encoding; no encoding means UTF-8 without a mark. Any other name gets
    // ASCII text, which every ASCII-based encoding reads alike.
    virtual void save(IOutStream* stream);
    virtual void save(IURI* uri);
    virtual String getEncoding() const { return encoding; }
    virtual String getVersion() const { return version; }
    virtual P<CXmlNode> getRootNode() const { return root; }
    virtual void setRootNode(CXmlNode* node) { root = node; }

private:
    // The whole file's text in UTF-8, and the mark to write before it (-1:
    // the writer's default, UTF-8 without a mark).
    std::string print(int32_t& bomType) const;
    struct CParsedTree;
    class CTreeCopy;
    class CEventBuilder;
    static void write(IOutStream* stream, const std::string& utf8, int32_t bomType);

    P<CXmlNode> root;
    // Comments, the document type declaration and other markup before and
    // after the root element of a loaded file.
    std::vector<P<CXmlNode>> prolog;
    std::vector<P<CXmlNode>> epilog;
    String indent;
    String encoding;
    String version;
    // The size of the text last loaded: a saved file is about as long, and
    // reserving it at once spares a large file's text being copied as it grows.
    size_t loadedSize = 0;
};

}  // namespace vexa
