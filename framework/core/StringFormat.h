// The printf-like formatter of log lines, version and number texts. Its
// arguments are pushed one at a time, each through the operation for its kind,
// instead of being read from a variable argument list.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/String.h"

namespace vexa {

class CStringFormat : public CObject {
public:
    // Copies the literal text before the first field and parses that field;
    // a malformed first field throws here.
    explicit CStringFormat(const String& format);
    ~CStringFormat() override;
    CStringFormat(const CStringFormat&) = delete;
    CStringFormat& operator=(const CStringFormat&) = delete;

    // Callers widen their integers to 64 bits: signed values sign-extended with
    // isSigned true, unsigned 32-bit values zero-extended with isSigned false.
    CStringFormat& doInt(int64_t value, bool isSigned);
    CStringFormat& doDouble(double value);
    CStringFormat& doChar(unsigned value);
    CStringFormat& doString(const String& value);
    CStringFormat& pushString(const String& value);

    // The formatted text; throws while a field or a "*" value is still missing.
    String& toString(String& out) override;
    String getResult();

private:
    enum FieldKind : int32_t { none = 0, integer = 1, floatingPoint = 2, character = 3, string = 4 };

    void goToNextFormatField();
    void resetField();
    int32_t readNumber(int32_t& c, const char* method);
    void checkFieldSize(int64_t value, const char* method) const;
    [[noreturn]] void fail(const char* method, const char* what) const;
    void appendFormattedInt(int64_t value, bool isSigned);
    void appendFormattedDouble(double value);
    void appendFormattedChar(unsigned value);
    void appendPadded(const String& text);
    void append(const char* ascii);
    void growBuffer(int64_t size);

    String format;
    // Where the scan stands; the end sentinel once no field is left.
    IString::Position position;
    String result;
    FieldKind fieldKind = none;
    char conversion = 0;
    bool widthFromArgument = false;
    bool precisionFromArgument = false;
    int32_t width = -1;
    int32_t precision = -1;
    bool zeroPad = false;
    bool leftAlign = false;
    bool alternate = false;
    bool showPlus = false;
    bool spaceSign = false;
    // The work buffer of numbers and characters, reused across fields and only
    // grown when a field needs more room.
    std::unique_ptr<char[]> buffer;
    int32_t bufferSize = 0;
};

}  // namespace vexa
