// Preparing text for TinyXML, and the lock around its process-wide settings.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace vexa::tinyxml {

// TinyXML parses, and the document copies, prints and frees its trees, by
// recursion; a file nested deeper than any real document would exhaust the
// stack on the way.
constexpr int32_t maxNestingDepth = 256;
// TinyXML checks each attribute against the earlier ones of its element, so
// the time grows with the square of their number; no real element comes near.
constexpr int32_t maxAttributes = 1000;

// A CDATA section whose text starts with this byte stands for white space
// that TinyXML would drop; no UTF-8 text holds the byte.
constexpr char keptSpaceMark = '\xFF';

std::string withCodePageFallback(const std::string& text);
// Blanks out the document type declaration (TinyXML cannot read an internal
// subset) and answers its text from "<" to ">", empty when there is none;
// `nodesBefore` gets the number of comments and processing instructions
// (the XML declaration not counted) that stand before it.
std::string blankDocumentType(std::string& text, int32_t* nodesBefore = nullptr);
int32_t lineOfExcessNesting(const char* text, size_t size, int32_t limit);

struct TextCheck {
    enum Problem { none, nestedTooDeeply, tooManyAttributes };
    Problem problem = none;
    int32_t line = 0;
};

// Readies valid UTF-8 text for a parse that must keep every character:
// an "&" that starts no reference TinyXML knows is escaped (TinyXML would drop
// it), and white space between the children of an element that also holds
// other text is wrapped as kept space (TinyXML drops blank text). Reports the
// first element nested deeper than maxNestingDepth or with more than
// maxAttributes attributes; the text is then left as it was.
TextCheck prepareForParse(std::string& text);

// TinyXML's white-space condensing is one switch for the whole process, and
// the XML documents and the XML value store want it set differently. Parses
// that want the same setting run side by side; one that wants the other
// setting waits until they are done, and holds back new ones meanwhile.
class WhiteSpaceSetting {
public:
    explicit WhiteSpaceSetting(bool condense);
    ~WhiteSpaceSetting();
    WhiteSpaceSetting(const WhiteSpaceSetting&) = delete;
    WhiteSpaceSetting& operator=(const WhiteSpaceSetting&) = delete;
};

}  // namespace vexa::tinyxml
