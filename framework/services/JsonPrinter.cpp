/*
 * Writes a variant tree back out as JSON text built in a UTF-16 buffer. print starts an empty
 * buffer, and printValue writes scalars by their dynamic type and hands maps and arrays to
 * printMembers. printMembers calls printValue for each member, so the two recurse through the
 * tree. In pretty mode the indentation member gains a tab for each open container and loses it on
 * close, so each level sits one tab deeper than its parent.
 */
#include "framework/services/JsonPrinter.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace vexa {

namespace {

void appendAscii(std::u16string& out, const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) out.push_back(char16_t(text[i]));
}

template <class Integer>
void appendInteger(std::u16string& out, Integer value) {
    // 24 chars hold any 64-bit integer in decimal; the longest is the 20 of -9223372036854775808.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    appendAscii(out, buffer, size_t(result.ptr - buffer));
}

// JSON has no NaN or infinity; null is what readers expect in their place.
// Finite values print as the shortest text that reads back as the same double,
// never in the process locale.
void appendDouble(std::u16string& out, double value) {
    if (!std::isfinite(value)) {
        out.append(u"null");
        return;
    }
    char buffer[32];
    // With no format given, to_chars writes the shortest round-trip form, at most 24 characters,
    // as in -2.2250738585072014e-308.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    appendAscii(out, buffer, size_t(result.ptr - buffer));
}

// Control characters without a short escape go out as \u00XX: raw ones are not
// JSON, and readers refuse them.
void appendQuoted(std::u16string& out, const String& text) {
    String wide = toWCharString(text);
    // The text is walked as UTF-16 units, its byte length halved. Characters beyond the BMP pass
    // through as their two surrogates unescaped, and '/' is never escaped.
    auto units = static_cast<const char16_t*>(wide->getData());
    auto count = size_t(wide->getByteLength() / 2);
    out.push_back(u'"');
    for (size_t i = 0; i < count; ++i) {
        char16_t c = units[i];
        switch (c) {
            case u'\\':
                out.append(u"\\\\");
                break;
            case u'"':
                out.append(u"\\\"");
                break;
            case u'\b':
                out.append(u"\\b");
                break;
            case u'\f':
                out.append(u"\\f");
                break;
            case u'\n':
                out.append(u"\\n");
                break;
            case u'\r':
                out.append(u"\\r");
                break;
            case u'\t':
                out.append(u"\\t");
                break;
            default:
                if (c < 0x20) {
                    static const char hex[] = "0123456789abcdef";
                    out.append(u"\\u00");
                    out.push_back(char16_t(hex[c >> 4]));
                    out.push_back(char16_t(hex[c & 0xF]));
                } else {
                    out.push_back(c);
                }
                break;
        }
    }
    out.push_back(u'"');
}

}  // namespace

CJsonPrinter::CJsonPrinter(bool pretty) : pretty(pretty) {}

String CJsonPrinter::print(IVariant* value) {
    std::u16string out;
    printValue(value, out);
    return String::fromU16(out);
}

void CJsonPrinter::printValue(IVariant* value, std::u16string& out) {
    // A null pointer, or a variant of a type not listed below, writes nothing, not even null.
    if (!value) return;
    if (dynamic_cast<CVariantMap*>(value) || dynamic_cast<CVariantArray*>(value)) {
        printMembers(value, out);
    } else if (auto* text = dynamic_cast<CVariantString*>(value)) {
        appendQuoted(out, text->getValue());
    } else if (auto* int32 = dynamic_cast<CVariant<int32_t>*>(value)) {
        appendInteger(out, int32->getValue());
    } else if (auto* int64 = dynamic_cast<CVariantInt64*>(value)) {
        appendInteger(out, int64_t(int64->getValue()));
    } else if (auto* uint64 = dynamic_cast<CVariantUInt64*>(value)) {
        // The same 64 bits as a signed number, as the variant's own text has
        // it, so that the value comes back whole as a signed integer.
        appendInteger(out, int64_t(uint64->getValue()));
    } else if (auto* flag = dynamic_cast<CVariantBoolean*>(value)) {
        out.append(flag->getValue() ? u"true" : u"false");
    } else if (auto* number = dynamic_cast<CVariantDouble*>(value)) {
        appendDouble(out, number->getValue());
    } else if (dynamic_cast<CVariantNull*>(value)) {
        out.append(u"null");
    }
}

void CJsonPrinter::printMembers(IVariant* container, std::u16string& out) {
    auto* map = dynamic_cast<CVariantMap*>(container);
    auto* array = dynamic_cast<CVariantArray*>(container);
    // Keys are listed first and each value is looked up by its key; a key that is not a string
    // makes interfaceCastOrThrow throw.
    P<IArray> keys = map ? map->getKeys() : nullptr;
    int32_t count = map ? keys->getCount() : array->getCount();
    out.push_back(map ? u'{' : u'[');
    // Pretty output puts each member on its own line one tab deeper, and the closer on a new line
    // at the parent's depth. A map holding a = 1 prints as {, newline, tab, "a": 1, newline, }. An
    // empty container still gets both newlines: {\n\n}.
    if (pretty) {
        out.push_back(u'\n');
        indentation.push_back(u'\t');
    }
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) out.push_back(u',');
        if (pretty && i > 0) out.push_back(u'\n');
        if (pretty) out.append(indentation);
        if (map) {
            String key(P<IString>(interfaceCastOrThrow<IString>(keys->get(i))));
            appendQuoted(out, key);
            out.append(pretty ? u": " : u":");
            printValue(map->find(key).get(), out);
        } else {
            printValue(array->getAt(i).get(), out);
        }
    }
    if (pretty) {
        indentation.pop_back();
        out.push_back(u'\n');
        out.append(indentation);
    }
    out.push_back(map ? u'}' : u']');
}

}  // namespace vexa
