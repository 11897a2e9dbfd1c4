// A small regular-expression layer over PCRE2 (UTF-8 and Unicode properties
// always on). Unlike the rest of the framework it works on standard strings,
// wide text as UTF-16 and narrow text as UTF-8, and its objects are not
// counted: whoever receives one owns it and frees it with release.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

namespace regex {

// The compile options callers pass: the long-standing 8-bit PCRE values. They
// are translated to PCRE2 in one place (translateOptions in RegExp.cpp).
namespace options {
constexpr uint32_t caseless = 0x00000001;
constexpr uint32_t multiline = 0x00000002;
constexpr uint32_t dotAll = 0x00000004;
constexpr uint32_t extended = 0x00000008;
constexpr uint32_t anchored = 0x00000010;
constexpr uint32_t dollarEndOnly = 0x00000020;
constexpr uint32_t extra = 0x00000040;
constexpr uint32_t ungreedy = 0x00000200;
constexpr uint32_t utf8 = 0x00000800;
constexpr uint32_t noAutoCapture = 0x00001000;
constexpr uint32_t noUTF8Check = 0x00002000;
constexpr uint32_t autoCallout = 0x00004000;
constexpr uint32_t neverUTF = 0x00010000;
constexpr uint32_t noAutoPossess = 0x00020000;
constexpr uint32_t firstLine = 0x00040000;
constexpr uint32_t dupNames = 0x00080000;
constexpr uint32_t newlineCR = 0x00100000;
constexpr uint32_t newlineLF = 0x00200000;
constexpr uint32_t newlineCRLF = 0x00300000;
constexpr uint32_t newlineAny = 0x00400000;
constexpr uint32_t newlineAnyCRLF = 0x00500000;
constexpr uint32_t bsrAnyCRLF = 0x00800000;
constexpr uint32_t bsrUnicode = 0x01000000;
constexpr uint32_t javaScriptCompat = 0x02000000;
constexpr uint32_t noStartOptimize = 0x04000000;
constexpr uint32_t ucp = 0x20000000;
}  // namespace options

// One group of one match.
class IMatch {
public:
    virtual ~IMatch() = default;
    virtual void release() = 0;
    // A new copy the caller owns.
    virtual IMatch* clone() const = 0;
    // 0 for the whole match, 1 and up for the capturing groups.
    virtual int32_t getIndex() const = 0;
    virtual std::u16string& getText(std::u16string& out) const = 0;
    virtual std::string& getUTF8Text(std::string& out) const = 0;
    // In UTF-16 units for a wide subject, in bytes for a UTF-8 one; -1 for a
    // group that took no part in the match.
    virtual int32_t getStart() const = 0;
    virtual int32_t getLength() const = 0;
};

// Usage: compile, then matchAll, or match followed by a loop of hasNextMatch
// and nextMatch. Every match handed out is the caller's to release.
class IRegEx {
public:
    virtual ~IRegEx() = default;
    // Frees the expression with its stored groups.
    virtual void release() = 0;
    virtual bool compile(const std::u16string& pattern, uint32_t options) = 0;
    virtual bool compile(const std::string& pattern, uint32_t options) = 0;
    // Every group of every match; false, with the list empty, when there is none.
    virtual bool matchAll(const std::u16string& subject, std::vector<IMatch*>& out) = 0;
    virtual bool matchAll(const std::string& subject, std::vector<IMatch*>& out) = 0;
    // Starts on a new subject; true when a first match exists. A UTF-8
    // subject that is not valid UTF-8 has no match.
    virtual bool match(const std::u16string& subject) = 0;
    virtual bool match(const std::string& subject) = 0;
    virtual bool hasNextMatch() = 0;
    // The next group, or null when none is left.
    virtual IMatch* nextMatch() = 0;
    virtual void getMatches(std::vector<IMatch*>& out) = 0;
    // The error number of the last compile, 0 when it succeeded.
    virtual int32_t getError() const = 0;
};

namespace pcre {

class CMatch : public IMatch {
public:
    CMatch(int32_t index, std::u16string text, int32_t start, int32_t length)
        : index(index), text(std::move(text)), start(start), length(length) {}

    void release() override { delete this; }
    IMatch* clone() const override { return new CMatch(*this); }
    int32_t getIndex() const override { return index; }
    std::u16string& getText(std::u16string& out) const override { return out = text; }
    std::string& getUTF8Text(std::string& out) const override;
    int32_t getStart() const override { return start; }
    int32_t getLength() const override { return length; }

private:
    int32_t index;
    std::u16string text;
    int32_t start;
    int32_t length;
};

class CRegEx : public IRegEx {
public:
    // At most the whole match and nine captures are reported per match.
    static constexpr int32_t maxGroups = 10;

    CRegEx() = default;
    ~CRegEx() override;
    CRegEx(const CRegEx&) = delete;
    CRegEx& operator=(const CRegEx&) = delete;

    void release() override { delete this; }
    bool compile(const std::u16string& pattern, uint32_t options) override;
    bool compile(const std::string& pattern, uint32_t options) override;
    bool matchAll(const std::u16string& subject, std::vector<IMatch*>& out) override;
    bool matchAll(const std::string& subject, std::vector<IMatch*>& out) override;
    bool match(const std::u16string& subject) override;
    bool match(const std::string& subject) override;
    bool hasNextMatch() override;
    IMatch* nextMatch() override;
    void getMatches(std::vector<IMatch*>& out) override;
    int32_t getError() const override { return errorCode; }

private:
    void clearGroups();
    bool restart();
    bool matchAllWith(std::vector<IMatch*>& out, bool found);

    pcre2_real_code_8* code = nullptr;
    pcre2_real_match_data_8* matchData = nullptr;
    std::u16string subject;
    std::string subjectUTF8;
    bool narrowSubject = false;
    // A UTF-8 subject is checked once when it is set; every later search may
    // then skip the check.
    bool subjectValid = false;
    // For a wide subject: the UTF-16 offset of every UTF-8 byte offset.
    std::vector<int32_t> unitOffsets;
    // Where the next search starts; past the end when none is left.
    size_t searchOffset = 0;
    int32_t errorCode = 0;
    size_t nextGroup = 0;
    std::vector<IMatch*> groups;
};

// Compiles at once; the expression is returned also when compiling failed
// (the caller asks getError).
IRegEx* createRegEx(const std::u16string& pattern, uint32_t options);

}  // namespace pcre
}  // namespace regex
