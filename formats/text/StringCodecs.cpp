#include "formats/text/StringCodecs.h"

#include "wxutil/src/wxutil/WxString.h"

namespace plv::stringcodecs {

namespace {

bool standsAt(const std::wstring& text, size_t at, const std::wstring& part) {
    return !part.empty() && text.compare(at, part.size(), part) == 0;
}

const wchar_t CR = L'\r';
const wchar_t LF = L'\n';

}  // namespace

std::wstring CStringCodecBase::encodeWith(const Table& table, const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const std::pair<std::wstring, std::wstring>* row = nullptr;
        for (const auto& candidate : table)
            if (standsAt(text, i, candidate.first)) {
                row = &candidate;
                break;
            }
        if (row) {
            out += row->second;
            i += row->first.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::wstring CStringCodecBase::decodeWith(const Table& table, const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const std::pair<std::wstring, std::wstring>* row = nullptr;
        for (const auto& candidate : table)
            if (standsAt(text, i, candidate.second)) {
                row = &candidate;
                break;
            }
        if (row) {
            out += row->first;
            i += row->second.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// ---- none --------------------------------------------------------------------

CStringCodecNone::CStringCodecNone() : CStringCodecBase(wxT("6D53E959-FB49-4534-B26A-EA401829E9AD")) {}

wxString CStringCodecNone::getName() {
    return vexa::localizeWx(vexa::String("plv.CStringCodecNone.name"), vexa::String("Do nothing"));
}

// ---- backslash escapes ---------------------------------------------------------

CStringCodecCPP::CStringCodecCPP()
    : CStringCodecBase(wxT("C301BEE0-0426-45f8-88A9-73468CAD9E5A")),
      table{{L"\t", L"\\t"}, {L"\n", L"\\n"}, {L"\r", L"\\r"}, {L"\"", L"\\\""}, {L"'", L"\\'"}, {L"\\", L"\\\\"}} {}

wxString CStringCodecCPP::getName() {
    return vexa::localizeWx(vexa::String("plv.stringcodecs.CStringCodecCPP.name"),
                            vexa::String("C++ (recommended)"));
}

wxString CStringCodecCPP::getDescription() {
    return wxT("\"CR\" <-> \\r\", \"LF\" <-> \\n\", \"\\\" <-> \\\\");
}

wxString CStringCodecCPP::encode(const wxString& text) {
    return encodeWith(table, text.ToStdWstring());
}

// Every escape is a backslash and one character, so reading the table's
// escapes left to right never lets a decoded backslash start another one.
wxString CStringCodecCPP::decode(const wxString& text) {
    return decodeWith(table, text.ToStdWstring());
}

// ---- character codes -----------------------------------------------------------

CStringCodecDelphi::CStringCodecDelphi()
    : CStringCodecBase(wxT("B74B7A18-0306-405f-96D7-E400C97A9F97")),
      table{{L"\r\n", L"#10#13"}, {L"\n", L"#13#10"}, {L"\r", L"#13"}, {L"\t", L"#9"}, {L"\"", L"#39"}} {
    readTable = table;
    readTable.emplace_back(L"#", L"#35");
}

wxString CStringCodecDelphi::getDescription() {
    return wxT("\"CR\" <-> #13, \"LF\" <-> #10, \"TAB\" <-> #9");
}

// The reader takes the longest code at every "#", so two things would read
// back wrong if written plainly: a "#" of the text followed by digits that
// form a code with it ("#9" would come back as a TAB), and a lone CR ("#13")
// followed by anything that begins with "#10", which reads as "#13#10", a LF.
// The text is first cut into pieces, then the "#" pieces are settled from the
// end, when what follows each of them is known.
wxString CStringCodecDelphi::encode(const wxString& wxText) {
    std::wstring text = wxText.ToStdWstring();
    // Without a "#" only the lone CR before a CR LF pair needs care: the
    // common text is written in one pass, without the pieces.
    if (text.find(L'#') == std::wstring::npos) {
        std::wstring out;
        out.reserve(text.size() + text.size() / 4);
        bool afterLoneCR = false;
        for (size_t i = 0; i < text.size(); ++i) {
            wchar_t c = text[i];
            bool loneCR = false;
            if (c == CR && i + 1 < text.size() && text[i + 1] == LF) {
                out += afterLoneCR ? L"#13#13#10" : L"#10#13";
                ++i;
            } else if (c == CR) {
                out += L"#13";
                loneCR = true;
            } else if (c == LF) {
                out += L"#13#10";
            } else if (c == L'\t') {
                out += L"#9";
            } else if (c == L'"') {
                out += L"#39";
            } else {
                out += c;
            }
            afterLoneCR = loneCR;
        }
        return out;
    }
    enum class Kind { plain, hash, cr };
    struct Piece {
        std::wstring text;
        Kind kind;
    };
    std::vector<Piece> pieces;
    pieces.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c == CR && i + 1 < text.size() && text[i + 1] == LF) {
            if (!pieces.empty() && pieces.back().kind == Kind::cr) {
                pieces.push_back({L"#13", Kind::cr});
                pieces.push_back({L"#13#10", Kind::plain});
            } else {
                pieces.push_back({L"#10#13", Kind::plain});
            }
            ++i;
        } else if (c == CR) {
            pieces.push_back({L"#13", Kind::cr});
        } else if (c == LF) {
            pieces.push_back({L"#13#10", Kind::plain});
        } else if (c == L'\t') {
            pieces.push_back({L"#9", Kind::plain});
        } else if (c == L'"') {
            pieces.push_back({L"#39", Kind::plain});
        } else if (c == L'#') {
            pieces.push_back({L"#", Kind::hash});
        } else {
            pieces.push_back({std::wstring(1, c), Kind::plain});
        }
    }

    // The first characters of what is written after the current piece: the
    // longest code is six characters.
    std::wstring following;
    for (size_t k = pieces.size(); k-- > 0;) {
        Piece& piece = pieces[k];
        if (piece.kind == Kind::hash) {
            std::wstring here = L"#" + following;
            bool readAsCode = false;
            for (const auto& row : readTable) readAsCode = readAsCode || standsAt(here, 0, row.second);
            bool afterCR = k > 0 && pieces[k - 1].kind == Kind::cr && standsAt(here, 0, L"#10");
            if (readAsCode || afterCR) piece.text = L"#35";
        }
        following = (piece.text + following).substr(0, 8);
    }

    std::wstring out;
    out.reserve(text.size() + text.size() / 4);
    for (const Piece& piece : pieces) out += piece.text;
    return out;
}

// "#13#10" is tried before "#13", so it is always taken whole.
wxString CStringCodecDelphi::decode(const wxString& text) {
    return decodeWith(readTable, text.ToStdWstring());
}

// ---- XML references ----------------------------------------------------------

CStringCodecXml::CStringCodecXml()
    : CStringCodecBase(wxT("C426DE8A-8A0E-4a5e-B4FD-25EB46BF6EB0")), table{{L"\n", L"&#xA;"}, {L"\r", L"&#xD;"}} {
    readTable = table;
    readTable.emplace_back(L"&", L"&#x26;");
}

wxString CStringCodecXml::getDescription() {
    return wxT("\"&#xD;\" <-> \\r\", \"&#xA;\" <-> \\n\"");
}

// Only an "&" that the reader would take for a reference needs its own: every
// other "&" stays as it is, as files have always held it.
wxString CStringCodecXml::encode(const wxString& wxText) {
    std::wstring text = wxText.ToStdWstring();
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        bool reference = false;
        if (c == L'&')
            for (const auto& row : readTable) reference = reference || standsAt(text, i, row.second);
        if (c == L'&' && reference)
            out += L"&#x26;";
        else if (c == LF)
            out += L"&#xA;";
        else if (c == CR)
            out += L"&#xD;";
        else
            out += c;
    }
    return out;
}

wxString CStringCodecXml::decode(const wxString& text) {
    return decodeWith(readTable, text.ToStdWstring());
}

}  // namespace plv::stringcodecs
