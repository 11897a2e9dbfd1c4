// Argument adaptors and search cores shared by the string operations. Every
// operation of the string interface comes in several argument kinds (wide,
// narrow and string texts, text lists, character sets); these adaptors turn
// each kind into cursors so that one core serves them all.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/CString.h"
#include "framework/core/UnicodeTables.h"

namespace vexa::stringcore {

using Position = IString::Position;
using CharCursor = CString::CharCursor;

inline bool sameChar(int32_t a, int32_t b, bool ignoreCase) {
    // Folding only when the raw characters differ keeps exact matches free of
    // table lookups.
    return a == b || (ignoreCase && toLowerChar(a) == toLowerChar(b));
}

// One text argument read in place through its own encoding.
struct TextArg {
    CharCursor cursor;
    // The length in characters when it is known without decoding, else -1.
    int32_t knownLength;

    static TextArg of(IString::W text);
    static TextArg of(IString::N text);
    static TextArg of(const IString& text);

    // The length in characters, counting the text once when needed.
    int32_t length();
    // Back at the first character.
    void rewind() { cursor.seek(cursor.start); }
};

// The elements of a text list, counted locally: a count of -1 is never written
// back, because the caller's list may be read by other threads at the same time.
class TextListArg {
public:
    explicit TextListArg(const IString::WTextList& list);
    explicit TextListArg(const IString::NTextList& list);
    explicit TextListArg(const IString::STextList& list);

    int32_t size() const { return count; }
    // False for a null element given within an explicit count; it never matches.
    bool isPresent(int32_t i) const;
    TextArg element(int32_t i) const;

private:
    enum Kind { wide, narrow, string };
    Kind kind;
    const void* const* items;
    int32_t count;
};

// The members of a character set, decoded once per operation.
class CharSetMembers {
public:
    explicit CharSetMembers(const IString::WCharSet& set);
    explicit CharSetMembers(const IString::NCharSet& set);
    explicit CharSetMembers(const IString::UCharSet& set);

    // The index of the first member equal to c, or -1.
    int32_t indexOf(int32_t c, bool ignoreCase) const;
    int32_t size() const { return int32_t(members.size()); }

private:
    void collect(CharCursor cursor);
    std::vector<int32_t> members;
};

// A match: where it starts, where it ends and which list element or set member
// made it (-1 for a single text or character).
struct Match {
    Position at = IString::end;
    Position end = IString::end;
    int32_t member = -1;
    bool found() const { return !at.isEnd(); }
};

// A start that lies outside the receiver (past its end, negative, or with a
// byte offset beyond the data) is treated as the end sentinel, so that no
// operation reads outside the string.
Position checkedStart(const CString& self, Position start);

// The first occurrence of `text` at or after `start`; candidates beyond
// `lastStart` (a character index) are not tried. An empty text matches at the
// start itself.
Match findTextCore(const CString& self, TextArg& text, Position start, bool ignoreCase, int32_t lastStart = INT32_MAX);
Match findCharCore(const CString& self, int32_t c, Position start, bool ignoreCase);
Match findSetCore(const CString& self, const CharSetMembers& set, Position start, bool ignoreCase);
// The earliest occurrence of any element; on a tie the earlier element wins.
// With `skipEmpty`, empty elements never match (the engines that loop over
// matches need every match to move forward).
Match findAnyTextCore(const CString& self, const TextListArg& list, Position start, bool ignoreCase, bool skipEmpty);

// What the engines look for: each kind answers "the next match at or after a
// position". Patterns used by the engines never match empty text.
class Pattern {
public:
    virtual ~Pattern() = default;
    virtual Match next(const CString& self, Position from) = 0;
};

class TextPattern : public Pattern {
public:
    TextPattern(TextArg text, bool ignoreCase) : text(text), ignoreCase(ignoreCase) {}
    Match next(const CString& self, Position from) override;

private:
    TextArg text;
    bool ignoreCase;
};

class CharPattern : public Pattern {
public:
    CharPattern(int32_t c, bool ignoreCase) : c(c), ignoreCase(ignoreCase) {}
    Match next(const CString& self, Position from) override;

private:
    int32_t c;
    bool ignoreCase;
};

class ListPattern : public Pattern {
public:
    ListPattern(const TextListArg& list, bool ignoreCase) : list(list), ignoreCase(ignoreCase) {}
    Match next(const CString& self, Position from) override;

private:
    const TextListArg& list;
    bool ignoreCase;
};

class SetPattern : public Pattern {
public:
    SetPattern(const CharSetMembers& set, bool ignoreCase) : set(set), ignoreCase(ignoreCase) {}
    Match next(const CString& self, Position from) override;

private:
    const CharSetMembers& set;
    bool ignoreCase;
};

// What the replace engine puts in place of each match: one character or a text.
struct Replacement {
    int32_t character = 0;
    TextArg* text = nullptr;

    static Replacement of(int32_t c) { return Replacement{c, nullptr}; }
    static Replacement of(TextArg& t) { return Replacement{0, &t}; }
};

// A byte size that a string can hold (its lengths are 32-bit); larger results
// fail like an allocation that cannot be satisfied.
int32_t checkedByteSize(int64_t size);

}  // namespace vexa::stringcore
