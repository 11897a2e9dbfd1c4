// Operations that are not built yet; each raises the method-not-implemented
// error until its real body replaces it.
#include "framework/core/CString.h"
#include "framework/core/Errors.h"
#include "framework/core/String.h"

namespace vexa {

namespace {
// Marked noreturn so each non-void stub below may end without a return statement: control never
// reaches the closing brace, and no result value has to be made up.
[[noreturn]] void pending(const char* method) {
    // The method name is copied into a String on each call, so the thrown error does not depend on
    // the literal's storage once it leaves this function.
    throw CMethodNotImplementedError(String(method));
}
}  // namespace

// Throws CMethodNotImplementedError carrying "CString::compare" without reading text, start or n,
// so no argument value, not even an empty text or an out-of-range start, changes the outcome.
int32_t CString::compare(W text, Position start, int32_t n) const {
    pending("CString::compare");
}
// The int32_t start overload throws the same error as the Position one, and the two cannot be told
// apart by the message.
int32_t CString::compare(W text, int32_t start, int32_t n) const {
    pending("CString::compare");
}
// The N overloads raise the identical message as the W ones, so a caught error names only the
// method, never the argument kind.
int32_t CString::compare(N text, Position start, int32_t n) const {
    pending("CString::compare");
}
// No comparison result is ever produced here: control leaves through the exception, so callers
// must catch CMethodNotImplementedError or let it unwind.
int32_t CString::compare(N text, int32_t start, int32_t n) const {
    pending("CString::compare");
}
// Raises the error named "CString::compareIgnoreCase"; no case folding or comparison happens,
// whatever text is given.
int32_t CString::compareIgnoreCase(W text, Position start, int32_t n) const {
    pending("CString::compareIgnoreCase");
}
// The message is the same as for the Position overload above; only the start type differs.
int32_t CString::compareIgnoreCase(W text, int32_t start, int32_t n) const {
    pending("CString::compareIgnoreCase");
}
// Throws before any use of the N text, so even a null or empty text reaches the same exception.
int32_t CString::compareIgnoreCase(N text, Position start, int32_t n) const {
    pending("CString::compareIgnoreCase");
}
int32_t CString::compareIgnoreCase(N text, int32_t start, int32_t n) const {
    pending("CString::compareIgnoreCase");
}
// The S overloads exist for compareIgnoreCase and throw exactly like the W and N ones.
int32_t CString::compareIgnoreCase(S text, Position start, int32_t n) const {
    pending("CString::compareIgnoreCase");
}
// The int32_t start overload for S text ends in the same throw, with no range check on start or n.
int32_t CString::compareIgnoreCase(S text, int32_t start, int32_t n) const {
    pending("CString::compareIgnoreCase");
}
// Throws "CString::collate" for every argument kind; no ordering value is ever returned, so
// sorting code calling it ends in the exception.
int32_t CString::collate(W text) const {
    pending("CString::collate");
}
// The N overload behaves identically to the W one: the text is ignored and the error is raised.
int32_t CString::collate(N text) const {
    pending("CString::collate");
}
// The S overload completes the set of three collate variants, all ending in the same exception.
int32_t CString::collate(S text) const {
    pending("CString::collate");
}
// Throws "CString::collateIgnoreCase"; like collate, it ignores its text and never returns.
int32_t CString::collateIgnoreCase(W text) const {
    pending("CString::collateIgnoreCase");
}
// Throws for N text exactly as for W text.
int32_t CString::collateIgnoreCase(N text) const {
    pending("CString::collateIgnoreCase");
}
// Throws for S text exactly as for the other two argument kinds.
int32_t CString::collateIgnoreCase(S text) const {
    pending("CString::collateIgnoreCase");
}
// Raises "CString::regionMatches" instead of returning a bool, so callers get neither true nor
// false and must handle the exception.
bool CString::regionMatches(W text, Position start, int32_t n) const {
    pending("CString::regionMatches");
}
// Same throw for an int32_t start; start and n are not validated first.
bool CString::regionMatches(W text, int32_t start, int32_t n) const {
    pending("CString::regionMatches");
}
// N text with a Position start throws the same message.
bool CString::regionMatches(N text, Position start, int32_t n) const {
    pending("CString::regionMatches");
}
// N text with an int32_t start throws the same message.
bool CString::regionMatches(N text, int32_t start, int32_t n) const {
    pending("CString::regionMatches");
}
// S text with a Position start throws the same message; the text is not read.
bool CString::regionMatches(S text, Position start, int32_t n) const {
    pending("CString::regionMatches");
}
// S text with an int32_t start ends identically.
bool CString::regionMatches(S text, int32_t start, int32_t n) const {
    pending("CString::regionMatches");
}
// Throws "CString::regionMatchesIgnoreCase"; the case-insensitive form matches its case-sensitive
// counterpart in raising instead of answering.
bool CString::regionMatchesIgnoreCase(W text, Position start, int32_t n) const {
    pending("CString::regionMatchesIgnoreCase");
}
// The int32_t start variant raises the same error, with start and n unused.
bool CString::regionMatchesIgnoreCase(W text, int32_t start, int32_t n) const {
    pending("CString::regionMatchesIgnoreCase");
}
// Same throw for N text with a Position start.
bool CString::regionMatchesIgnoreCase(N text, Position start, int32_t n) const {
    pending("CString::regionMatchesIgnoreCase");
}
// Same throw for N text with an int32_t start.
bool CString::regionMatchesIgnoreCase(N text, int32_t start, int32_t n) const {
    pending("CString::regionMatchesIgnoreCase");
}
// Same throw for S text with a Position start.
bool CString::regionMatchesIgnoreCase(S text, Position start, int32_t n) const {
    pending("CString::regionMatchesIgnoreCase");
}
// Same throw for S text with an int32_t start.
bool CString::regionMatchesIgnoreCase(S text, int32_t start, int32_t n) const {
    pending("CString::regionMatchesIgnoreCase");
}
// Raises "CString::startsWith"; the start argument is accepted but never read, so any Position,
// including one from another string, leads to the same exception.
bool CString::startsWith(W text, Position start) const {
    pending("CString::startsWith");
}
// The int32_t start variant throws the same message.
bool CString::startsWith(W text, int32_t start) const {
    pending("CString::startsWith");
}
// Throws for N text with a Position start; no prefix check takes place.
bool CString::startsWith(N text, Position start) const {
    pending("CString::startsWith");
}
// Throws for N text with an int32_t start.
bool CString::startsWith(N text, int32_t start) const {
    pending("CString::startsWith");
}
// Throws for S text with a Position start.
bool CString::startsWith(S text, Position start) const {
    pending("CString::startsWith");
}
// Throws for S text with an int32_t start.
bool CString::startsWith(S text, int32_t start) const {
    pending("CString::startsWith");
}
// Raises "CString::startsWithIgnoreCase" for every text kind and start type below.
bool CString::startsWithIgnoreCase(W text, Position start) const {
    pending("CString::startsWithIgnoreCase");
}
// Same throw as the Position overload, for an int32_t start.
bool CString::startsWithIgnoreCase(W text, int32_t start) const {
    pending("CString::startsWithIgnoreCase");
}
// Same throw for N text.
bool CString::startsWithIgnoreCase(N text, Position start) const {
    pending("CString::startsWithIgnoreCase");
}
// Same throw for N text with an int32_t start.
bool CString::startsWithIgnoreCase(N text, int32_t start) const {
    pending("CString::startsWithIgnoreCase");
}
// Same throw for S text.
bool CString::startsWithIgnoreCase(S text, Position start) const {
    pending("CString::startsWithIgnoreCase");
}
// Same throw for S text with an int32_t start.
bool CString::startsWithIgnoreCase(S text, int32_t start) const {
    pending("CString::startsWithIgnoreCase");
}
// Raises "CString::endsWith"; there is no start argument, and the text, even empty, is never
// examined.
bool CString::endsWith(W text) const {
    pending("CString::endsWith");
}
// N text ends in the same exception.
bool CString::endsWith(N text) const {
    pending("CString::endsWith");
}
// S text ends in the same exception.
bool CString::endsWith(S text) const {
    pending("CString::endsWith");
}
// Raises "CString::endsWithIgnoreCase" for each of the three text kinds.
bool CString::endsWithIgnoreCase(W text) const {
    pending("CString::endsWithIgnoreCase");
}
// N text ends in the same exception.
bool CString::endsWithIgnoreCase(N text) const {
    pending("CString::endsWithIgnoreCase");
}
// S text ends in the same exception.
bool CString::endsWithIgnoreCase(S text) const {
    pending("CString::endsWithIgnoreCase");
}
// Raises "CString::find" instead of returning a Position, so no not-found position is produced
// either; the character value c is not checked for range.
IString::Position CString::find(int32_t c, Position start) const {
    pending("CString::find");
}
// The int32_t start variant of the character search throws identically.
IString::Position CString::find(int32_t c, int32_t start) const {
    pending("CString::find");
}
// The W text search throws the same "CString::find" message as the character search, so the
// message does not say which of the overloads ran.
IString::Position CString::find(W text, Position start) const {
    pending("CString::find");
}
// Throws for W text with an int32_t start.
IString::Position CString::find(W text, int32_t start) const {
    pending("CString::find");
}
// Throws for N text with a Position start.
IString::Position CString::find(N text, Position start) const {
    pending("CString::find");
}
// Throws for N text with an int32_t start.
IString::Position CString::find(N text, int32_t start) const {
    pending("CString::find");
}
// Raises "CString::findIgnoreCase"; the character overloads take c as int32_t and never fold or
// look it up.
IString::Position CString::findIgnoreCase(int32_t c, Position start) const {
    pending("CString::findIgnoreCase");
}
// The int32_t start form of the character search throws the same error.
IString::Position CString::findIgnoreCase(int32_t c, int32_t start) const {
    pending("CString::findIgnoreCase");
}
// W text throws the same message as the character forms.
IString::Position CString::findIgnoreCase(W text, Position start) const {
    pending("CString::findIgnoreCase");
}
// W text with an int32_t start throws the same message.
IString::Position CString::findIgnoreCase(W text, int32_t start) const {
    pending("CString::findIgnoreCase");
}
// N text throws the same message.
IString::Position CString::findIgnoreCase(N text, Position start) const {
    pending("CString::findIgnoreCase");
}
// N text with an int32_t start throws the same message.
IString::Position CString::findIgnoreCase(N text, int32_t start) const {
    pending("CString::findIgnoreCase");
}
// S text throws the same message.
IString::Position CString::findIgnoreCase(S text, Position start) const {
    pending("CString::findIgnoreCase");
}
// S text with an int32_t start throws the same message.
IString::Position CString::findIgnoreCase(S text, int32_t start) const {
    pending("CString::findIgnoreCase");
}
// Raises "CString::findFirstOf"; the match out-pointer is never written, so a caller's variable
// keeps whatever it held before the throw, and a null pointer is not dereferenced.
IString::Position CString::findFirstOf(const WTextList& list, Position start, int32_t* match) const {
    pending("CString::findFirstOf");
}
// The int32_t start variant throws without touching match.
IString::Position CString::findFirstOf(const WTextList& list, int32_t start, int32_t* match) const {
    pending("CString::findFirstOf");
}
// N text lists throw identically; the list is not iterated.
IString::Position CString::findFirstOf(const NTextList& list, Position start, int32_t* match) const {
    pending("CString::findFirstOf");
}
// N text list with an int32_t start throws identically.
IString::Position CString::findFirstOf(const NTextList& list, int32_t start, int32_t* match) const {
    pending("CString::findFirstOf");
}
// S text list with a Position start throws identically.
IString::Position CString::findFirstOf(const STextList& list, Position start, int32_t* match) const {
    pending("CString::findFirstOf");
}
// S text list with an int32_t start throws identically.
IString::Position CString::findFirstOf(const STextList& list, int32_t start, int32_t* match) const {
    pending("CString::findFirstOf");
}
// The character-set overloads share the "CString::findFirstOf" message with the text-list ones;
// the set is never queried.
IString::Position CString::findFirstOf(const WCharSet& set, Position start, int32_t* match) const {
    pending("CString::findFirstOf");
}
// W set with an int32_t start throws the same error.
IString::Position CString::findFirstOf(const WCharSet& set, int32_t start, int32_t* match) const {
    pending("CString::findFirstOf");
}
// N set with a Position start throws the same error.
IString::Position CString::findFirstOf(const NCharSet& set, Position start, int32_t* match) const {
    pending("CString::findFirstOf");
}
// N set with an int32_t start throws the same error.
IString::Position CString::findFirstOf(const NCharSet& set, int32_t start, int32_t* match) const {
    pending("CString::findFirstOf");
}
// U set with a Position start throws the same error.
IString::Position CString::findFirstOf(const UCharSet& set, Position start, int32_t* match) const {
    pending("CString::findFirstOf");
}
// U set with an int32_t start throws the same error.
IString::Position CString::findFirstOf(const UCharSet& set, int32_t start, int32_t* match) const {
    pending("CString::findFirstOf");
}
// Raises "CString::findFirstOfIgnoreCase" across all twelve overloads that follow, leaving match
// unwritten in each.
IString::Position CString::findFirstOfIgnoreCase(const WTextList& list, Position start, int32_t* match) const {
    pending("CString::findFirstOfIgnoreCase");
}
// W list with an int32_t start throws the same error.
IString::Position CString::findFirstOfIgnoreCase(const WTextList& list, int32_t start, int32_t* match) const {
    pending("CString::findFirstOfIgnoreCase");
}
// N list with a Position start throws the same error.
IString::Position CString::findFirstOfIgnoreCase(const NTextList& list, Position start, int32_t* match) const {
    pending("CString::findFirstOfIgnoreCase");
}
// N list with an int32_t start throws the same error.
IString::Position CString::findFirstOfIgnoreCase(const NTextList& list, int32_t start, int32_t* match) const {
    pending("CString::findFirstOfIgnoreCase");
}
// S list with a Position start throws the same error.
IString::Position CString::findFirstOfIgnoreCase(const STextList& list, Position start, int32_t* match) const {
    pending("CString::findFirstOfIgnoreCase");
}
// S list with an int32_t start throws the same error.
IString::Position CString::findFirstOfIgnoreCase(const STextList& list, int32_t start, int32_t* match) const {
    pending("CString::findFirstOfIgnoreCase");
}
// Set forms throw the same message as the list forms; no case mapping of set members is done.
IString::Position CString::findFirstOfIgnoreCase(const WCharSet& set, Position start, int32_t* match) const {
    pending("CString::findFirstOfIgnoreCase");
}
// W set with an int32_t start throws the same error.
IString::Position CString::findFirstOfIgnoreCase(const WCharSet& set, int32_t start, int32_t* match) const {
    pending("CString::findFirstOfIgnoreCase");
}
// N set with a Position start throws the same error.
IString::Position CString::findFirstOfIgnoreCase(const NCharSet& set, Position start, int32_t* match) const {
    pending("CString::findFirstOfIgnoreCase");
}
// N set with an int32_t start throws the same error.
IString::Position CString::findFirstOfIgnoreCase(const NCharSet& set, int32_t start, int32_t* match) const {
    pending("CString::findFirstOfIgnoreCase");
}
// U set with a Position start throws the same error.
IString::Position CString::findFirstOfIgnoreCase(const UCharSet& set, Position start, int32_t* match) const {
    pending("CString::findFirstOfIgnoreCase");
}
// U set with an int32_t start throws the same error.
IString::Position CString::findFirstOfIgnoreCase(const UCharSet& set, int32_t start, int32_t* match) const {
    pending("CString::findFirstOfIgnoreCase");
}
// Raises "CString::findLast"; the start is ignored, so a backward search is never begun from any
// position.
IString::Position CString::findLast(W text, Position start) const {
    pending("CString::findLast");
}
// W text with an int32_t start throws the same message.
IString::Position CString::findLast(W text, int32_t start) const {
    pending("CString::findLast");
}
// N text with a Position start throws the same message.
IString::Position CString::findLast(N text, Position start) const {
    pending("CString::findLast");
}
// N text with an int32_t start throws the same message.
IString::Position CString::findLast(N text, int32_t start) const {
    pending("CString::findLast");
}
// S text with a Position start throws the same message.
IString::Position CString::findLast(S text, Position start) const {
    pending("CString::findLast");
}
// S text with an int32_t start throws the same message.
IString::Position CString::findLast(S text, int32_t start) const {
    pending("CString::findLast");
}
// The character forms of findLast raise the same message as the text forms.
IString::Position CString::findLast(int32_t c, Position start) const {
    pending("CString::findLast");
}
// The int32_t start form of the character search throws identically.
IString::Position CString::findLast(int32_t c, int32_t start) const {
    pending("CString::findLast");
}
// Raises "CString::findLastIgnoreCase" for text and character arguments alike.
IString::Position CString::findLastIgnoreCase(W text, Position start) const {
    pending("CString::findLastIgnoreCase");
}
// W text with an int32_t start throws the same error.
IString::Position CString::findLastIgnoreCase(W text, int32_t start) const {
    pending("CString::findLastIgnoreCase");
}
// N text with a Position start throws the same error.
IString::Position CString::findLastIgnoreCase(N text, Position start) const {
    pending("CString::findLastIgnoreCase");
}
// N text with an int32_t start throws the same error.
IString::Position CString::findLastIgnoreCase(N text, int32_t start) const {
    pending("CString::findLastIgnoreCase");
}
// S text with a Position start throws the same error.
IString::Position CString::findLastIgnoreCase(S text, Position start) const {
    pending("CString::findLastIgnoreCase");
}
// S text with an int32_t start throws the same error.
IString::Position CString::findLastIgnoreCase(S text, int32_t start) const {
    pending("CString::findLastIgnoreCase");
}
// The character variant throws the same message as the text variants.
IString::Position CString::findLastIgnoreCase(int32_t c, Position start) const {
    pending("CString::findLastIgnoreCase");
}
// The character variant with an int32_t start throws the same message.
IString::Position CString::findLastIgnoreCase(int32_t c, int32_t start) const {
    pending("CString::findLastIgnoreCase");
}
// Raises "CString::findLastOf" for each list and set kind; match is left unwritten as in
// findFirstOf.
IString::Position CString::findLastOf(const WTextList& list, Position start, int32_t* match) const {
    pending("CString::findLastOf");
}
// W list with an int32_t start throws the same error.
IString::Position CString::findLastOf(const WTextList& list, int32_t start, int32_t* match) const {
    pending("CString::findLastOf");
}
// N list with a Position start throws the same error.
IString::Position CString::findLastOf(const NTextList& list, Position start, int32_t* match) const {
    pending("CString::findLastOf");
}
// N list with an int32_t start throws the same error.
IString::Position CString::findLastOf(const NTextList& list, int32_t start, int32_t* match) const {
    pending("CString::findLastOf");
}
// S list with a Position start throws the same error.
IString::Position CString::findLastOf(const STextList& list, Position start, int32_t* match) const {
    pending("CString::findLastOf");
}
// S list with an int32_t start throws the same error.
IString::Position CString::findLastOf(const STextList& list, int32_t start, int32_t* match) const {
    pending("CString::findLastOf");
}
// The set variants share the findLastOf message with the list variants.
IString::Position CString::findLastOf(const WCharSet& set, Position start, int32_t* match) const {
    pending("CString::findLastOf");
}
// W set with an int32_t start throws the same error.
IString::Position CString::findLastOf(const WCharSet& set, int32_t start, int32_t* match) const {
    pending("CString::findLastOf");
}
// N set with a Position start throws the same error.
IString::Position CString::findLastOf(const NCharSet& set, Position start, int32_t* match) const {
    pending("CString::findLastOf");
}
// N set with an int32_t start throws the same error.
IString::Position CString::findLastOf(const NCharSet& set, int32_t start, int32_t* match) const {
    pending("CString::findLastOf");
}
// U set with a Position start throws the same error.
IString::Position CString::findLastOf(const UCharSet& set, Position start, int32_t* match) const {
    pending("CString::findLastOf");
}
// U set with an int32_t start throws the same error.
IString::Position CString::findLastOf(const UCharSet& set, int32_t start, int32_t* match) const {
    pending("CString::findLastOf");
}
// Raises "CString::findLastOfIgnoreCase"; neither list nor set is read, and match keeps its prior
// value.
IString::Position CString::findLastOfIgnoreCase(const WTextList& list, Position start, int32_t* match) const {
    pending("CString::findLastOfIgnoreCase");
}
// W list with an int32_t start throws the same error.
IString::Position CString::findLastOfIgnoreCase(const WTextList& list, int32_t start, int32_t* match) const {
    pending("CString::findLastOfIgnoreCase");
}
// N list with a Position start throws the same error.
IString::Position CString::findLastOfIgnoreCase(const NTextList& list, Position start, int32_t* match) const {
    pending("CString::findLastOfIgnoreCase");
}
// N list with an int32_t start throws the same error.
IString::Position CString::findLastOfIgnoreCase(const NTextList& list, int32_t start, int32_t* match) const {
    pending("CString::findLastOfIgnoreCase");
}
// S list with a Position start throws the same error.
IString::Position CString::findLastOfIgnoreCase(const STextList& list, Position start, int32_t* match) const {
    pending("CString::findLastOfIgnoreCase");
}
// S list with an int32_t start throws the same error.
IString::Position CString::findLastOfIgnoreCase(const STextList& list, int32_t start, int32_t* match) const {
    pending("CString::findLastOfIgnoreCase");
}
// The set variants raise the same error as the list variants.
IString::Position CString::findLastOfIgnoreCase(const WCharSet& set, Position start, int32_t* match) const {
    pending("CString::findLastOfIgnoreCase");
}
// W set with an int32_t start throws the same error.
IString::Position CString::findLastOfIgnoreCase(const WCharSet& set, int32_t start, int32_t* match) const {
    pending("CString::findLastOfIgnoreCase");
}
// N set with a Position start throws the same error.
IString::Position CString::findLastOfIgnoreCase(const NCharSet& set, Position start, int32_t* match) const {
    pending("CString::findLastOfIgnoreCase");
}
// N set with an int32_t start throws the same error.
IString::Position CString::findLastOfIgnoreCase(const NCharSet& set, int32_t start, int32_t* match) const {
    pending("CString::findLastOfIgnoreCase");
}
// U set with a Position start throws the same error.
IString::Position CString::findLastOfIgnoreCase(const UCharSet& set, Position start, int32_t* match) const {
    pending("CString::findLastOfIgnoreCase");
}
// U set with an int32_t start throws the same error.
IString::Position CString::findLastOfIgnoreCase(const UCharSet& set, int32_t start, int32_t* match) const {
    pending("CString::findLastOfIgnoreCase");
}
// Raises "CString::replaceRange" instead of building a new Str; the receiver is const and stays
// unchanged, and no buffer is allocated before the throw.
IString::Str CString::replaceRange(Position start, int32_t n, W text) const {
    pending("CString::replaceRange");
}
// The int32_t start variant throws the same message, with n unchecked.
IString::Str CString::replaceRange(int32_t start, int32_t n, W text) const {
    pending("CString::replaceRange");
}
// N replacement text with a Position start throws the same message.
IString::Str CString::replaceRange(Position start, int32_t n, N text) const {
    pending("CString::replaceRange");
}
// N replacement text with an int32_t start throws the same message.
IString::Str CString::replaceRange(int32_t start, int32_t n, N text) const {
    pending("CString::replaceRange");
}
// S replacement text with a Position start throws the same message.
IString::Str CString::replaceRange(Position start, int32_t n, S text) const {
    pending("CString::replaceRange");
}
// S replacement text with an int32_t start throws the same message.
IString::Str CString::replaceRange(int32_t start, int32_t n, S text) const {
    pending("CString::replaceRange");
}
// Raises "CString::nextToken"; because the throw comes first, the position passed by reference is
// not advanced, so a tokenizing loop calling it stops at the exception instead of spinning.
IString::Str CString::nextToken(Position& position, W separator) const {
    pending("CString::nextToken");
}
// N separator throws the same error and leaves position as it was.
IString::Str CString::nextToken(Position& position, N separator) const {
    pending("CString::nextToken");
}
// S separator throws the same error and leaves position as it was.
IString::Str CString::nextToken(Position& position, S separator) const {
    pending("CString::nextToken");
}
// The single-character separator form throws the same message as the text forms.
IString::Str CString::nextToken(Position& position, int32_t separator) const {
    pending("CString::nextToken");
}
// Raises "CString::nextTokenIgnoreCase"; as with nextToken, position is never written.
IString::Str CString::nextTokenIgnoreCase(Position& position, W separator) const {
    pending("CString::nextTokenIgnoreCase");
}
// N separator throws the same error.
IString::Str CString::nextTokenIgnoreCase(Position& position, N separator) const {
    pending("CString::nextTokenIgnoreCase");
}
// S separator throws the same error.
IString::Str CString::nextTokenIgnoreCase(Position& position, S separator) const {
    pending("CString::nextTokenIgnoreCase");
}
// The character separator form throws the same error.
IString::Str CString::nextTokenIgnoreCase(Position& position, int32_t separator) const {
    pending("CString::nextTokenIgnoreCase");
}
// Raises "CString::nextTokenAtAny"; neither position nor match is updated before the exception
// leaves.
IString::Str CString::nextTokenAtAny(Position& position, const WTextList& list, int32_t* match) const {
    pending("CString::nextTokenAtAny");
}
// N list throws the same error.
IString::Str CString::nextTokenAtAny(Position& position, const NTextList& list, int32_t* match) const {
    pending("CString::nextTokenAtAny");
}
// S list throws the same error.
IString::Str CString::nextTokenAtAny(Position& position, const STextList& list, int32_t* match) const {
    pending("CString::nextTokenAtAny");
}
// Set arguments raise the same message as list arguments.
IString::Str CString::nextTokenAtAny(Position& position, const WCharSet& set, int32_t* match) const {
    pending("CString::nextTokenAtAny");
}
// N set throws the same error.
IString::Str CString::nextTokenAtAny(Position& position, const NCharSet& set, int32_t* match) const {
    pending("CString::nextTokenAtAny");
}
// U set throws the same error.
IString::Str CString::nextTokenAtAny(Position& position, const UCharSet& set, int32_t* match) const {
    pending("CString::nextTokenAtAny");
}
// Raises "CString::nextTokenAtAnyIgnoreCase" for all six list and set kinds, writing neither
// position nor match.
IString::Str CString::nextTokenAtAnyIgnoreCase(Position& position, const WTextList& list, int32_t* match) const {
    pending("CString::nextTokenAtAnyIgnoreCase");
}
// N list throws the same error.
IString::Str CString::nextTokenAtAnyIgnoreCase(Position& position, const NTextList& list, int32_t* match) const {
    pending("CString::nextTokenAtAnyIgnoreCase");
}
// S list throws the same error.
IString::Str CString::nextTokenAtAnyIgnoreCase(Position& position, const STextList& list, int32_t* match) const {
    pending("CString::nextTokenAtAnyIgnoreCase");
}
// W set throws the same error.
IString::Str CString::nextTokenAtAnyIgnoreCase(Position& position, const WCharSet& set, int32_t* match) const {
    pending("CString::nextTokenAtAnyIgnoreCase");
}
// N set throws the same error.
IString::Str CString::nextTokenAtAnyIgnoreCase(Position& position, const NCharSet& set, int32_t* match) const {
    pending("CString::nextTokenAtAnyIgnoreCase");
}
// U set throws the same error.
IString::Str CString::nextTokenAtAnyIgnoreCase(Position& position, const UCharSet& set, int32_t* match) const {
    pending("CString::nextTokenAtAnyIgnoreCase");
}
// Raises "CString::count" instead of returning a tally, so not even zero comes back, whether the
// receiver or the text is empty.
int32_t CString::count(W text) const {
    pending("CString::count");
}
// N text throws the same error.
int32_t CString::count(N text) const {
    pending("CString::count");
}
// S text throws the same error.
int32_t CString::count(S text) const {
    pending("CString::count");
}
// The character form shares the "CString::count" message with the text forms.
int32_t CString::count(int32_t c) const {
    pending("CString::count");
}
// Raises "CString::countIgnoreCase" for text and character arguments alike.
int32_t CString::countIgnoreCase(W text) const {
    pending("CString::countIgnoreCase");
}
// N text throws the same error.
int32_t CString::countIgnoreCase(N text) const {
    pending("CString::countIgnoreCase");
}
// S text throws the same error.
int32_t CString::countIgnoreCase(S text) const {
    pending("CString::countIgnoreCase");
}
// The character form throws the same error.
int32_t CString::countIgnoreCase(int32_t c) const {
    pending("CString::countIgnoreCase");
}
// Raises "CString::countOf"; neither lists nor sets are iterated.
int32_t CString::countOf(const WTextList& list) const {
    pending("CString::countOf");
}
// N list throws the same error.
int32_t CString::countOf(const NTextList& list) const {
    pending("CString::countOf");
}
// S list throws the same error.
int32_t CString::countOf(const STextList& list) const {
    pending("CString::countOf");
}
// Set forms share the countOf message with list forms.
int32_t CString::countOf(const WCharSet& set) const {
    pending("CString::countOf");
}
// N set throws the same error.
int32_t CString::countOf(const NCharSet& set) const {
    pending("CString::countOf");
}
// U set throws the same error.
int32_t CString::countOf(const UCharSet& set) const {
    pending("CString::countOf");
}
// Raises "CString::countOfIgnoreCase" for every list and set kind.
int32_t CString::countOfIgnoreCase(const WTextList& list) const {
    pending("CString::countOfIgnoreCase");
}
// N list throws the same error.
int32_t CString::countOfIgnoreCase(const NTextList& list) const {
    pending("CString::countOfIgnoreCase");
}
// S list throws the same error.
int32_t CString::countOfIgnoreCase(const STextList& list) const {
    pending("CString::countOfIgnoreCase");
}
// W set throws the same error.
int32_t CString::countOfIgnoreCase(const WCharSet& set) const {
    pending("CString::countOfIgnoreCase");
}
// N set throws the same error.
int32_t CString::countOfIgnoreCase(const NCharSet& set) const {
    pending("CString::countOfIgnoreCase");
}
// U set throws the same error.
int32_t CString::countOfIgnoreCase(const UCharSet& set) const {
    pending("CString::countOfIgnoreCase");
}
// Each single-character trim variant raises an error carrying its own name, so unlike the overload
// groups above, the message here identifies the exact method.
IString::Str CString::trim(int32_t c) const {
    pending("CString::trim");
}
// Raises "CString::trimIgnoreCase"; c is not folded or compared.
IString::Str CString::trimIgnoreCase(int32_t c) const {
    pending("CString::trimIgnoreCase");
}
// Raises "CString::trimStart".
IString::Str CString::trimStart(int32_t c) const {
    pending("CString::trimStart");
}
// Raises "CString::trimStartIgnoreCase".
IString::Str CString::trimStartIgnoreCase(int32_t c) const {
    pending("CString::trimStartIgnoreCase");
}
// Raises "CString::trimEnd".
IString::Str CString::trimEnd(int32_t c) const {
    pending("CString::trimEnd");
}
// Raises "CString::trimEndIgnoreCase".
IString::Str CString::trimEndIgnoreCase(int32_t c) const {
    pending("CString::trimEndIgnoreCase");
}
// Raises "CString::trimAny" for all three set kinds; the receiver is never scanned, and no trimmed
// copy is made.
IString::Str CString::trimAny(const WCharSet& set) const {
    pending("CString::trimAny");
}
// N set throws the same error.
IString::Str CString::trimAny(const NCharSet& set) const {
    pending("CString::trimAny");
}
// U set throws the same error.
IString::Str CString::trimAny(const UCharSet& set) const {
    pending("CString::trimAny");
}
// Raises "CString::trimAnyIgnoreCase" for each set kind.
IString::Str CString::trimAnyIgnoreCase(const WCharSet& set) const {
    pending("CString::trimAnyIgnoreCase");
}
// N set throws the same error.
IString::Str CString::trimAnyIgnoreCase(const NCharSet& set) const {
    pending("CString::trimAnyIgnoreCase");
}
// U set throws the same error.
IString::Str CString::trimAnyIgnoreCase(const UCharSet& set) const {
    pending("CString::trimAnyIgnoreCase");
}
// Raises "CString::trimStartAny" for each set kind.
IString::Str CString::trimStartAny(const WCharSet& set) const {
    pending("CString::trimStartAny");
}
// N set throws the same error.
IString::Str CString::trimStartAny(const NCharSet& set) const {
    pending("CString::trimStartAny");
}
// U set throws the same error.
IString::Str CString::trimStartAny(const UCharSet& set) const {
    pending("CString::trimStartAny");
}
// Raises "CString::trimStartAnyIgnoreCase" for each set kind.
IString::Str CString::trimStartAnyIgnoreCase(const WCharSet& set) const {
    pending("CString::trimStartAnyIgnoreCase");
}
// N set throws the same error.
IString::Str CString::trimStartAnyIgnoreCase(const NCharSet& set) const {
    pending("CString::trimStartAnyIgnoreCase");
}
// U set throws the same error.
IString::Str CString::trimStartAnyIgnoreCase(const UCharSet& set) const {
    pending("CString::trimStartAnyIgnoreCase");
}
// Raises "CString::trimEndAny" for each set kind.
IString::Str CString::trimEndAny(const WCharSet& set) const {
    pending("CString::trimEndAny");
}
// N set throws the same error.
IString::Str CString::trimEndAny(const NCharSet& set) const {
    pending("CString::trimEndAny");
}
// U set throws the same error.
IString::Str CString::trimEndAny(const UCharSet& set) const {
    pending("CString::trimEndAny");
}
// Raises "CString::trimEndAnyIgnoreCase" for each set kind.
IString::Str CString::trimEndAnyIgnoreCase(const WCharSet& set) const {
    pending("CString::trimEndAnyIgnoreCase");
}
// N set throws the same error.
IString::Str CString::trimEndAnyIgnoreCase(const NCharSet& set) const {
    pending("CString::trimEndAnyIgnoreCase");
}
// U set throws the same error.
IString::Str CString::trimEndAnyIgnoreCase(const UCharSet& set) const {
    pending("CString::trimEndAnyIgnoreCase");
}
// Raises "CString::replaceAll" without reading from or to; the body in StringReplace.cpp instead
// routes the same signature through replaceText.
IString::Str CString::replaceAll(W from, W to) const {
    pending("CString::replaceAll");
}
// N text throws the same error here.
IString::Str CString::replaceAll(N from, N to) const {
    pending("CString::replaceAll");
}
// The character form raises the same replaceAll message as the text forms.
IString::Str CString::replaceAll(int32_t from, int32_t to) const {
    pending("CString::replaceAll");
}
// Raises "CString::replaceAllIgnoreCase" for each text kind and the character form.
IString::Str CString::replaceAllIgnoreCase(W from, W to) const {
    pending("CString::replaceAllIgnoreCase");
}
// N text throws the same error.
IString::Str CString::replaceAllIgnoreCase(N from, N to) const {
    pending("CString::replaceAllIgnoreCase");
}
// S text throws the same error.
IString::Str CString::replaceAllIgnoreCase(S from, S to) const {
    pending("CString::replaceAllIgnoreCase");
}
// The character form throws the same error.
IString::Str CString::replaceAllIgnoreCase(int32_t from, int32_t to) const {
    pending("CString::replaceAllIgnoreCase");
}
// Raises "CString::replaceAllOf"; list, set and to are all unused.
IString::Str CString::replaceAllOf(const WTextList& list, W to) const {
    pending("CString::replaceAllOf");
}
// N list throws the same error.
IString::Str CString::replaceAllOf(const NTextList& list, N to) const {
    pending("CString::replaceAllOf");
}
// S list throws the same error.
IString::Str CString::replaceAllOf(const STextList& list, S to) const {
    pending("CString::replaceAllOf");
}
// Set forms with text replacement throw the same message as list forms.
IString::Str CString::replaceAllOf(const WCharSet& set, S to) const {
    pending("CString::replaceAllOf");
}
// N set with text throws the same error.
IString::Str CString::replaceAllOf(const NCharSet& set, S to) const {
    pending("CString::replaceAllOf");
}
// U set with text throws the same error.
IString::Str CString::replaceAllOf(const UCharSet& set, S to) const {
    pending("CString::replaceAllOf");
}
// Set forms with a character replacement throw the same message.
IString::Str CString::replaceAllOf(const WCharSet& set, int32_t to) const {
    pending("CString::replaceAllOf");
}
// N set with a character throws the same error.
IString::Str CString::replaceAllOf(const NCharSet& set, int32_t to) const {
    pending("CString::replaceAllOf");
}
// U set with a character throws the same error.
IString::Str CString::replaceAllOf(const UCharSet& set, int32_t to) const {
    pending("CString::replaceAllOf");
}
// Raises "CString::replaceAllOfIgnoreCase" for each list and set overload.
IString::Str CString::replaceAllOfIgnoreCase(const WTextList& list, W to) const {
    pending("CString::replaceAllOfIgnoreCase");
}
// N list throws the same error.
IString::Str CString::replaceAllOfIgnoreCase(const NTextList& list, N to) const {
    pending("CString::replaceAllOfIgnoreCase");
}
// S list throws the same error.
IString::Str CString::replaceAllOfIgnoreCase(const STextList& list, S to) const {
    pending("CString::replaceAllOfIgnoreCase");
}
// W set with text throws the same error.
IString::Str CString::replaceAllOfIgnoreCase(const WCharSet& set, S to) const {
    pending("CString::replaceAllOfIgnoreCase");
}
// N set with text throws the same error.
IString::Str CString::replaceAllOfIgnoreCase(const NCharSet& set, S to) const {
    pending("CString::replaceAllOfIgnoreCase");
}
// U set with text throws the same error.
IString::Str CString::replaceAllOfIgnoreCase(const UCharSet& set, S to) const {
    pending("CString::replaceAllOfIgnoreCase");
}
// W set with a character throws the same error.
IString::Str CString::replaceAllOfIgnoreCase(const WCharSet& set, int32_t to) const {
    pending("CString::replaceAllOfIgnoreCase");
}
// N set with a character throws the same error.
IString::Str CString::replaceAllOfIgnoreCase(const NCharSet& set, int32_t to) const {
    pending("CString::replaceAllOfIgnoreCase");
}
// U set with a character throws the same error.
IString::Str CString::replaceAllOfIgnoreCase(const UCharSet& set, int32_t to) const {
    pending("CString::replaceAllOfIgnoreCase");
}

}  // namespace vexa
