/*
 * Builds a GNU gettext binary message catalogue in memory from pairs of English original and
 * translation, and serves it to the toolkit only for its own text domains. The catalogue is built
 * once in the constructor; LoadCatalog passes a non-owning view of its bytes for every request,
 * whatever language is asked for.
 */
#include "wxutil/src/wxutil/TranslationsLoader.h"

#include <algorithm>
#include <cstdint>

namespace wxutil {

namespace {

void putUInt32(std::string& out, size_t at, uint32_t value) {
    // Little-endian: byte at+0 gets the least significant eight bits.
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string buildMessageCatalog(std::vector<std::pair<std::string, std::string>> texts) {
    texts.erase(std::remove_if(texts.begin(), texts.end(), [](const auto& pair) { return pair.first.empty(); }),
                texts.end());
    // The empty original carries the header, whose charset tells readers the texts are UTF-8.
    texts.emplace_back("", "Content-Type: text/plain; charset=UTF-8\n");
    // Readers may search the originals by halves.
    std::sort(texts.begin(), texts.end());
    // After the sort, only the first pair of a duplicated original is kept, which is the one with
    // the smallest translation since pairs sort by both fields.
    texts.erase(
        std::unique(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
        texts.end());

    constexpr uint32_t magic = 0x950412de;
    constexpr size_t headerSize = 28;
    const size_t count = texts.size();
    const size_t originals = headerSize;
    // Layout: 28-byte header, then two tables of 8-byte (length, offset) entries, then the
    // strings; with 3 texts the translation table starts at 52 and the strings at 76.
    const size_t translations = originals + 8 * count;
    std::string out(translations + 8 * count, '\0');
    putUInt32(out, 0, magic);
    putUInt32(out, 4, 0);
    putUInt32(out, 8, uint32_t(count));
    putUInt32(out, 12, uint32_t(originals));
    putUInt32(out, 16, uint32_t(translations));
    // No hash table: the toolkit builds its own.
    putUInt32(out, 20, 0);
    // Hash table offset set to the end of the tables; with size 0 nothing is read there.
    putUInt32(out, 24, uint32_t(out.size()));
    for (int column = 0; column < 2; ++column) {
        size_t table = column == 0 ? originals : translations;
        for (size_t i = 0; i < count; ++i) {
            const std::string& text = column == 0 ? texts[i].first : texts[i].second;
            putUInt32(out, table + 8 * i, uint32_t(text.size()));
            // Each offset is the buffer's end before the string is appended; the stored length
            // excludes the trailing NUL.
            putUInt32(out, table + 8 * i + 4, uint32_t(out.size()));
            out += text;
            out += '\0';
        }
    }
    return out;
}

CTranslationsLoader::CTranslationsLoader(const wxString& localeName,
                                         std::vector<std::pair<std::string, std::string>> texts)
    : localeName(localeName), catalog(buildMessageCatalog(std::move(texts))) {}

bool CTranslationsLoader::isToolkitDomain(const wxString& domain) {
    // Matches "wxstd" and suffixed names such as "wxstd-3.2".
    return domain == "wxstd" || domain.StartsWith("wxstd-");
}

wxMsgCatalog* CTranslationsLoader::LoadCatalog(const wxString& domain, const wxString&) {
    if (!isToolkitDomain(domain)) return nullptr;
    return wxMsgCatalog::CreateFromData(wxScopedCharBuffer::CreateNonOwned(catalog.data(), catalog.size()), domain);
}

wxArrayString CTranslationsLoader::GetAvailableTranslations(const wxString& domain) const {
    wxArrayString languages;
    // Without a locale name nothing is offered, even for the toolkit's domain.
    if (isToolkitDomain(domain) && !localeName.empty()) languages.push_back(localeName);
    return languages;
}

}  // namespace wxutil
