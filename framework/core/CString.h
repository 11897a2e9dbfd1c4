// The one implementation shared by every string class, its decoding cursor and
// the slice that views a range of another string.
#pragma once

#include <cstdint>

#include "framework/core/CharEncoding.h"
#include "framework/core/IString.h"

namespace vexa {

namespace stringcore {
class Pattern;
class CharSetMembers;
struct Replacement;
struct TextArg;
}  // namespace stringcore

// Holds a string's bytes, byte length, character count, encoding and termination flag, and
// implements the whole IString surface over them. IString is a virtual base, so a class that
// reaches IString by more than one path still has a single IString subobject.
class CString : public CObject, public virtual IString {
public:
    // Passed with the data to the constructor and to init. createAdoptedString defaults it to
    // adopt, for a new[] buffer the string takes over.
    enum StorageMode : int32_t { copy = 0, adopt = 1, reference = 2 };

    // Walks a text 16 characters at a time through its encoding; lives on the
    // caller's stack and owns nothing.
    class CharCursor {
    public:
        // The window size fixes how many characters codes holds at once. offsets has one slot
        // more, so offsets[index + 1] exists even for the last character in the window, and
        // positionAfterCurrent can read it.
        static constexpr int32_t windowSize = 16;

        // The second constructor takes the pieces directly: the bytes, their length, the encoding
        // and a character total. This suits texts that are not IString objects. The factories
        // below build cursors over wide or narrow NUL-terminated text and over the three set
        // kinds.
        CharCursor(const IString& text, Position start = IString::begin, int32_t knownCount = -2);
        CharCursor(const uint8_t* data, int32_t byteLength, const ICharEncoding* encoding, int32_t total,
                   Position start = IString::begin);
        // Wide text (UTF-16, NUL-terminated).
        static CharCursor overWide(const char16_t* text, Position start = IString::begin);
        // Narrow text (Latin-1, NUL-terminated).
        static CharCursor overNarrow(const char* text, Position start = IString::begin);
        // There is one factory per set kind, so the WCharSet, NCharSet and UCharSet overloads of
        // the search, count, trim and replace methods can hand any of them to the same
        // cursor-based code.
        static CharCursor overSet(const WCharSet& set);
        static CharCursor overSet(const NCharSet& set);
        static CharCursor overSet(const UCharSet& set);

        // Switching direction re-seeks to the start position the cursor was made with, not to the
        // place it stands now. Call this before stepping backward.
        void setBackward() {
            forward = false;
            seek(start);
        }
        // setBackward depends on this to return to start, so a change here also changes where
        // backward travel begins.
        void seek(Position position);
        // Moves to the next character; false at the end.
        bool step();
        // current, currentIndex and positionAfterCurrent read only codes, offsets, fill and
        // nextIndex. They therefore reflect the window as it was last filled.
        bool refill();
        // Valid only after step has returned true. index starts at -1, so there is no current
        // character before the first step.
        int32_t current() const { return codes[index]; }
        int32_t remaining();
        Position currentPosition() const;
        // The character index of the current character (forward travel).
        int32_t currentIndex() const { return nextIndex - fill + index; }
        // The position just after the current character (forward travel).
        Position positionAfterCurrent() const { return Position{nextIndex - fill + index + 1, offsets[index + 1]}; }
        // Counts the whole text when it is not known yet.
        int32_t totalCount();

        // Borrowed, not owned: the text these bytes belong to must outlive the cursor.
        const uint8_t* data;
        int32_t byteLength;
        const ICharEncoding* encoding;
        // The position setBackward seeks back to; it defaults to IString::begin in every
        // constructor and factory.
        Position start;
        // The character count, which may not be known yet; totalCount is there to work it out in
        // that case.
        int32_t total;
        int32_t left = -1;
        bool forward = true;
        // Starts at -1, before the first character of the window, so the first step must move onto
        // a character before current can be read.
        int32_t index = -1;
        // The number of valid entries in codes. currentIndex subtracts it from nextIndex to get
        // back to the window's first character.
        int32_t fill = 0;
        int32_t codes[windowSize] = {};
        // The byte offset of each character in the window, plus one entry for the end of the last
        // one.
        int32_t offsets[windowSize + 1] = {};
        // The character index and byte offset of the first character after the window. They are
        // where the next fill continues.
        int32_t nextIndex = 0;
        int32_t nextOffset = 0;
    };

    // Takes the same arguments as the protected init. A derived class that starts from the default
    // constructor can therefore set up the same state afterwards.
    CString(const void* data, int32_t byteLength, int32_t charCount, bool nullTerminated, ICharEncoding* encoding,
            StorageMode mode);
    // Converting constructor: the text of `source` re-encoded; characters the
    // target cannot hold are left out.
    CString(const IString& source, ICharEncoding* encoding);
    ~CString() override;

    // Copying is deleted, so strings are passed around through P<> and Str handles instead of by
    // value.
    CString(const CString&) = delete;
    CString& operator=(const CString&) = delete;

    // IComparable
    int32_t compareTo(IBase* other) const override;

    // Positions and characters.
    Position positionAt(int32_t index) const override;
    // advance takes a Position and a count. A Position pairs a character index with a byte offset,
    // as positionAfterCurrent builds one.
    Position advance(Position position, int32_t n) const override;
    bool canReadBackward() const override;
    // The position is taken by reference, so each call moves it past the character it reads, or
    // before it for previousChar. A loop can pass the same Position again and again.
    int32_t nextChar(Position& position) const override;
    int32_t previousChar(Position& position) const override;
    // Every lookup comes in an int32_t form and a Position form. The Position form starts from a
    // known byte offset as well as the character index.
    int32_t charAt(int32_t index) const override;
    int32_t charAt(Position position) const override;
    int32_t charAtInRange(int32_t index) const override;
    int32_t charAtInRange(Position position) const override;
    int32_t hashCode() const override;

    // Comparing.
    int32_t compare(W text, Position start, int32_t n = -1) const override;
    // n defaults to -1 in each compare and regionMatches overload. The startsWith forms below take
    // no n at all.
    int32_t compare(W text, int32_t start, int32_t n = -1) const override;
    int32_t compare(N text, Position start, int32_t n = -1) const override;
    int32_t compare(N text, int32_t start, int32_t n = -1) const override;
    int32_t compare(S text, Position start, int32_t n = -1) const override;
    int32_t compare(S text, int32_t start, int32_t n = -1) const override;
    int32_t compareIgnoreCase(W text, Position start, int32_t n = -1) const override;
    int32_t compareIgnoreCase(W text, int32_t start, int32_t n = -1) const override;
    int32_t compareIgnoreCase(N text, Position start, int32_t n = -1) const override;
    int32_t compareIgnoreCase(N text, int32_t start, int32_t n = -1) const override;
    int32_t compareIgnoreCase(S text, Position start, int32_t n = -1) const override;
    int32_t compareIgnoreCase(S text, int32_t start, int32_t n = -1) const override;
    int32_t collate(W text) const override;
    int32_t collate(N text) const override;
    int32_t collate(S text) const override;
    int32_t collateIgnoreCase(W text) const override;
    int32_t collateIgnoreCase(N text) const override;
    int32_t collateIgnoreCase(S text) const override;
    bool regionMatches(W text, Position start, int32_t n = -1) const override;
    bool regionMatches(W text, int32_t start, int32_t n = -1) const override;
    bool regionMatches(N text, Position start, int32_t n = -1) const override;
    bool regionMatches(N text, int32_t start, int32_t n = -1) const override;
    bool regionMatches(S text, Position start, int32_t n = -1) const override;
    bool regionMatches(S text, int32_t start, int32_t n = -1) const override;
    bool regionMatchesIgnoreCase(W text, Position start, int32_t n = -1) const override;
    bool regionMatchesIgnoreCase(W text, int32_t start, int32_t n = -1) const override;
    bool regionMatchesIgnoreCase(N text, Position start, int32_t n = -1) const override;
    bool regionMatchesIgnoreCase(N text, int32_t start, int32_t n = -1) const override;
    bool regionMatchesIgnoreCase(S text, Position start, int32_t n = -1) const override;
    bool regionMatchesIgnoreCase(S text, int32_t start, int32_t n = -1) const override;
    bool startsWith(W text, Position start) const override;
    bool startsWith(W text, int32_t start = 0) const override;
    bool startsWith(N text, Position start) const override;
    bool startsWith(N text, int32_t start = 0) const override;
    bool startsWith(S text, Position start) const override;
    bool startsWith(S text, int32_t start = 0) const override;
    bool startsWithIgnoreCase(W text, Position start) const override;
    bool startsWithIgnoreCase(W text, int32_t start = 0) const override;
    bool startsWithIgnoreCase(N text, Position start) const override;
    bool startsWithIgnoreCase(N text, int32_t start = 0) const override;
    bool startsWithIgnoreCase(S text, Position start) const override;
    bool startsWithIgnoreCase(S text, int32_t start = 0) const override;
    bool endsWith(W text) const override;
    bool endsWith(N text) const override;
    bool endsWith(S text) const override;
    bool endsWithIgnoreCase(W text) const override;
    bool endsWithIgnoreCase(N text) const override;
    bool endsWithIgnoreCase(S text) const override;

    // Searching.
    Position find(int32_t c, Position start) const override;
    // The int32_t forms of find default start to 0, while the findLast forms further down default
    // it to -1.
    Position find(int32_t c, int32_t start = 0) const override;
    Position find(W text, Position start) const override;
    Position find(W text, int32_t start = 0) const override;
    Position find(N text, Position start) const override;
    Position find(N text, int32_t start = 0) const override;
    Position find(S text, Position start) const override;
    Position find(S text, int32_t start = 0) const override;
    Position findIgnoreCase(int32_t c, Position start) const override;
    Position findIgnoreCase(int32_t c, int32_t start = 0) const override;
    Position findIgnoreCase(W text, Position start) const override;
    Position findIgnoreCase(W text, int32_t start = 0) const override;
    Position findIgnoreCase(N text, Position start) const override;
    Position findIgnoreCase(N text, int32_t start = 0) const override;
    Position findIgnoreCase(S text, Position start) const override;
    Position findIgnoreCase(S text, int32_t start = 0) const override;
    Position findFirstOf(const WTextList& list, Position start, int32_t* match = nullptr) const override;
    // match is optional and defaults to null, so a caller that only wants the position need not
    // pass it.
    Position findFirstOf(const WTextList& list, int32_t start = 0, int32_t* match = nullptr) const override;
    Position findFirstOf(const NTextList& list, Position start, int32_t* match = nullptr) const override;
    Position findFirstOf(const NTextList& list, int32_t start = 0, int32_t* match = nullptr) const override;
    Position findFirstOf(const STextList& list, Position start, int32_t* match = nullptr) const override;
    Position findFirstOf(const STextList& list, int32_t start = 0, int32_t* match = nullptr) const override;
    Position findFirstOf(const WCharSet& set, Position start, int32_t* match = nullptr) const override;
    Position findFirstOf(const WCharSet& set, int32_t start = 0, int32_t* match = nullptr) const override;
    Position findFirstOf(const NCharSet& set, Position start, int32_t* match = nullptr) const override;
    Position findFirstOf(const NCharSet& set, int32_t start = 0, int32_t* match = nullptr) const override;
    Position findFirstOf(const UCharSet& set, Position start, int32_t* match = nullptr) const override;
    Position findFirstOf(const UCharSet& set, int32_t start = 0, int32_t* match = nullptr) const override;
    Position findFirstOfIgnoreCase(const WTextList& list, Position start, int32_t* match = nullptr) const override;
    Position findFirstOfIgnoreCase(const WTextList& list, int32_t start = 0, int32_t* match = nullptr) const override;
    Position findFirstOfIgnoreCase(const NTextList& list, Position start, int32_t* match = nullptr) const override;
    Position findFirstOfIgnoreCase(const NTextList& list, int32_t start = 0, int32_t* match = nullptr) const override;
    Position findFirstOfIgnoreCase(const STextList& list, Position start, int32_t* match = nullptr) const override;
    Position findFirstOfIgnoreCase(const STextList& list, int32_t start = 0, int32_t* match = nullptr) const override;
    Position findFirstOfIgnoreCase(const WCharSet& set, Position start, int32_t* match = nullptr) const override;
    Position findFirstOfIgnoreCase(const WCharSet& set, int32_t start = 0, int32_t* match = nullptr) const override;
    Position findFirstOfIgnoreCase(const NCharSet& set, Position start, int32_t* match = nullptr) const override;
    Position findFirstOfIgnoreCase(const NCharSet& set, int32_t start = 0, int32_t* match = nullptr) const override;
    Position findFirstOfIgnoreCase(const UCharSet& set, Position start, int32_t* match = nullptr) const override;
    Position findFirstOfIgnoreCase(const UCharSet& set, int32_t start = 0, int32_t* match = nullptr) const override;
    Position findLast(W text, Position start) const override;
    // The backward searches take a Position or an int32_t start, like the forward ones, but with
    // their own default.
    Position findLast(W text, int32_t start = -1) const override;
    Position findLast(N text, Position start) const override;
    Position findLast(N text, int32_t start = -1) const override;
    Position findLast(S text, Position start) const override;
    Position findLast(S text, int32_t start = -1) const override;
    Position findLast(int32_t c, Position start) const override;
    Position findLast(int32_t c, int32_t start = -1) const override;
    Position findLastIgnoreCase(W text, Position start) const override;
    Position findLastIgnoreCase(W text, int32_t start = -1) const override;
    Position findLastIgnoreCase(N text, Position start) const override;
    Position findLastIgnoreCase(N text, int32_t start = -1) const override;
    Position findLastIgnoreCase(S text, Position start) const override;
    Position findLastIgnoreCase(S text, int32_t start = -1) const override;
    Position findLastIgnoreCase(int32_t c, Position start) const override;
    Position findLastIgnoreCase(int32_t c, int32_t start = -1) const override;
    Position findLastOf(const WTextList& list, Position start, int32_t* match = nullptr) const override;
    Position findLastOf(const WTextList& list, int32_t start = -1, int32_t* match = nullptr) const override;
    Position findLastOf(const NTextList& list, Position start, int32_t* match = nullptr) const override;
    Position findLastOf(const NTextList& list, int32_t start = -1, int32_t* match = nullptr) const override;
    Position findLastOf(const STextList& list, Position start, int32_t* match = nullptr) const override;
    Position findLastOf(const STextList& list, int32_t start = -1, int32_t* match = nullptr) const override;
    Position findLastOf(const WCharSet& set, Position start, int32_t* match = nullptr) const override;
    Position findLastOf(const WCharSet& set, int32_t start = -1, int32_t* match = nullptr) const override;
    Position findLastOf(const NCharSet& set, Position start, int32_t* match = nullptr) const override;
    Position findLastOf(const NCharSet& set, int32_t start = -1, int32_t* match = nullptr) const override;
    Position findLastOf(const UCharSet& set, Position start, int32_t* match = nullptr) const override;
    Position findLastOf(const UCharSet& set, int32_t start = -1, int32_t* match = nullptr) const override;
    Position findLastOfIgnoreCase(const WTextList& list, Position start, int32_t* match = nullptr) const override;
    Position findLastOfIgnoreCase(const WTextList& list, int32_t start = -1, int32_t* match = nullptr) const override;
    Position findLastOfIgnoreCase(const NTextList& list, Position start, int32_t* match = nullptr) const override;
    Position findLastOfIgnoreCase(const NTextList& list, int32_t start = -1, int32_t* match = nullptr) const override;
    Position findLastOfIgnoreCase(const STextList& list, Position start, int32_t* match = nullptr) const override;
    Position findLastOfIgnoreCase(const STextList& list, int32_t start = -1, int32_t* match = nullptr) const override;
    Position findLastOfIgnoreCase(const WCharSet& set, Position start, int32_t* match = nullptr) const override;
    Position findLastOfIgnoreCase(const WCharSet& set, int32_t start = -1, int32_t* match = nullptr) const override;
    Position findLastOfIgnoreCase(const NCharSet& set, Position start, int32_t* match = nullptr) const override;
    Position findLastOfIgnoreCase(const NCharSet& set, int32_t start = -1, int32_t* match = nullptr) const override;
    Position findLastOfIgnoreCase(const UCharSet& set, Position start, int32_t* match = nullptr) const override;
    Position findLastOfIgnoreCase(const UCharSet& set, int32_t start = -1, int32_t* match = nullptr) const override;

    // Slicing and building.
    Str slice(Position from, Position to) const override;
    // to defaults to -1 here, so a caller can give only from.
    Str slice(int32_t from, int32_t to = -1) const override;
    // Being const, these leave the receiver as it is and hand back a Str. The engines may return
    // the receiver itself when nothing changes, so the identity of the result does not show
    // whether an edit happened.
    Str append(W text) const override;
    Str append(N text) const override;
    Str append(S text) const override;
    Str prepend(W text) const override;
    Str prepend(N text) const override;
    Str prepend(S text) const override;
    Str replaceRange(Position start, int32_t n, W text) const override;
    // n counts characters from start; replaceRangeCore documents -1 as running to the end.
    Str replaceRange(int32_t start, int32_t n, W text) const override;
    Str replaceRange(Position start, int32_t n, N text) const override;
    Str replaceRange(int32_t start, int32_t n, N text) const override;
    Str replaceRange(Position start, int32_t n, S text) const override;
    Str replaceRange(int32_t start, int32_t n, S text) const override;

    // Tokenizing.
    Str nextToken(Position& position, W separator) const override;
    Str nextToken(Position& position, N separator) const override;
    Str nextToken(Position& position, S separator) const override;
    Str nextToken(Position& position, int32_t separator) const override;
    Str nextTokenIgnoreCase(Position& position, W separator) const override;
    Str nextTokenIgnoreCase(Position& position, N separator) const override;
    Str nextTokenIgnoreCase(Position& position, S separator) const override;
    Str nextTokenIgnoreCase(Position& position, int32_t separator) const override;
    // As with the searches, match may be left null when the caller does not need it.
    Str nextTokenAtAny(Position& position, const WTextList& list, int32_t* match = nullptr) const override;
    Str nextTokenAtAny(Position& position, const NTextList& list, int32_t* match = nullptr) const override;
    Str nextTokenAtAny(Position& position, const STextList& list, int32_t* match = nullptr) const override;
    Str nextTokenAtAny(Position& position, const WCharSet& set, int32_t* match = nullptr) const override;
    Str nextTokenAtAny(Position& position, const NCharSet& set, int32_t* match = nullptr) const override;
    Str nextTokenAtAny(Position& position, const UCharSet& set, int32_t* match = nullptr) const override;
    Str nextTokenAtAnyIgnoreCase(Position& position, const WTextList& list, int32_t* match = nullptr) const override;
    Str nextTokenAtAnyIgnoreCase(Position& position, const NTextList& list, int32_t* match = nullptr) const override;
    Str nextTokenAtAnyIgnoreCase(Position& position, const STextList& list, int32_t* match = nullptr) const override;
    Str nextTokenAtAnyIgnoreCase(Position& position, const WCharSet& set, int32_t* match = nullptr) const override;
    Str nextTokenAtAnyIgnoreCase(Position& position, const NCharSet& set, int32_t* match = nullptr) const override;
    Str nextTokenAtAnyIgnoreCase(Position& position, const UCharSet& set, int32_t* match = nullptr) const override;

    // Counting.
    int32_t count(W text) const override;
    int32_t count(N text) const override;
    int32_t count(S text) const override;
    int32_t count(int32_t c) const override;
    int32_t countIgnoreCase(W text) const override;
    int32_t countIgnoreCase(N text) const override;
    int32_t countIgnoreCase(S text) const override;
    int32_t countIgnoreCase(int32_t c) const override;
    int32_t countOf(const WTextList& list) const override;
    int32_t countOf(const NTextList& list) const override;
    int32_t countOf(const STextList& list) const override;
    int32_t countOf(const WCharSet& set) const override;
    int32_t countOf(const NCharSet& set) const override;
    int32_t countOf(const UCharSet& set) const override;
    int32_t countOfIgnoreCase(const WTextList& list) const override;
    int32_t countOfIgnoreCase(const NTextList& list) const override;
    int32_t countOfIgnoreCase(const STextList& list) const override;
    int32_t countOfIgnoreCase(const WCharSet& set) const override;
    int32_t countOfIgnoreCase(const NCharSet& set) const override;
    int32_t countOfIgnoreCase(const UCharSet& set) const override;

    // Trimming.
    Str trim(int32_t c) const override;
    Str trimIgnoreCase(int32_t c) const override;
    Str trimStart(int32_t c) const override;
    Str trimStartIgnoreCase(int32_t c) const override;
    Str trimEnd(int32_t c) const override;
    Str trimEndIgnoreCase(int32_t c) const override;
    Str trimAny(const WCharSet& set) const override;
    Str trimAny(const NCharSet& set) const override;
    Str trimAny(const UCharSet& set) const override;
    Str trimAnyIgnoreCase(const WCharSet& set) const override;
    Str trimAnyIgnoreCase(const NCharSet& set) const override;
    Str trimAnyIgnoreCase(const UCharSet& set) const override;
    Str trimStartAny(const WCharSet& set) const override;
    Str trimStartAny(const NCharSet& set) const override;
    Str trimStartAny(const UCharSet& set) const override;
    Str trimStartAnyIgnoreCase(const WCharSet& set) const override;
    Str trimStartAnyIgnoreCase(const NCharSet& set) const override;
    Str trimStartAnyIgnoreCase(const UCharSet& set) const override;
    Str trimEndAny(const WCharSet& set) const override;
    Str trimEndAny(const NCharSet& set) const override;
    Str trimEndAny(const UCharSet& set) const override;
    Str trimEndAnyIgnoreCase(const WCharSet& set) const override;
    Str trimEndAnyIgnoreCase(const NCharSet& set) const override;
    Str trimEndAnyIgnoreCase(const UCharSet& set) const override;

    // Replacing.
    Str replaceAll(W from, W to) const override;
    Str replaceAll(N from, N to) const override;
    Str replaceAll(S from, S to) const override;
    Str replaceAll(int32_t from, int32_t to) const override;
    Str replaceAllIgnoreCase(W from, W to) const override;
    Str replaceAllIgnoreCase(N from, N to) const override;
    Str replaceAllIgnoreCase(S from, S to) const override;
    Str replaceAllIgnoreCase(int32_t from, int32_t to) const override;
    // Text lists take a replacement of their own kind. The set forms take either an S text or a
    // single character.
    Str replaceAllOf(const WTextList& list, W to) const override;
    Str replaceAllOf(const NTextList& list, N to) const override;
    Str replaceAllOf(const STextList& list, S to) const override;
    Str replaceAllOf(const WCharSet& set, S to) const override;
    Str replaceAllOf(const NCharSet& set, S to) const override;
    Str replaceAllOf(const UCharSet& set, S to) const override;
    Str replaceAllOf(const WCharSet& set, int32_t to) const override;
    Str replaceAllOf(const NCharSet& set, int32_t to) const override;
    Str replaceAllOf(const UCharSet& set, int32_t to) const override;
    Str replaceAllOfIgnoreCase(const WTextList& list, W to) const override;
    Str replaceAllOfIgnoreCase(const NTextList& list, N to) const override;
    Str replaceAllOfIgnoreCase(const STextList& list, S to) const override;
    Str replaceAllOfIgnoreCase(const WCharSet& set, S to) const override;
    Str replaceAllOfIgnoreCase(const NCharSet& set, S to) const override;
    Str replaceAllOfIgnoreCase(const UCharSet& set, S to) const override;
    Str replaceAllOfIgnoreCase(const WCharSet& set, int32_t to) const override;
    Str replaceAllOfIgnoreCase(const NCharSet& set, int32_t to) const override;
    Str replaceAllOfIgnoreCase(const UCharSet& set, int32_t to) const override;

    // Case, type and storage.
    Str toLowerCase() const override;
    Str toUpperCase() const override;
    // The protected default constructor's comment ties this to the null-string singletons. Those
    // objects keep the defaults of zero length, null data and no encoding.
    bool isNull() const override;
    uint32_t getType() const override;
    bool isType(uint32_t typeCode) const override;
    // Returns a counted handle. encodingRef below gives the same object as a plain reference.
    P<ICharEncoding> getEncoding() const override;
    // Answered from the stored charCount, so the length needs no decoding of the bytes.
    int32_t length() const override { return charCount; }
    bool isEmpty() const override { return charCount == 0; }
    bool isNullTerminated() const override { return nullTerminated; }
    // Use this when getData must end in a terminator. isNullTerminated tells whether this string's
    // own bytes already do.
    Str terminatedCopy() const override;
    // The raw bytes are of getByteLength bytes in this string's encoding. They end in a NUL only
    // when isNullTerminated says so.
    const void* getData() const override { return data; }
    int32_t getByteLength() const override { return byteLength; }

    // Dereferences encoding without a check, so it needs a string that was given an encoding. A
    // default-constructed one has none.
    const ICharEncoding& encodingRef() const { return *encoding; }
    // The same pointer as getData, typed as bytes for the cursor and the engines.
    const uint8_t* bytes() const { return data; }

    // The engines under the editing operations. Each sizes its result in a
    // first pass, allocates once, and returns the receiver itself when nothing
    // changes. Where this string's encoding cannot hold a new character the
    // result is built from a UTF-8 copy instead, so no character is lost.
    Str replaceEngine(stringcore::Pattern& pattern, const stringcore::Replacement& replacement) const;
    // Replaces n characters from `start` (n = -1: to the end) with `text`.
    Str replaceRangeCore(Position start, int32_t n, stringcore::TextArg& text) const;
    // Removes the character c, or the members of `set` when one is given.
    Str trimCore(const stringcore::CharSetMembers* set, int32_t c, bool trimStart, bool trimEnd, bool exact) const;
    // One tokenizer step: the text up to the next match of `pattern`.
    Str nextTokenCore(Position& position, stringcore::Pattern& pattern, int32_t* member) const;
    // Rebuilds the text with every character mapped through `map`.
    Str mapCaseCore(int32_t (*map)(int32_t)) const;
    // Whether every character of the cursor's text can be written in this
    // string's encoding; `bytes` and `chars` receive the size it takes.
    bool canEncodeAll(CharCursor& cursor, int32_t& bytes, int32_t& chars) const;
    // Writes the cursor's text from its start; returns the offset after it.
    int32_t writeCursor(CharCursor& cursor, uint8_t* buffer, int32_t length, int32_t offset) const;

protected:
    // Only the null-string singletons answer differently.
    CString() = default;
    // Protected, so only derived classes such as CStringSlice can call it alongside the default
    // constructor.
    void init(const void* data, int32_t byteLength, int32_t charCount, bool nullTerminated, ICharEncoding* encoding,
              StorageMode mode);

    // In this order the members fill the room the reference count leaves, and
    // a string object takes 48 bytes instead of 56.
    int32_t byteLength = 0;
    // Null by default; together with byteLength 0 and charCount 0 this is the empty state a
    // default-constructed string keeps.
    const uint8_t* data = nullptr;
    P<ICharEncoding> encoding;
    // The character count length returns. For encodings of more than one byte per character it
    // differs from byteLength.
    int32_t charCount = 0;
    bool nullTerminated = false;
    // Starts false, so a default-constructed string lays claim to no bytes.
    bool ownsData = false;
};

// A string viewing a byte range of another string; keeps that string alive.
class CStringSlice : public CString {
public:
    // There is no nullTerminated or mode argument. The bytes lie inside another string's range, so
    // a slice cannot count on a terminator after them.
    CStringSlice(const uint8_t* data, int32_t byteLength, int32_t charCount, ICharEncoding* encoding,
                 const IString* source);
    ~CStringSlice() override;

private:
    // A counted handle to the string whose bytes data points into. Releasing it while the slice
    // lives would leave data pointing at freed memory.
    P<const IString> source;
};

// A new string that owns `buffer` (allocated with new[]).
P<IString> createAdoptedString(uint8_t* buffer, int32_t byteLength, int32_t charCount, bool nullTerminated,
                               ICharEncoding* encoding, CString::StorageMode mode = CString::adopt);
// A new string holding a copy of the text (byteLength -1: up to its
// terminator), NUL-terminated, with its characters in the same allocation as
// the object; charCount -1 counts them.
P<IString> createStringCopy(const void* text, int32_t byteLength, int32_t charCount, ICharEncoding* encoding);
// A plain string holding the text of `source` in `encoding` (UTF-8 when null).
P<IString> createStringCopyIn(const IString& source, ICharEncoding* encoding);
// Takes source by const reference and returns a new counted handle, leaving source untouched.
P<IString> toUTF8Copy(const IString& source);

// Order of two NUL-terminated wide texts, unit by unit (-1, 0 or 1), folding
// with the framework's lower-case table or only "A" to "Z"; a null pointer is
// an empty text.
int32_t compareWideTextIgnoreCase(const char16_t* a, const char16_t* b);
// Example: u"abc" against u"ABD" folds to 'c' against 'd' at the third unit and gives -1. A null
// pointer against u"" gives 0, since null counts as empty. The ASCII form folds only "A" to "Z",
// so two letters outside that range that differ only in case stay unequal.
int32_t compareWideTextIgnoreAsciiCase(const char16_t* a, const char16_t* b);

}  // namespace vexa
