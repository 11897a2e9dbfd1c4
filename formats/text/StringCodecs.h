// The four escaping codecs: nothing, backslash escapes, character codes after
// "#", and XML references for the line-break characters. Each is a plain
// stateless object, made directly by whoever needs one.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "formats/text/IStringCodec.h"

namespace plv::stringcodecs {

class CStringCodecBase : public vexa::CObject, public virtual core::IStringCodec {
public:
    explicit CStringCodecBase(const wxString& id) : id(id) {}

    wxString getId() override { return id; }

protected:
    // Pairs of plain text and escape.
    using Table = std::vector<std::pair<std::wstring, std::wstring>>;

    // At each position the first row whose plain text stands there is written
    // as its escape; every other character is copied.
    static std::wstring encodeWith(const Table& table, const std::wstring& text);
    // At each position the first row whose escape stands there is read as its
    // plain text; every other character is copied.
    static std::wstring decodeWith(const Table& table, const std::wstring& text);

private:
    const wxString id;
};

class CStringCodecNone : public CStringCodecBase {
public:
    CStringCodecNone();

    wxString getName() override;
    wxString getDescription() override { return wxString(); }
    wxString encode(const wxString& text) override { return text; }
    wxString decode(const wxString& text) override { return text; }
};

// TAB, LF, CR, quotation mark, apostrophe and backslash as a backslash and a
// letter; every text reads back as it was written.
class CStringCodecCPP : public CStringCodecBase {
public:
    CStringCodecCPP();

    wxString getName() override;
    wxString getDescription() override;
    wxString encode(const wxString& text) override;
    wxString decode(const wxString& text) override;

private:
    Table table;
};

// Line breaks, TAB and the quotation mark as "#" and a decimal code. The codes
// of the line breaks are those the files have always held: a lone LF is
// "#13#10" and a CR LF pair "#10#13".
class CStringCodecDelphi : public CStringCodecBase {
public:
    CStringCodecDelphi();

    wxString getName() override { return wxT("Delphi"); }
    wxString getDescription() override;
    // A "#" of the text that would read back as the start of a code is written
    // as "#35", and a CR LF pair that follows a lone CR as "#13#13#10" (CR,
    // then LF), so that every text reads back as it was written.
    wxString encode(const wxString& text) override;
    wxString decode(const wxString& text) override;

private:
    Table table;
    // The table's escapes and "#35", in the order the reader tries them.
    Table readTable;
};

// CR and LF as "&#xD;" and "&#xA;"; nothing else is escaped, except an "&" of
// the text that would read back as one of these references ("&#x26;").
class CStringCodecXml : public CStringCodecBase {
public:
    CStringCodecXml();

    wxString getName() override { return wxT("Xml"); }
    wxString getDescription() override;
    wxString encode(const wxString& text) override;
    wxString decode(const wxString& text) override;

private:
    Table table;
    Table readTable;
};

}  // namespace plv::stringcodecs
