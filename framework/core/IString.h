// The interface of every framework string. Strings are immutable: operations
// that edit return another string (or the receiver where nothing changes).
#pragma once

#include <cstdint>

#include "framework/core/Object.h"

namespace vexa {

// Declared only by name, which is enough for getEncoding to return P<ICharEncoding> without this
// header including the encoding's definition.
class ICharEncoding;

// The ordering interface of strings and other values.
class IComparable : public virtual IBase {
public:
    // The argument is an IBase*, so a caller may pass any framework object, not only another
    // IString.
    virtual int32_t compareTo(IBase* other) const = 0;
};

// IComparable is inherited virtually and itself inherits IBase virtually, so a class that
// implements several framework interfaces holds only one IBase subobject.
class IString : public virtual IComparable {
public:
    // A character index and the byte offset of that character's first byte.
    // The end sentinel (-1, -1) means "the end" as an argument and "not found"
    // as a result.
    struct Position {
        // Kept in step with byteOffset: both fields refer to the same character, since the byte
        // offset cannot be worked out from the index alone once characters differ in byte size.
        int32_t characterIndex;
        int32_t byteOffset;
        // Both fields must be -1; for example {-1, 5}.isEnd() is false, so test results with
        // isEnd() rather than with one field.
        bool isEnd() const { return characterIndex == -1 && byteOffset == -1; }
        // The defaulted operator compares both fields member by member, so {3, 3} and {3, 6} are
        // unequal even though their character index is the same.
        friend bool operator==(const Position&, const Position&) = default;
    };
    // The first character at byte 0; usable as a constant expression because Position is an
    // aggregate of two integers.
    static constexpr Position begin{0, 0};
    // Equal to any Position whose isEnd() is true, so either test can be used on a search result.
    static constexpr Position end{-1, -1};

    // Several texts of one kind; count -1 means the array ends at a null element.
    struct WTextList {
        // With count -1 the array must end in a null pointer; for example {"a", "b", nullptr} with
        // count -1 holds two texts.
        const char16_t* const* items;
        int32_t count;
    };
    struct NTextList {
        // Same layout as WTextList, but each item is a narrow NUL-terminated text.
        const char* const* items;
        int32_t count;
    };
    struct STextList {
        // Pointers to other string objects; the list does not add references to them, so they must
        // outlive the call.
        const IString* const* items;
        int32_t count;
    };
    // The members of a set of characters; count -1 means NUL-terminated.
    struct WCharSet {
        // With count -1 the set ends at the first NUL unit, so NUL itself cannot be a member
        // unless count is given explicitly.
        const char16_t* units;
        int32_t count;
    };
    struct NCharSet {
        // Narrow units, one char per member.
        const char* units;
        int32_t count;
    };
    struct UCharSet {
        // 32-bit units, so members can be characters that do not fit in a single UTF-16 unit.
        const uint32_t* units;
        int32_t count;
    };

    using W = const char16_t*;  // wide text, UTF-16, NUL-terminated
    using N = const char*;      // narrow text, read as Latin-1, NUL-terminated
    using S = const IString&;
    using Str = P<IString>;

    // Positions and characters.
    virtual Position positionAt(int32_t index) const = 0;
    // Takes and returns a Position by value, so the caller's position stays as it was; compare
    // nextChar, which moves it.
    virtual Position advance(Position position, int32_t n) const = 0;
    // The query that pairs with previousChar, the backward counterpart of nextChar.
    virtual bool canReadBackward() const = 0;
    // The position is taken by non-const reference, so the call may move the caller's Position;
    // the character comes back as int32_t, the same type the single-character find, count, trim
    // and replace overloads accept.
    virtual int32_t nextChar(Position& position) const = 0;
    // Like nextChar, it may move the Position it is given.
    virtual int32_t previousChar(Position& position) const = 0;
    // Addressed by a plain int32_t index; the overload below takes a Position carrying both the
    // index and the byte offset.
    virtual int32_t charAt(int32_t index) const = 0;
    virtual int32_t charAt(Position position) const = 0;
    // Offers the same two addressing forms as charAt.
    virtual int32_t charAtInRange(int32_t index) const = 0;
    virtual int32_t charAtInRange(Position position) const = 0;
    // hashKey in HashTable.h converts this to uint32_t, and the table picks a bucket by hash %
    // bucketCount and matches a node only when its stored hash is equal, so equal strings must
    // return equal codes or lookups miss them.
    virtual int32_t hashCode() const = 0;

    // Comparing.
    virtual int32_t compare(W text, Position start, int32_t n = -1) const = 0;
    // The comparisons come in pairs for each text kind, W, N and S: one takes start as a Position,
    // the other as an int32_t, and n defaults to -1 in both.
    virtual int32_t compare(W text, int32_t start, int32_t n = -1) const = 0;
    // N is const char*, so plain string literals bind to these overloads directly.
    virtual int32_t compare(N text, Position start, int32_t n = -1) const = 0;
    virtual int32_t compare(N text, int32_t start, int32_t n = -1) const = 0;
    // Another string is passed by const reference, so the caller needs no P<IString> of its own.
    virtual int32_t compare(S text, Position start, int32_t n = -1) const = 0;
    virtual int32_t compare(S text, int32_t start, int32_t n = -1) const = 0;
    // The case-insensitive set mirrors compare overload for overload.
    virtual int32_t compareIgnoreCase(W text, Position start, int32_t n = -1) const = 0;
    virtual int32_t compareIgnoreCase(W text, int32_t start, int32_t n = -1) const = 0;
    virtual int32_t compareIgnoreCase(N text, Position start, int32_t n = -1) const = 0;
    virtual int32_t compareIgnoreCase(N text, int32_t start, int32_t n = -1) const = 0;
    virtual int32_t compareIgnoreCase(S text, Position start, int32_t n = -1) const = 0;
    virtual int32_t compareIgnoreCase(S text, int32_t start, int32_t n = -1) const = 0;
    // Unlike compare, takes neither a start nor a length, only the other text.
    virtual int32_t collate(W text) const = 0;
    virtual int32_t collate(N text) const = 0;
    virtual int32_t collate(S text) const = 0;
    // The same three text kinds as collate.
    virtual int32_t collateIgnoreCase(W text) const = 0;
    virtual int32_t collateIgnoreCase(N text) const = 0;
    virtual int32_t collateIgnoreCase(S text) const = 0;
    // Same parameters as compare, but the result is only a bool.
    virtual bool regionMatches(W text, Position start, int32_t n = -1) const = 0;
    virtual bool regionMatches(W text, int32_t start, int32_t n = -1) const = 0;
    virtual bool regionMatches(N text, Position start, int32_t n = -1) const = 0;
    virtual bool regionMatches(N text, int32_t start, int32_t n = -1) const = 0;
    virtual bool regionMatches(S text, Position start, int32_t n = -1) const = 0;
    virtual bool regionMatches(S text, int32_t start, int32_t n = -1) const = 0;
    // Mirrors regionMatches overload for overload.
    virtual bool regionMatchesIgnoreCase(W text, Position start, int32_t n = -1) const = 0;
    virtual bool regionMatchesIgnoreCase(W text, int32_t start, int32_t n = -1) const = 0;
    virtual bool regionMatchesIgnoreCase(N text, Position start, int32_t n = -1) const = 0;
    virtual bool regionMatchesIgnoreCase(N text, int32_t start, int32_t n = -1) const = 0;
    virtual bool regionMatchesIgnoreCase(S text, Position start, int32_t n = -1) const = 0;
    virtual bool regionMatchesIgnoreCase(S text, int32_t start, int32_t n = -1) const = 0;
    // The Position overload has no default, so startsWith(text) with one argument resolves to the
    // int32_t overload with start 0.
    virtual bool startsWith(W text, Position start) const = 0;
    virtual bool startsWith(W text, int32_t start = 0) const = 0;
    virtual bool startsWith(N text, Position start) const = 0;
    virtual bool startsWith(N text, int32_t start = 0) const = 0;
    virtual bool startsWith(S text, Position start) const = 0;
    virtual bool startsWith(S text, int32_t start = 0) const = 0;
    // The same defaults as startsWith: only the int32_t start can be left out.
    virtual bool startsWithIgnoreCase(W text, Position start) const = 0;
    virtual bool startsWithIgnoreCase(W text, int32_t start = 0) const = 0;
    virtual bool startsWithIgnoreCase(N text, Position start) const = 0;
    virtual bool startsWithIgnoreCase(N text, int32_t start = 0) const = 0;
    virtual bool startsWithIgnoreCase(S text, Position start) const = 0;
    virtual bool startsWithIgnoreCase(S text, int32_t start = 0) const = 0;
    // No start parameter: the match is always tested against the string's end.
    virtual bool endsWith(W text) const = 0;
    virtual bool endsWith(N text) const = 0;
    virtual bool endsWith(S text) const = 0;
    // The three text kinds again, without a start parameter.
    virtual bool endsWithIgnoreCase(W text) const = 0;
    virtual bool endsWithIgnoreCase(N text) const = 0;
    virtual bool endsWithIgnoreCase(S text) const = 0;

    // Searching.
    virtual Position find(int32_t c, Position start) const = 0;
    // c is a single character as int32_t; the int32_t start defaults to 0.
    virtual Position find(int32_t c, int32_t start = 0) const = 0;
    // The result is a Position, so a hit gives both the character index and the byte offset at
    // once.
    virtual Position find(W text, Position start) const = 0;
    virtual Position find(W text, int32_t start = 0) const = 0;
    virtual Position find(N text, Position start) const = 0;
    virtual Position find(N text, int32_t start = 0) const = 0;
    virtual Position find(S text, Position start) const = 0;
    virtual Position find(S text, int32_t start = 0) const = 0;
    // The same eight overloads as find, case-insensitively.
    virtual Position findIgnoreCase(int32_t c, Position start) const = 0;
    virtual Position findIgnoreCase(int32_t c, int32_t start = 0) const = 0;
    virtual Position findIgnoreCase(W text, Position start) const = 0;
    virtual Position findIgnoreCase(W text, int32_t start = 0) const = 0;
    virtual Position findIgnoreCase(N text, Position start) const = 0;
    virtual Position findIgnoreCase(N text, int32_t start = 0) const = 0;
    virtual Position findIgnoreCase(S text, Position start) const = 0;
    virtual Position findIgnoreCase(S text, int32_t start = 0) const = 0;
    // match is an optional int32_t out-parameter that defaults to null, so a caller that only
    // needs the position can leave it out.
    virtual Position findFirstOf(const WTextList& list, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findFirstOf(const WTextList& list, int32_t start = 0, int32_t* match = nullptr) const = 0;
    virtual Position findFirstOf(const NTextList& list, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findFirstOf(const NTextList& list, int32_t start = 0, int32_t* match = nullptr) const = 0;
    virtual Position findFirstOf(const STextList& list, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findFirstOf(const STextList& list, int32_t start = 0, int32_t* match = nullptr) const = 0;
    // Character-set overloads: the set's members are single characters rather than texts.
    virtual Position findFirstOf(const WCharSet& set, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findFirstOf(const WCharSet& set, int32_t start = 0, int32_t* match = nullptr) const = 0;
    virtual Position findFirstOf(const NCharSet& set, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findFirstOf(const NCharSet& set, int32_t start = 0, int32_t* match = nullptr) const = 0;
    // UCharSet takes 32-bit members, where WCharSet is limited to 16-bit units.
    virtual Position findFirstOf(const UCharSet& set, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findFirstOf(const UCharSet& set, int32_t start = 0, int32_t* match = nullptr) const = 0;
    // The list and set overloads of findFirstOf again, case-insensitively, with the same optional
    // match pointer.
    virtual Position findFirstOfIgnoreCase(const WTextList& list, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findFirstOfIgnoreCase(const WTextList& list, int32_t start = 0,
                                           int32_t* match = nullptr) const = 0;
    virtual Position findFirstOfIgnoreCase(const NTextList& list, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findFirstOfIgnoreCase(const NTextList& list, int32_t start = 0,
                                           int32_t* match = nullptr) const = 0;
    virtual Position findFirstOfIgnoreCase(const STextList& list, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findFirstOfIgnoreCase(const STextList& list, int32_t start = 0,
                                           int32_t* match = nullptr) const = 0;
    virtual Position findFirstOfIgnoreCase(const WCharSet& set, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findFirstOfIgnoreCase(const WCharSet& set, int32_t start = 0, int32_t* match = nullptr) const = 0;
    virtual Position findFirstOfIgnoreCase(const NCharSet& set, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findFirstOfIgnoreCase(const NCharSet& set, int32_t start = 0, int32_t* match = nullptr) const = 0;
    virtual Position findFirstOfIgnoreCase(const UCharSet& set, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findFirstOfIgnoreCase(const UCharSet& set, int32_t start = 0, int32_t* match = nullptr) const = 0;
    // The int32_t start defaults to -1 here, where the forward searches default to 0; -1 is also
    // the characterIndex of the end sentinel.
    virtual Position findLast(W text, Position start) const = 0;
    virtual Position findLast(W text, int32_t start = -1) const = 0;
    virtual Position findLast(N text, Position start) const = 0;
    virtual Position findLast(N text, int32_t start = -1) const = 0;
    virtual Position findLast(S text, Position start) const = 0;
    virtual Position findLast(S text, int32_t start = -1) const = 0;
    // The single-character form, with the same -1 default.
    virtual Position findLast(int32_t c, Position start) const = 0;
    virtual Position findLast(int32_t c, int32_t start = -1) const = 0;
    // Mirrors findLast, with the same -1 default.
    virtual Position findLastIgnoreCase(W text, Position start) const = 0;
    virtual Position findLastIgnoreCase(W text, int32_t start = -1) const = 0;
    virtual Position findLastIgnoreCase(N text, Position start) const = 0;
    virtual Position findLastIgnoreCase(N text, int32_t start = -1) const = 0;
    virtual Position findLastIgnoreCase(S text, Position start) const = 0;
    virtual Position findLastIgnoreCase(S text, int32_t start = -1) const = 0;
    virtual Position findLastIgnoreCase(int32_t c, Position start) const = 0;
    virtual Position findLastIgnoreCase(int32_t c, int32_t start = -1) const = 0;
    // The backward counterpart of findFirstOf, with start defaulting to -1 instead of 0.
    virtual Position findLastOf(const WTextList& list, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findLastOf(const WTextList& list, int32_t start = -1, int32_t* match = nullptr) const = 0;
    virtual Position findLastOf(const NTextList& list, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findLastOf(const NTextList& list, int32_t start = -1, int32_t* match = nullptr) const = 0;
    virtual Position findLastOf(const STextList& list, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findLastOf(const STextList& list, int32_t start = -1, int32_t* match = nullptr) const = 0;
    virtual Position findLastOf(const WCharSet& set, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findLastOf(const WCharSet& set, int32_t start = -1, int32_t* match = nullptr) const = 0;
    virtual Position findLastOf(const NCharSet& set, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findLastOf(const NCharSet& set, int32_t start = -1, int32_t* match = nullptr) const = 0;
    virtual Position findLastOf(const UCharSet& set, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findLastOf(const UCharSet& set, int32_t start = -1, int32_t* match = nullptr) const = 0;
    // The same list and set kinds as findLastOf, case-insensitively.
    virtual Position findLastOfIgnoreCase(const WTextList& list, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findLastOfIgnoreCase(const WTextList& list, int32_t start = -1,
                                          int32_t* match = nullptr) const = 0;
    virtual Position findLastOfIgnoreCase(const NTextList& list, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findLastOfIgnoreCase(const NTextList& list, int32_t start = -1,
                                          int32_t* match = nullptr) const = 0;
    virtual Position findLastOfIgnoreCase(const STextList& list, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findLastOfIgnoreCase(const STextList& list, int32_t start = -1,
                                          int32_t* match = nullptr) const = 0;
    virtual Position findLastOfIgnoreCase(const WCharSet& set, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findLastOfIgnoreCase(const WCharSet& set, int32_t start = -1, int32_t* match = nullptr) const = 0;
    virtual Position findLastOfIgnoreCase(const NCharSet& set, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findLastOfIgnoreCase(const NCharSet& set, int32_t start = -1, int32_t* match = nullptr) const = 0;
    virtual Position findLastOfIgnoreCase(const UCharSet& set, Position start, int32_t* match = nullptr) const = 0;
    virtual Position findLastOfIgnoreCase(const UCharSet& set, int32_t start = -1, int32_t* match = nullptr) const = 0;

    // Slicing and building.
    virtual Str slice(Position from, Position to) const = 0;
    // to defaults to -1, so slice(from) needs only one argument.
    virtual Str slice(int32_t from, int32_t to = -1) const = 0;
    // Being const, appending leaves the receiver unchanged; the result is a separate counted
    // pointer.
    virtual Str append(W text) const = 0;
    virtual Str append(N text) const = 0;
    virtual Str append(S text) const = 0;
    // prepend adds text at the front with the same three text kinds.
    virtual Str prepend(W text) const = 0;
    virtual Str prepend(N text) const = 0;
    virtual Str prepend(S text) const = 0;
    // start is a Position or an int32_t, n is a count, and the inserted text is W, N or S, which
    // gives six overloads.
    virtual Str replaceRange(Position start, int32_t n, W text) const = 0;
    virtual Str replaceRange(int32_t start, int32_t n, W text) const = 0;
    virtual Str replaceRange(Position start, int32_t n, N text) const = 0;
    virtual Str replaceRange(int32_t start, int32_t n, N text) const = 0;
    virtual Str replaceRange(Position start, int32_t n, S text) const = 0;
    virtual Str replaceRange(int32_t start, int32_t n, S text) const = 0;

    // Tokenizing: each step returns the next token, or null after the last.
    virtual Str nextToken(Position& position, W separator) const = 0;
    // The position is taken by reference, so one Position variable carries the tokenizer's
    // progress from call to call.
    virtual Str nextToken(Position& position, N separator) const = 0;
    virtual Str nextToken(Position& position, S separator) const = 0;
    // A single character as the separator, given as int32_t like the other character arguments.
    virtual Str nextToken(Position& position, int32_t separator) const = 0;
    virtual Str nextTokenIgnoreCase(Position& position, W separator) const = 0;
    virtual Str nextTokenIgnoreCase(Position& position, N separator) const = 0;
    virtual Str nextTokenIgnoreCase(Position& position, S separator) const = 0;
    virtual Str nextTokenIgnoreCase(Position& position, int32_t separator) const = 0;
    // Splits at any member of a list or set; the optional match pointer defaults to null.
    virtual Str nextTokenAtAny(Position& position, const WTextList& list, int32_t* match = nullptr) const = 0;
    virtual Str nextTokenAtAny(Position& position, const NTextList& list, int32_t* match = nullptr) const = 0;
    virtual Str nextTokenAtAny(Position& position, const STextList& list, int32_t* match = nullptr) const = 0;
    virtual Str nextTokenAtAny(Position& position, const WCharSet& set, int32_t* match = nullptr) const = 0;
    virtual Str nextTokenAtAny(Position& position, const NCharSet& set, int32_t* match = nullptr) const = 0;
    virtual Str nextTokenAtAny(Position& position, const UCharSet& set, int32_t* match = nullptr) const = 0;
    // The six nextTokenAtAny forms, case-insensitively.
    virtual Str nextTokenAtAnyIgnoreCase(Position& position, const WTextList& list, int32_t* match = nullptr) const = 0;
    virtual Str nextTokenAtAnyIgnoreCase(Position& position, const NTextList& list, int32_t* match = nullptr) const = 0;
    virtual Str nextTokenAtAnyIgnoreCase(Position& position, const STextList& list, int32_t* match = nullptr) const = 0;
    virtual Str nextTokenAtAnyIgnoreCase(Position& position, const WCharSet& set, int32_t* match = nullptr) const = 0;
    virtual Str nextTokenAtAnyIgnoreCase(Position& position, const NCharSet& set, int32_t* match = nullptr) const = 0;
    virtual Str nextTokenAtAnyIgnoreCase(Position& position, const UCharSet& set, int32_t* match = nullptr) const = 0;

    // Counting.
    virtual int32_t count(W text) const = 0;
    // Counting returns int32_t, the same type used for lengths and indexes.
    virtual int32_t count(N text) const = 0;
    virtual int32_t count(S text) const = 0;
    // Counts a single character given as int32_t.
    virtual int32_t count(int32_t c) const = 0;
    virtual int32_t countIgnoreCase(W text) const = 0;
    virtual int32_t countIgnoreCase(N text) const = 0;
    virtual int32_t countIgnoreCase(S text) const = 0;
    virtual int32_t countIgnoreCase(int32_t c) const = 0;
    // Counts against any member of a text list or character set.
    virtual int32_t countOf(const WTextList& list) const = 0;
    virtual int32_t countOf(const NTextList& list) const = 0;
    virtual int32_t countOf(const STextList& list) const = 0;
    virtual int32_t countOf(const WCharSet& set) const = 0;
    virtual int32_t countOf(const NCharSet& set) const = 0;
    virtual int32_t countOf(const UCharSet& set) const = 0;
    // The six countOf forms, case-insensitively.
    virtual int32_t countOfIgnoreCase(const WTextList& list) const = 0;
    virtual int32_t countOfIgnoreCase(const NTextList& list) const = 0;
    virtual int32_t countOfIgnoreCase(const STextList& list) const = 0;
    virtual int32_t countOfIgnoreCase(const WCharSet& set) const = 0;
    virtual int32_t countOfIgnoreCase(const NCharSet& set) const = 0;
    virtual int32_t countOfIgnoreCase(const UCharSet& set) const = 0;

    // Trimming.
    virtual Str trim(int32_t c) const = 0;
    // Trims a single character, ignoring case.
    virtual Str trimIgnoreCase(int32_t c) const = 0;
    // trimStart and trimEnd work on one side each; trim covers both.
    virtual Str trimStart(int32_t c) const = 0;
    virtual Str trimStartIgnoreCase(int32_t c) const = 0;
    virtual Str trimEnd(int32_t c) const = 0;
    virtual Str trimEndIgnoreCase(int32_t c) const = 0;
    // The Any forms take only character sets, never text lists.
    virtual Str trimAny(const WCharSet& set) const = 0;
    virtual Str trimAny(const NCharSet& set) const = 0;
    virtual Str trimAny(const UCharSet& set) const = 0;
    virtual Str trimAnyIgnoreCase(const WCharSet& set) const = 0;
    virtual Str trimAnyIgnoreCase(const NCharSet& set) const = 0;
    virtual Str trimAnyIgnoreCase(const UCharSet& set) const = 0;
    // The set forms for the start alone.
    virtual Str trimStartAny(const WCharSet& set) const = 0;
    virtual Str trimStartAny(const NCharSet& set) const = 0;
    virtual Str trimStartAny(const UCharSet& set) const = 0;
    virtual Str trimStartAnyIgnoreCase(const WCharSet& set) const = 0;
    virtual Str trimStartAnyIgnoreCase(const NCharSet& set) const = 0;
    virtual Str trimStartAnyIgnoreCase(const UCharSet& set) const = 0;
    // The set forms for the end alone.
    virtual Str trimEndAny(const WCharSet& set) const = 0;
    virtual Str trimEndAny(const NCharSet& set) const = 0;
    virtual Str trimEndAny(const UCharSet& set) const = 0;
    virtual Str trimEndAnyIgnoreCase(const WCharSet& set) const = 0;
    virtual Str trimEndAnyIgnoreCase(const NCharSet& set) const = 0;
    virtual Str trimEndAnyIgnoreCase(const UCharSet& set) const = 0;

    // Replacing.
    virtual Str replaceAll(W from, W to) const = 0;
    // from and to are always of the same text kind.
    virtual Str replaceAll(N from, N to) const = 0;
    virtual Str replaceAll(S from, S to) const = 0;
    // Replaces one character with another, both given as int32_t.
    virtual Str replaceAll(int32_t from, int32_t to) const = 0;
    virtual Str replaceAllIgnoreCase(W from, W to) const = 0;
    virtual Str replaceAllIgnoreCase(N from, N to) const = 0;
    virtual Str replaceAllIgnoreCase(S from, S to) const = 0;
    virtual Str replaceAllIgnoreCase(int32_t from, int32_t to) const = 0;
    // Each text-list form takes a replacement of its own kind, so a W list pairs with W.
    virtual Str replaceAllOf(const WTextList& list, W to) const = 0;
    virtual Str replaceAllOf(const NTextList& list, N to) const = 0;
    virtual Str replaceAllOf(const STextList& list, S to) const = 0;
    // Character-set forms take an S replacement or, below, a single int32_t character.
    virtual Str replaceAllOf(const WCharSet& set, S to) const = 0;
    virtual Str replaceAllOf(const NCharSet& set, S to) const = 0;
    virtual Str replaceAllOf(const UCharSet& set, S to) const = 0;
    virtual Str replaceAllOf(const WCharSet& set, int32_t to) const = 0;
    virtual Str replaceAllOf(const NCharSet& set, int32_t to) const = 0;
    virtual Str replaceAllOf(const UCharSet& set, int32_t to) const = 0;
    // The same fifteen replaceAllOf forms, case-insensitively.
    virtual Str replaceAllOfIgnoreCase(const WTextList& list, W to) const = 0;
    virtual Str replaceAllOfIgnoreCase(const NTextList& list, N to) const = 0;
    virtual Str replaceAllOfIgnoreCase(const STextList& list, S to) const = 0;
    virtual Str replaceAllOfIgnoreCase(const WCharSet& set, S to) const = 0;
    virtual Str replaceAllOfIgnoreCase(const NCharSet& set, S to) const = 0;
    virtual Str replaceAllOfIgnoreCase(const UCharSet& set, S to) const = 0;
    virtual Str replaceAllOfIgnoreCase(const WCharSet& set, int32_t to) const = 0;
    virtual Str replaceAllOfIgnoreCase(const NCharSet& set, int32_t to) const = 0;
    virtual Str replaceAllOfIgnoreCase(const UCharSet& set, int32_t to) const = 0;

    // Case, type and storage.
    virtual Str toLowerCase() const = 0;
    // Returns a separate Str; the receiver keeps its case.
    virtual Str toUpperCase() const = 0;
    // A query separate from isEmpty, so the interface can tell a null string from an empty one.
    virtual bool isNull() const = 0;
    // The type is a uint32_t code, the same type isType takes.
    virtual uint32_t getType() const = 0;
    virtual bool isType(uint32_t typeCode) const = 0;
    // Returns a counted pointer, which is why only a forward declaration of ICharEncoding is
    // needed here.
    virtual P<ICharEncoding> getEncoding() const = 0;
    // The companion of getByteLength, just as characterIndex and byteOffset are companions in
    // Position.
    virtual int32_t length() const = 0;
    virtual bool isEmpty() const = 0;
    // Pairs with terminatedCopy, which returns a Str.
    virtual bool isNullTerminated() const = 0;
    virtual Str terminatedCopy() const = 0;
    // Untyped and read-only, so callers cannot write through it.
    virtual const void* getData() const = 0;
    // Returned as int32_t like length, giving the byte-based size beside the character count.
    virtual int32_t getByteLength() const = 0;
};

}  // namespace vexa
