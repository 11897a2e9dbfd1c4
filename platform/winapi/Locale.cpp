#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/winapi/WinApi.h"

// Locale ids answer from a table generated from the published Windows locale
// table, so the same id means the same language and region on every machine.
// The user's locale is the desktop's: the environment that the session sets.

namespace {

struct LocaleRow {
    DWORD lcid;
    const char16_t* language;
    const char16_t* region;
};

#include "platform/winapi/LocaleTable.inc"

struct LocaleName {
    std::u16string language;
    std::u16string region;  // empty when the locale names none
};

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// "language[_region][.codeset][@modifier]" as POSIX writes locale names. The
// codeset and the modifier say nothing about language or region and are
// dropped; anything that is not plainly a language code (the "C" and "POSIX"
// locales among them) gives nothing, so no arbitrary environment text reaches
// a caller.
std::optional<LocaleName> parsePosixLocale(std::string_view value) {
    value = value.substr(0, value.find_first_of(".@"));
    std::string_view language = value.substr(0, value.find('_'));
    std::string_view region = language.size() < value.size() ? value.substr(language.size() + 1) : std::string_view();
    if (language.size() < 2 || language.size() > 3 || !std::all_of(language.begin(), language.end(), isAsciiLetter))
        return std::nullopt;
    bool letters = region.size() == 2 && std::all_of(region.begin(), region.end(), isAsciiLetter);
    bool digits = region.size() == 3 && std::all_of(region.begin(), region.end(), isAsciiDigit);
    if (language.size() < value.size() && !letters && !digits) return std::nullopt;

    LocaleName name;
    for (char c : language) name.language += char16_t(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (char c : region) name.region += char16_t(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name;
}

const char* environment(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value ? value : nullptr;
}

// The locale of the user's messages, in the order gettext reads the variables:
// LC_ALL, LC_MESSAGES, LANG; LANGUAGE, a list of preferences, comes first
// unless the locale is "C". Only a preference that names a region can stand
// for a locale; one without (LANGUAGE=de:en) leaves the locale in charge.
std::optional<LocaleName> userLocale() {
    const char* messages = environment("LC_ALL");
    if (!messages) messages = environment("LC_MESSAGES");
    if (!messages) messages = environment("LANG");
    if (!messages) return std::nullopt;
    std::optional<LocaleName> locale = parsePosixLocale(messages);
    if (!locale) return std::nullopt;

    if (const char* preferences = environment("LANGUAGE")) {
        std::string_view list(preferences);
        while (!list.empty()) {
            size_t end = std::min(list.find(':'), list.size());
            std::optional<LocaleName> preferred = parsePosixLocale(list.substr(0, end));
            if (preferred && !preferred->region.empty()) return preferred;
            list.remove_prefix(std::min(end + 1, list.size()));
        }
    }
    return locale;
}

int copyOut(std::u16string_view text, LPWSTR out, int size) {
    if (text.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int needed = static_cast<int>(text.size()) + 1;
    if (size == 0) return needed;
    if (size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = u'\0';
    return needed;
}

}  // namespace

int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size) {
    if (size < 0 || (size > 0 && !data)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (type != LOCALE_SISO639LANGNAME && type != LOCALE_SISO3166CTRYNAME) {
        // The three-letter abbreviations are Windows' own coinages that no
        // published table carries; callers fall back to the ISO codes.
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }

    std::u16string_view language, region;
    std::optional<LocaleName> user;
    if (locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT) {
        user = userLocale();
        if (user) {
            language = user->language;
            region = user->region;
        }
    } else {
        const LocaleRow* end = localeTable + std::size(localeTable);
        const LocaleRow* row =
            std::lower_bound(localeTable, end, locale, [](const LocaleRow& r, LCID id) { return r.lcid < id; });
        if (row != end && row->lcid == locale) {
            language = row->language;
            region = row->region;
        }
    }
    return copyOut(type == LOCALE_SISO639LANGNAME ? language : region, data, size);
}

int GetUserDefaultLocaleName(LPWSTR name, int size) {
    if (size < 0 || (size > 0 && !name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::optional<LocaleName> user = userLocale();
    if (!user) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string text = user->language;
    if (!user->region.empty()) text += u'-' + user->region;
    return copyOut(text, name, size);
}
