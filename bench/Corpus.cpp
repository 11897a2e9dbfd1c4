/*
 * Builds the benchmark corpus once per process. It reads up to corpusUnits translated pairs from
 * the installed gettext .mo catalogues, German first, and tops them up with synthetic German
 * texts. The pairs are written both as a TMX file and as a file with one cleaned target per line,
 * in a folder named after the process. corpus() keeps the result in a function-local static Owner,
 * so the first call does all the reading and writing, and the folder is removed at program exit.
 */
#include "Corpus.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "framework/services/TextFile.h"

namespace plv::bench {

namespace {

namespace fs = std::filesystem;

struct Pair {
    std::string source;
    std::string target;
    std::string language;
};

// The translated pairs of one .mo catalogue; plural forms give their first form.
void readCatalogue(const fs::path& path, const std::string& language, std::vector<Pair>& out, size_t wanted) {
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < 28) return;
    // A read past the end gives 0, so a truncated table yields empty strings, and the loop below
    // skips those entries.
    auto word = [&](size_t at, bool swap) -> uint32_t {
        if (at + 4 > data.size()) return 0;
        uint32_t v;
        std::memcpy(&v, data.data() + at, 4);
        return swap ? __builtin_bswap32(v) : v;
    };
    // A catalogue written in the other byte order shows the magic number byte-swapped. A file that
    // matches neither way is not read.
    bool swap = word(0, false) != 0x950412deu;
    if (swap && word(0, true) != 0x950412deu) return;
    // The header words at offsets 8, 12 and 16 hold the entry count and the offsets of the
    // original and translated tables. Each table entry is a 4-byte length followed by a 4-byte
    // offset.
    uint32_t count = word(8, swap);
    uint32_t originals = word(12, swap);
    uint32_t translations = word(16, swap);
    auto text = [&](uint32_t table, uint32_t i) -> std::string {
        uint32_t length = word(table + 8 * i, swap);
        uint32_t offset = word(table + 8 * i + 4, swap);
        // The sum is widened to 64 bits, so a large offset plus length cannot wrap round and pass
        // this check.
        if (uint64_t(offset) + length > data.size()) return {};
        std::string s = data.substr(offset, length);
        return s.substr(0, s.find('\0'));
    };
    // The out vector is shared by every catalogue, so wanted caps the total number of pairs, not
    // the number taken from one file.
    for (uint32_t i = 0; i < count && out.size() < wanted; ++i) {
        std::string source = text(originals, i);
        std::string target = text(translations, i);
        // Skips untranslated entries and the catalogue header, whose original text is empty.
        if (source.empty() || target.empty()) continue;
        auto valid = [](const std::string& s) {
            return vexa::isValidUTF8(reinterpret_cast<const uint8_t*>(s.data()), s.size());
        };
        if (!valid(source) || !valid(target)) continue;
        out.push_back({source, target, language});
    }
}

// XML 1.0 has no room for most control characters, and a line of the text
// file holds one text.
std::string clean(const std::string& text, bool oneLine) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        // Drops carriage returns and the other controls. With oneLine, each newline then becomes a
        // space, so "a\r\nb" becomes "a b".
        if (u < 32 && c != '\t' && c != '\n') continue;
        out.push_back(oneLine && c == '\n' ? ' ' : c);
    }
    return out;
}

// Escapes only the characters that matter inside element content, which is where the segment text
// goes.
void appendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out.push_back(c);
        }
    }
}

Corpus make() {
    Corpus corpus;
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // The process id keeps concurrent runs from sharing a folder.
    fs::path folder = base / ("parlavo-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    corpus.folder = folder.string();
    corpus.tmxPath = (folder / "units.tmx").string();
    corpus.textPath = (folder / "texts.txt").string();

    // German first, as the translators' own files; then the other languages.
    std::vector<Pair> pairs;
    std::vector<fs::path> locales;
    std::error_code error;
    // The error_code overloads turn a missing directory into an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator("/usr/share/locale", error)) locales.push_back(entry.path());
    std::sort(locales.begin(), locales.end(), [](const fs::path& a, const fs::path& b) {
        bool aGerman = a.filename() == "de", bGerman = b.filename() == "de";
        return aGerman != bGerman ? aGerman : a < b;
    });
    for (const fs::path& locale : locales) {
        fs::path messages = locale / "LC_MESSAGES";
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(messages, error))
            if (entry.path().extension() == ".mo") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) readCatalogue(file, locale.filename().string(), pairs, corpusUnits);
        // readCatalogue stops at corpusUnits, so this break only skips the remaining locales.
        if (pairs.size() >= size_t(corpusUnits)) break;
    }
    corpus.realUnits = int(pairs.size());
    // Synthetic texts of the lengths real texts have, where too few are installed.
    static const size_t lengths[] = {12, 35, 7, 60, 24, 90, 18, 41};
    // For example, i = 3 takes length 60, so the German phrase is repeated and cut to its first 60
    // bytes. The phrase is ASCII, so the cut never splits a character.
    for (size_t i = pairs.size(); i < size_t(corpusUnits); ++i) {
        size_t length = lengths[i % 8];
        std::string text;
        while (text.size() < length) text += "Die Datei konnte nicht gespeichert werden ";
        text.resize(length);
        pairs.push_back({"Text " + std::to_string(i), text, "de"});
    }

    std::string tmx =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\">\n  <header creationtool=\"parlavo_bench\" "
        "creationtoolversion=\"1\" segtype=\"sentence\" o-tmf=\"mo\" adminlang=\"en\" srclang=\"en\" "
        "datatype=\"plaintext\"/>\n  <body>\n";
    std::string lines;
    for (size_t i = 0; i < pairs.size(); ++i) {
        // tuid counts from 1. The same cleaned target feeds both the line file and texts, so line
        // k of the file is texts[k].
        tmx += "    <tu tuid=\"" + std::to_string(i + 1) + "\">\n      <tuv xml:lang=\"en\"><seg>";
        appendEscaped(tmx, clean(pairs[i].source, false));
        tmx += "</seg></tuv>\n      <tuv xml:lang=\"" + pairs[i].language + "\"><seg>";
        appendEscaped(tmx, clean(pairs[i].target, false));
        tmx += "</seg></tuv>\n    </tu>\n";
        std::string text = clean(pairs[i].target, true);
        lines += text + "\n";
        corpus.texts.push_back(std::move(text));
    }
    tmx += "  </body>\n</tmx>\n";
    std::ofstream(corpus.tmxPath, std::ios::binary) << tmx;
    std::ofstream(corpus.textPath, std::ios::binary) << lines;
    return corpus;
}

// Destroyed at program exit, where it removes the folder. The error_code keeps a failed removal
// from throwing.
struct Owner {
    Corpus corpus = make();
    ~Owner() {
        std::error_code error;
        fs::remove_all(corpus.folder, error);
    }
};

}  // namespace

const Corpus& corpus() {
    // Built on the first call. Every later call returns the same corpus without touching the disk.
    static Owner owner;
    return owner.corpus;
}

}  // namespace plv::bench
