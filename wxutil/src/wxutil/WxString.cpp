#include "wxutil/src/wxutil/WxString.h"

#include "framework/services/StringLocalizer.h"

namespace vexa {

String fromWxString(const wxString& text) {
    // The toolkit's wide characters are 32 bits here; its UTF-8 form is the
    // lossless way across.
    wxScopedCharBuffer utf8 = text.utf8_str();
    std::string_view bytes(utf8.data(), utf8.length());
    return String::fromUTF8(bytes.substr(0, bytes.find('\0')));
}

wxString toWxString(const String& text) {
    String utf8 = toUTF8StringTerminated(text);
    return wxString::FromUTF8(static_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

wxString localizeWx(const String& key, const String& englishDefault) {
    return toWxString(localize(key, englishDefault));
}

}  // namespace vexa
