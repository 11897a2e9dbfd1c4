#include "framework/services/ParserBase.h"

#include <algorithm>
#include <cstring>

#include "framework/core/Errors.h"
#include "framework/core/StringFormat.h"
#include "framework/core/URIErrors.h"
#include "framework/core/UnicodeTables.h"
#include "framework/services/StreamManager.h"

namespace vexa {

namespace {

constexpr int32_t blockBytes = 64 * 1024;

String unitText(char16_t c) {
    return String::fromWCharText(&c, 1);
}

}  // namespace

CParserBase::CParserBase() = default;
CParserBase::~CParserBase() = default;

void CParserBase::setInput(IInStream* stream) {
    input = stream;
    units.clear();
    next = 0;
    bufferStart = 0;
    pendingByte = -1;
}

void CParserBase::setInputText(const String& text) {
    setInput(nullptr);
    units = text.toU16();
    units.resize(std::min(units.size(), units.find(u'\0')));
}

bool CParserBase::ensure(size_t n) {
    while (units.size() - next < n) {
        if (!input || input->isEnd()) return false;
        if (next > 0) {
            bufferStart += int64_t(next) * 2;
            units.erase(0, next);
            next = 0;
        }
        block.resize(blockBytes);
        int32_t count = readForCopy(*input, block.data(), blockBytes, nullptr);
        if (count == 0) return units.size() - next >= n;
        int32_t i = 0;
        if (pendingByte >= 0) {
            units.push_back(char16_t(pendingByte | block[0] << 8));
            pendingByte = -1;
            i = 1;
        }
        for (; i + 1 < count; i += 2) units.push_back(char16_t(block[i] | block[i + 1] << 8));
        if (i < count) pendingByte = block[i];
    }
    return true;
}

int64_t CParserBase::getPosition() const {
    return bufferStart + int64_t(next) * 2;
}

bool CParserBase::hasMore() {
    return ensure(1);
}

char16_t CParserBase::peekChar() {
    if (!ensure(1)) throw CParseError(String("unexpected end of stream"));
    return units[next];
}

char16_t CParserBase::readChar() {
    if (!ensure(1)) throw CEndOfStreamError();
    return units[next++];
}

int32_t CParserBase::readChars(char16_t* out, int32_t n) {
    ensure(size_t(n));
    auto count = int32_t(std::min(size_t(n), units.size() - next));
    std::memcpy(out, units.data() + next, size_t(count) * sizeof(char16_t));
    next += size_t(count);
    return count;
}

void CParserBase::advance(int32_t n) {
    if (n <= 0) return;
    if (!ensure(size_t(n))) {
        next = units.size();
        throw CEndOfStreamError();
    }
    next += size_t(n);
}

char16_t CParserBase::expectChar(char16_t c) {
    if (!ensure(1)) throw CParseError(String("unexspected end of stream"));
    char16_t found = units[next++];
    if (found == c) return found;
    CStringFormat message(String("Expected char '%s' not found at postion %d - found '%s'"));
    message.doString(unitText(c)).doInt(getPosition(), true).doString(unitText(found));
    throw CParseError(message.getResult());
}

char16_t CParserBase::expectCharEitherCase(char16_t c) {
    char16_t found = peekChar();
    auto upper = char16_t(toUpperChar(c));
    auto lower = char16_t(toLowerChar(c));
    if (found == upper) return expectChar(upper);
    if (found == lower) return expectChar(lower);
    return expectChar(c);
}

void CParserBase::skipBlanks() {
    while (ensure(1)) {
        char16_t c = units[next];
        if (c != u'\t' && c != u'\n' && c != u'\r' && c != u' ') return;
        ++next;
    }
    throw CParseError(String("end of stream found while advancing ignored chars"));
}

int32_t CParserBase::digitValue(char16_t c, bool required) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (required) throw CParseError(String("not a number value"));
    return -1;
}

bool CParserBase::isNextZero() {
    return ensure(1) && units[next] == u'0';
}

bool CParserBase::isNextDigit() {
    return ensure(1) && units[next] >= u'0' && units[next] <= u'9';
}

bool CParserBase::isNextNonZeroDigit() {
    return ensure(1) && units[next] >= u'1' && units[next] <= u'9';
}

}  // namespace vexa
