/*
 * Keeps registry keys as an in-memory tree, and reads and writes that tree as text with a [path]
 * section per key and one name=type:data line per value. Names are matched through an upper-case
 * fold: children stay sorted by folded name for binary search, and values are found through an
 * index from folded name to position. Text is written as UTF-8, with %XX and %uXXXX escapes for
 * control characters, separators and lone surrogates, which decodeText undoes. Parsing never stops
 * at a bad line; it skips or repairs the line and reports the loss through its false result.
 */
#include "platform/winapi/RegistryHive.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <charconv>

namespace plv::winapi {

namespace {

// The built-in UTF-8 locale gives the case mapping of the whole character set
// without depending on the locale the user runs the program in.
locale_t caseLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return locale;
}

char16_t upperUnit(char16_t c) {
    // ASCII is folded directly. Other units go through towupper_l in C.UTF-8, and a result beyond
    // one unit or in the surrogate range keeps the unit as it was. Without the locale, non-ASCII
    // names stay case-sensitive.
    if (c < 0x80) return c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c;
    // Surrogates are compared as they stand, as the registry does.
    if (c >= 0xD800 && c <= 0xDFFF) return c;
    locale_t locale = caseLocale();
    if (locale == locale_t(0)) return c;
    wint_t upper = towupper_l(wint_t(c), locale);
    return upper <= 0xFFFF && (upper < 0xD800 || upper > 0xDFFF) ? char16_t(upper) : c;
}

bool isValidName(std::u16string_view name, size_t maxLength) {
    // Length is counted in UTF-16 units.
    return name.size() <= maxLength && name.find(u'\0') == std::u16string_view::npos;
}

// ---- text of names and values ---------------------------------------------------------------

enum class Escape { name, text };

const char hexDigits[] = "0123456789ABCDEF";

bool needsEscape(char16_t c, Escape mode) {
    // % itself is always escaped, so every % in the file starts an escape.
    if (c < 0x20 || c == 0x7F || c == u'%') return true;
    // In names also what would end the name or make the line a section or
    // comment; texts run to the end of the line and need none of that.
    return mode == Escape::name && (c == u'=' || c == u';' || c == u'#' || c == u'[' || c == u']' || c == u'\\');
}

// The stand-in's own conversion; the callers keep lone surrogates away from it.
std::string utf8Of(std::u16string_view text) {
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(std::max(n, 0)), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

void appendEscaped(std::string& out, std::u16string_view text, Escape mode) {
    // Collects plain units into a run and converts each run to UTF-8 at once; a unit that needs an
    // escape flushes the run first. Units below 0x100 become %XX and others %uXXXX; for example, a
    // name a=b gives a%3Db, and a lone U+D800 gives %uD800.
    std::u16string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        bool pair = isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1]);
        // Blanks at either end are escaped so that a reader may trim lines
        // that someone edited by hand.
        bool edgeBlank = c == u' ' && (i == 0 || i + 1 == text.size());
        // A unit stays plain when nothing forces an escape and it is not a surrogate without its
        // partner; a valid pair is taken whole.
        if (!edgeBlank && !needsEscape(c, mode) && (pair || !(isHighSurrogate(c) || isLowSurrogate(c)))) {
            plain += c;
            if (pair) plain += text[++i];
            continue;
        }
        out += utf8Of(plain);
        plain.clear();
        if (c < 0x100) {
            out += '%';
        } else {
            // A lone surrogate has no UTF-8 form; it keeps its unit.
            out += "%u";
            out += hexDigits[c >> 12];
            out += hexDigits[(c >> 8) & 0xF];
        }
        out += hexDigits[(c >> 4) & 0xF];
        out += hexDigits[c & 0xF];
    }
    out += utf8Of(plain);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool readHex(std::string_view in, size_t at, size_t digits, char16_t& unit) {
    // Needs exactly `digits` hex digits in either case. Too few characters left, or a non-digit,
    // gives false and leaves unit unchanged.
    if (at + digits > in.size()) return false;
    unsigned value = 0;
    for (size_t i = 0; i < digits; ++i) {
        int digit = hexValue(in[at + i]);
        if (digit < 0) return false;
        value = value << 4 | unsigned(digit);
    }
    unit = char16_t(value);
    return true;
}

// False when the run held bytes that are no UTF-8; those become U+FFFD.
bool appendUTF8Run(std::string_view run, std::u16string& out) {
    if (run.empty()) return true;
    // Measures first, then converts into the enlarged end of out.
    int n = MultiByteToWideChar(CP_UTF8, 0, run.data(), int(run.size()), nullptr, 0);
    if (n <= 0) return false;
    size_t at = out.size();
    out.resize(at + size_t(n));
    MultiByteToWideChar(CP_UTF8, 0, run.data(), int(run.size()), out.data() + at, n);
    // Text that was UTF-8 gives the same bytes back; a replaced sequence does not.
    return utf8Of(std::u16string_view(out).substr(at)) == run;
}

// False when something had to be replaced; the text is complete either way.
bool decodeText(std::string_view in, std::u16string& out) {
    // Example: a%41%u00e9%zz decodes to aAé%zz and returns false, since %zz is no escape and its %
    // is kept as a plain character.
    bool clean = true;
    while (!in.empty()) {
        size_t escape = in.find('%');
        clean = appendUTF8Run(in.substr(0, escape), out) && clean;
        if (escape == std::string_view::npos) break;
        char16_t unit;
        // %u with four digits is tried first; otherwise the same % is read as %XX.
        if (escape + 1 < in.size() && in[escape + 1] == 'u' && readHex(in, escape + 2, 4, unit)) {
            out += unit;
            in.remove_prefix(escape + 6);
        } else if (readHex(in, escape + 1, 2, unit)) {
            out += unit;
            in.remove_prefix(escape + 3);
        } else {
            out += u'%';
            in.remove_prefix(escape + 1);
            clean = false;
        }
    }
    return clean;
}

std::string_view trim(std::string_view text) {
    // Tab and carriage return count as blanks, so files with CRLF line ends parse too.
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// ---- value data ----------------------------------------------------------------------------

void appendHex(std::string& out, const std::vector<unsigned char>& data) {
    static const char lower[] = "0123456789abcdef";
    for (unsigned char byte : data) {
        out += lower[byte >> 4];
        out += lower[byte & 0xF];
    }
}

// Blanks and commas may separate the bytes.
bool readBytes(std::string_view text, std::vector<unsigned char>& data) {
    // `high` holds the first digit of a pair, or -1 between bytes. A separator or the end inside a
    // pair is an error, so "a,bc" fails while "ab, cd" gives two bytes.
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == ',') {
            if (high >= 0) return false;
            continue;
        }
        int digit = hexValue(c);
        if (digit < 0) return false;
        if (high < 0) {
            high = digit;
        } else {
            data.push_back(static_cast<unsigned char>(high << 4 | digit));
            high = -1;
        }
    }
    return high < 0;
}

template <class Number>
bool readNumber(std::string_view text, Number& value) {
    // Only decimal digits filling the whole text are taken. A sign, blanks, 0x10, or a value too
    // large for the type are refused.
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

template <class Number>
void appendLittleEndian(std::vector<unsigned char>& data, Number value) {
    // Byte i holds bits 8i to 8i+7, so 0x01020304 as uint32_t gives 04 03 02 01.
    for (size_t i = 0; i < sizeof(Number); ++i) data.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

template <class Number>
Number fromLittleEndian(const std::vector<unsigned char>& data) {
    // The caller makes sure data holds at least sizeof(Number) bytes.
    Number value = 0;
    for (size_t i = 0; i < sizeof(Number); ++i) value |= Number(data[i]) << (8 * i);
    return value;
}

// A text value that the text form keeps exactly: whole UTF-16 units, the last
// one the terminating NUL.
bool isPlainText(const RegistryValue& value) {
    // Text without that final NUL, or with an odd byte count, falls to the hex(type) form, so no
    // byte is lost or added on reload.
    const std::vector<unsigned char>& data = value.data;
    return (value.type == REG_SZ || value.type == REG_EXPAND_SZ) && data.size() >= 2 && data.size() % 2 == 0 &&
           data[data.size() - 2] == 0 && data[data.size() - 1] == 0;
}

void appendValueLine(std::string& out, const RegistryValue& value) {
    // Uses the readable form only when the data fits its type exactly. A REG_DWORD with bytes 2A
    // 00 00 00 prints dword:42; a DWORD of any other length prints hex(type): with its bytes, like
    // an unknown type.
    appendEscaped(out, value.name, Escape::name);
    out += '=';
    if (isPlainText(value)) {
        out += value.type == REG_SZ ? "sz:" : "expand_sz:";
        std::u16string text;
        // Leaves out the final NUL unit, which parseValueLine adds back.
        for (size_t i = 0; i + 2 < value.data.size(); i += 2) text += char16_t(value.data[i] | value.data[i + 1] << 8);
        appendEscaped(out, text, Escape::text);
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        out += "dword:" + std::to_string(fromLittleEndian<uint32_t>(value.data));
    } else if (value.type == REG_QWORD && value.data.size() == 8) {
        out += "qword:" + std::to_string(fromLittleEndian<uint64_t>(value.data));
    } else if (value.type == REG_BINARY) {
        out += "binary:";
        appendHex(out, value.data);
    } else {
        out += "hex(" + std::to_string(value.type) + "):";
        appendHex(out, value.data);
    }
    out += '\n';
}

bool parseValueLine(std::string_view line, RegistryKey& key) {
    // Splits at the first '=' and then the first ':', trimming each part; a raw '=' cannot be in a
    // name because the writer escapes it. Returns false for a bad line, and also when name or text
    // needed repair, although the value was then stored.
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    std::u16string name;
    bool clean = decodeText(trim(line.substr(0, equals)), name);
    std::string_view rest = trim(line.substr(equals + 1));
    size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return false;
    std::string_view type = trim(rest.substr(0, colon));
    std::string_view text = trim(rest.substr(colon + 1));

    RegistryValue value;
    if (type == "sz" || type == "expand_sz") {
        value.type = type == "sz" ? REG_SZ : REG_EXPAND_SZ;
        std::u16string units;
        clean = decodeText(text, units) && clean;
        for (char16_t unit : units) appendLittleEndian(value.data, uint16_t(unit));
        appendLittleEndian(value.data, uint16_t(0));
    } else if (type == "dword") {
        uint32_t number;
        if (!readNumber(text, number)) return false;
        value.type = REG_DWORD;
        appendLittleEndian(value.data, number);
    } else if (type == "qword") {
        uint64_t number;
        if (!readNumber(text, number)) return false;
        value.type = REG_QWORD;
        appendLittleEndian(value.data, number);
    } else if (type == "binary") {
        value.type = REG_BINARY;
        if (!readBytes(text, value.data)) return false;
    } else if (type.size() > 5 && type.substr(0, 4) == "hex(" && type.back() == ')') {
        if (!readNumber(type.substr(4, type.size() - 5), value.type)) return false;
        if (!readBytes(text, value.data)) return false;
    } else {
        return false;
    }
    if (!key.setValue(name, value.type, value.data.data(), value.data.size())) return false;
    return clean;
}

// The key the section names, created as needed; null when it names none.
RegistryKey* openSection(std::string_view path, RegistryKey& root, bool& clean) {
    // Each part is trimmed and decoded, and empty parts are skipped, so [\a\\b] opens a\b.
    // obtainChild creates missing keys, so a section alone creates its key; null comes back when a
    // name or the depth is refused.
    RegistryKey* key = &root;
    while (!path.empty()) {
        size_t separator = path.find('\\');
        std::string_view part = trim(path.substr(0, separator));
        path = separator == std::string_view::npos ? std::string_view() : path.substr(separator + 1);
        std::u16string name;
        clean = decodeText(part, name) && clean;
        if (name.empty()) continue;
        key = key->obtainChild(name).get();
        if (!key) return nullptr;
    }
    return key;
}

void appendKey(std::string& out, const RegistryKey& key, const std::string& path, bool isRoot) {
    // A key writes its section when it has values, or when it is a leaf without values, so empty
    // keys survive a reload. Keys with children only are implied by their children's sections. The
    // root writes its section only for values, with the empty path [].
    if (isRoot ? !key.values().empty() : !key.values().empty() || key.children().empty()) {
        out += "\n[" + path + "]\n";
        for (const RegistryValue& value : key.values()) appendValueLine(out, value);
    }
    for (const std::shared_ptr<RegistryKey>& child : key.children()) {
        // Child paths join escaped names with '\'; since '\' is escaped inside names, the
        // separator stays unambiguous.
        std::string childPath = isRoot ? std::string() : path + "\\";
        appendEscaped(childPath, child->name(), Escape::name);
        appendKey(out, *child, childPath, false);
    }
}

}  // namespace

std::u16string foldRegistryName(std::u16string_view name) {
    // Folds unit by unit, so the folded name keeps its length. It is the key for every lookup of
    // values and children.
    std::u16string folded(name);
    for (char16_t& c : folded) c = upperUnit(c);
    return folded;
}

// ---- keys ----------------------------------------------------------------------------------

RegistryKey::RegistryKey(std::u16string name, int depth)
    : name_(std::move(name)), folded_(foldRegistryName(name_)), depth_(depth) {}

const RegistryValue* RegistryKey::findValue(std::u16string_view name) const {
    // The pointer points into values_ and is invalidated by the next setValue or deleteValue on
    // this key.
    auto found = valueIndex_.find(foldRegistryName(name));
    return found == valueIndex_.end() ? nullptr : &values_[found->second];
}

bool RegistryKey::setValue(std::u16string_view name, DWORD type, const unsigned char* data, size_t size) {
    // An existing value keeps its first spelling and position, and only type and data are
    // replaced. Setting COLOR after Color changes the data of Color.
    if (!isValidName(name, maxValueNameLength)) return false;
    std::u16string folded = foldRegistryName(name);
    auto found = valueIndex_.find(folded);
    RegistryValue* value;
    if (found != valueIndex_.end()) {
        value = &values_[found->second];
    } else {
        // The index entry is added first, with the position the new element is about to take.
        valueIndex_.emplace(std::move(folded), values_.size());
        value = &values_.emplace_back();
        value->name = std::u16string(name);
    }
    value->type = type;
    value->data.assign(data, data + size);
    return true;
}

bool RegistryKey::deleteValue(std::u16string_view name) {
    auto found = valueIndex_.find(foldRegistryName(name));
    if (found == valueIndex_.end()) return false;
    size_t position = found->second;
    valueIndex_.erase(found);
    values_.erase(values_.begin() + std::ptrdiff_t(position));
    // Later positions shift down by one, so the index is fixed up in a full pass.
    for (auto& entry : valueIndex_)
        if (entry.second > position) --entry.second;
    return true;
}

size_t RegistryKey::childPosition(const std::u16string& folded) const {
    // Binary search over children_, which stays sorted by folded_ because obtainChild inserts at
    // this position and removeChild erases there.
    auto at = std::lower_bound(children_.begin(), children_.end(), folded,
                               [](const std::shared_ptr<RegistryKey>& child, const std::u16string& wanted) {
                                   return child->folded_ < wanted;
                               });
    return size_t(at - children_.begin());
}

std::shared_ptr<RegistryKey> RegistryKey::findChild(std::u16string_view name) const {
    std::u16string folded = foldRegistryName(name);
    size_t position = childPosition(folded);
    if (position < children_.size() && children_[position]->folded_ == folded) return children_[position];
    return nullptr;
}

std::shared_ptr<RegistryKey> RegistryKey::obtainChild(std::u16string_view name) {
    // Returns an existing child in any letter case without a depth check. A new child is refused
    // at maxDepth, and its depth is the parent's plus one.
    if (name.empty() || !isValidName(name, maxKeyNameLength) || name.find(u'\\') != std::u16string_view::npos)
        return nullptr;
    std::u16string folded = foldRegistryName(name);
    size_t position = childPosition(folded);
    if (position < children_.size() && children_[position]->folded_ == folded) return children_[position];
    if (depth_ >= maxDepth) return nullptr;
    auto child = std::make_shared<RegistryKey>(std::u16string(name), depth_ + 1);
    children_.insert(children_.begin() + std::ptrdiff_t(position), child);
    return child;
}

bool RegistryKey::removeChild(std::u16string_view name) {
    std::u16string folded = foldRegistryName(name);
    size_t position = childPosition(folded);
    if (position >= children_.size() || children_[position]->folded_ != folded) return false;
    // Marked before it is erased, so handles holding this key or a descendant see the deletion;
    // the nodes live as long as such handles do.
    children_[position]->markDeleted();
    children_.erase(children_.begin() + std::ptrdiff_t(position));
    return true;
}

void RegistryKey::markDeleted() {
    deleted_ = true;
    for (const std::shared_ptr<RegistryKey>& child : children_) child->markDeleted();
}

// ---- the file ------------------------------------------------------------------------------

bool parseRegistryHive(std::string_view text, RegistryKey& root) {
    // A UTF-8 byte order mark at the start is skipped.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    bool clean = true;
    // Values before the first section, or under a section that names no key,
    // have no key to go to.
    RegistryKey* key = nullptr;
    // Blank lines and lines starting with ';' or '#' are comments. Lines starting with '[' choose
    // the key, and all others are values of the current key. A skipped or repaired line makes the
    // result false, while every good line is kept.
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            // A section without a closing ']', or one naming no key, makes the values below it be
            // skipped until the next valid section.
            key = line.back() == ']' && line.size() >= 2 ? openSection(line.substr(1, line.size() - 2), root, clean)
                                                         : nullptr;
            if (!key) clean = false;
        } else if (!key || !parseValueLine(line, *key)) {
            clean = false;
        }
    }
    return clean;
}

std::string printRegistryHive(const RegistryKey& root, std::string_view title) {
    // The header starts with ';', so the parser reads it as a comment.
    std::string out = "; Parlavo registry hive: ";
    out += title;
    out += '\n';
    appendKey(out, root, std::string(), true);
    return out;
}

}  // namespace plv::winapi
