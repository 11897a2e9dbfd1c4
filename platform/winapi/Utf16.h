// Conversions between the UTF-8 of the system's texts (paths, names) and the
// UTF-16 that the stand-in's functions take and give.
#pragma once

#include <string>
#include <string_view>

#include "platform/winapi/WinApi.h"

namespace plv::winapi {

inline std::u16string utf16Of(std::string_view text) {
    if (text.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::u16string out(size_t(n > 0 ? n : 0), u'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n);
    return out;
}

inline std::string utf8Of(std::u16string_view text) {
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// The Windows way of handing out a text: copied with its NUL when it fits,
// the characters written without the NUL returned; otherwise the characters
// needed with the NUL, and nothing written.
inline DWORD copyPathOut(std::u16string_view text, LPWSTR buffer, DWORD size) {
    if (text.size() + 1 > size || !buffer) return DWORD(text.size() + 1);
    text.copy(buffer, text.size());
    buffer[text.size()] = u'\0';
    return DWORD(text.size());
}

}  // namespace plv::winapi
