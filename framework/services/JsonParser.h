// JSON text into variant trees: objects become maps, arrays arrays, and the
// scalars strings, booleans, nulls and 64-bit integers or doubles.
#pragma once

#include "framework/core/Exception.h"
#include "framework/services/ParserBase.h"
#include "framework/services/Variant.h"

namespace vexa {

class IURI;

// The grammar's errors; those of the character steps are CParseError, so
// callers that react to any malformed JSON catch CError.
class CJsonParserError : public CError {
public:
    explicit CJsonParserError(const String& message);
    VEXA_EXCEPTION_CLONE(CJsonParserError)
};

// One parser serves several texts in turn; each parse replaces the input.
class CJsonParser : public CParserBase {
public:
    // Objects and arrays nest at most this deep: parsing is recursive, and a
    // hostile file must not exhaust the stack.
    static constexpr int32_t maxDepth = 256;

    CJsonParser();

    // The document read from 16-bit code units (low byte first, no mark).
    // Anything before its first "{" or "[" is skipped and nothing after it
    // is read.
    P<IVariant> parse(IInStream* stream);
    // Null for the empty text.
    P<IVariant> parseText(const String& text);
    // The file's text: by its byte-order mark, else UTF-8, or the code page
    // for bytes that are not UTF-8. A file larger than a text may be is
    // refused by its size before it is read.
    P<IVariant> parseFile(IURI* uri);
    // The text the stream's bytes hold from where it stands, decoded as it is
    // parsed: by its byte-order mark, else in `encoding` (ETextEncoding). The
    // text ends at its first NUL; null for the empty text. A stream larger
    // than a text may be is refused by its size before it is read.
    P<IVariant> parseBytes(IInStream* stream, int32_t encoding);
    // The name the value stores know it by.
    P<IVariant> parseURI(IURI* uri) { return parseFile(uri); }

private:
    P<IVariant> parseDocument();
    P<IVariant> parseValue(int32_t depth);
    P<IVariant> parseObject(int32_t depth);
    P<IVariant> parseArray(int32_t depth);
    String parseString();
    char16_t parseHexUnit();
    P<IVariant> parseNumber();
    P<IVariant> parseBoolean();
    P<IVariant> parseNull();
};

}  // namespace vexa
