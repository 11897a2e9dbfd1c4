/*
 * Holds the view flags, fonts, colours and cached font metrics that translation rows read while
 * they lay themselves out. It also turns an entry's UTF-16 text into the string that is drawn.
 * prepareText wraps or joins the lines and records, for each UTF-16 position, where it lands in
 * the drawn string, so ranges given in UTF-16 units can be styled there. setZoom and setFonts
 * rescale the fonts from their base sizes and empty the metrics cache, which metricsOf refills for
 * each font on first use.
 */
#include "ui/components/TranslationListBase.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include <algorithm>

#include "core/ConfigManager.h"
#include "core/WxText.h"
#include "framework/core/GlobalObjFactory.h"
#include "wxutil/src/wxutil/DCHelper.h"

namespace plv::components {

namespace {

// Characters above U+FFFF take two UTF-16 units, a high one (D800–DBFF) followed by a low one
// (DC00–DFFF).
bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// For each character of `original`, where it stands in `prepared`, which is
// `original` with line breaks inserted and blanks removed before them (the
// wrapper's two edits) or with line breaks removed.
std::vector<int> alignCharacters(const wxString& original, const wxString& prepared) {
    // The extra slot holds the end position, so a range that ends at the last character can be
    // mapped.
    std::vector<int> map(original.length() + 1);
    size_t o = 0, p = 0;
    const size_t originalLength = original.length(), preparedLength = prepared.length();
    while (o < originalLength) {
        const bool blank = original[o] == ' ' || original[o] == '\t';
        // Equal characters advance both strings together.
        if (p < preparedLength && original[o] == prepared[p]) {
            map[o++] = int(p++);
        } else if (blank && p < preparedLength && prepared[p] == '\n' &&
                   (p + 1 >= preparedLength || prepared[p + 1] != original[o])) {
            // A blank the wrapper trimmed before its break.
            map[o++] = int(p);
        } else if (p < preparedLength && prepared[p] == '\n') {
            // A break the wrapper inserted exists only in the prepared text, so it is stepped over
            // there. For "ab cd" wrapped to "ab\ncd", the blank maps to 2, and this step then
            // moves p past the break so that "c" maps to 3.
            ++p;
        } else {
            // A character missing from the prepared text maps to where the next kept character
            // lands. For example, when "a\nb" is joined to "ab", the break maps to 1, the position
            // of "b".
            map[o++] = int(p);
        }
    }
    // The end slot is clamped to the prepared length.
    map[originalLength] = int(std::min(p, preparedLength));
    return map;
}

wxFont guiFont(wxFontWeight weight) {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetWeight(weight);
    return font;
}

}  // namespace

void CPreparedText::mapRange(int start, int length, int& mappedStart, int& mappedLength) const {
    const int last = int(positions.size()) - 1;
    // Negative starts, lengths of zero or less, an empty map and starts at or past the end of the
    // text all give an empty range.
    if (start < 0 || length <= 0 || last < 0 || start >= last) {
        mappedStart = 0;
        mappedLength = 0;
        return;
    }
    // A range running past the end is cut at the end. With five units, start 3 and length 10 give
    // end 5.
    const int end = std::min(start + length, last);
    mappedStart = positions[size_t(start)];
    mappedLength = positions[size_t(end)] - mappedStart;
}

CTranslationListBase::CTranslationListBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                           long style, const wxString& name)
    : CLayoutList(parent, id, pos, size, style, name),
      defaultTextFont(guiFont(wxFONTWEIGHT_BOLD)),
      translationFont(guiFont(wxFONTWEIGHT_NORMAL)),
      idFont(guiFont(wxFONTWEIGHT_NORMAL)),
      // The lines before the notes are drawn in the ID font and grey; the
      // notes continue in the same look, without the zoom.
      noteFont(guiFont(wxFONTWEIGHT_NORMAL)),
      hiddenStatusColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)),
      noteTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)) {
    selectionColour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    // The base sizes keep the unzoomed point sizes, so each zoom multiplies the originals instead
    // of compounding earlier zooms.
    defaultTextBaseSize = defaultTextFont.GetPointSize();
    translationBaseSize = translationFont.GetPointSize();
    idBaseSize = idFont.GetPointSize();
    auto& config = vexa::get<core::CConfigManager>();
    placeholderColour = config->readColour(wxS("/edit/highlight.placeholder.fg"), wxColour(100, 100, 100, 255));
    replacementBackgroundColour =
        config->readColour(wxS("/edit/highlight.replacement.bg"), wxColour(255, 255, 150, 255));
    newBackgroundColour = config->readColour(wxS("/edit/highlight.new.bg"), wxColour(150, 255, 150, 255));
}

void CTranslationListBase::setWordWrap(bool on) {
    wordWrap = on;
    // Wrapped rows never extend past the width, so horizontal scrolling is turned off along with
    // them.
    setHorizontalScrolling(!on);
}

void CTranslationListBase::setZoom(double factor) {
    zoom = factor;
    // The cached metrics belong to the old sizes. Only three fonts are scaled: the note font keeps
    // its size. For example, base size 9 at zoom 1.5 becomes int(13.5), which is 13.
    fontMetrics.clear();
    defaultTextFont.SetPointSize(int(defaultTextBaseSize * factor));
    translationFont.SetPointSize(int(translationBaseSize * factor));
    idFont.SetPointSize(int(idBaseSize * factor));
}

const CTranslationListBase::FontMetrics& CTranslationListBase::metricsOf(wxDC& dc, const wxFont& font) {
    // A font built separately with the same description has different data, so it is measured and
    // cached again.
    for (const FontMetrics& known : fontMetrics)
        // Copies of a font share its data; comparing descriptions costs more
        // than measuring.
        if (known.font.GetRefData() == font.GetRefData()) return known;
    // The caller's font is put back afterwards, but only if it was valid.
    const wxFont old = dc.GetFont();
    dc.SetFont(font);
    // The drawing service never makes a styled line lower than this.
    fontMetrics.push_back({font, dc.GetTextExtent(wxS("Qq")).y, dc.GetCharWidth()});
    if (old.IsOk()) dc.SetFont(old);
    // The returned reference stays valid only until the cache next grows or is cleared, so the
    // getters copy the number at once.
    return fontMetrics.back();
}

int CTranslationListBase::getLineHeight(wxDC& dc, const wxFont& font) {
    return metricsOf(dc, font).lineHeight;
}

int CTranslationListBase::getCharWidth(wxDC& dc, const wxFont& font) {
    return metricsOf(dc, font).charWidth;
}

void CTranslationListBase::setFonts(const wxFont& defaultText, const wxFont& translation, const wxFont& id,
                                    const wxFont& note) {
    defaultTextFont = defaultText;
    translationFont = translation;
    idFont = id;
    noteFont = note;
    // The new base sizes come from the fonts passed in. setZoom then reapplies the current zoom to
    // them and empties the metrics cache.
    defaultTextBaseSize = defaultTextFont.GetPointSize();
    translationBaseSize = translationFont.GetPointSize();
    idBaseSize = idFont.GetPointSize();
    setZoom(zoom);
}

wxString CTranslationListBase::prepareText(wxDC&, const wxString& text, int width, const wxFont& font) {
    if (wordWrap) {
        // With word wrap on and no usable width, the text is returned unchanged, including its
        // line breaks.
        if (width <= 0) return text;
        return vexa::get<wxutil::CDCHelper>()->wrapText(text, width, font);
    }
    // Joining removes the breaks without putting a space in their place, so "a\nb" becomes "ab".
    if (!multiLine) {
        wxString joined(text);
        joined.Replace(wxS("\n"), wxString());
        return joined;
    }
    return text;
}

CPreparedText CTranslationListBase::prepareText(wxDC& dc, const std::u16string& text, int width,
                                                const wxFont& font) {
    const wxString original = core::toWx(text);
    CPreparedText prepared;
    prepared.text = prepareText(dc, original, width, font);

    // UTF-16 unit -> character of the original; both halves of a pair land
    // on the one character they make.
    std::vector<int> characters(text.size() + 1);
    // Both units of a pair get the same character index. For u"a😀b" (four units), the map is 0, 1,
    // 1, 2 and then 3 for the end.
    int character = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        characters[i] = character;
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            characters[++i] = character;
        }
        ++character;
    }
    characters[text.size()] = character;

    prepared.positions.resize(text.size() + 1);
    // When the text was not changed, UTF-16 unit to character is the whole map.
    if (prepared.text == original) {
        prepared.positions = std::move(characters);
        return prepared;
    }
    const std::vector<int> aligned = alignCharacters(original, prepared.text);
    // This chains the two maps: UTF-16 unit to character of the original, then character to
    // position in the prepared text.
    for (size_t i = 0; i < characters.size(); ++i) prepared.positions[i] = aligned[size_t(characters[i])];
    return prepared;
}

void CTranslationListBase::clear() {
    beginUpdate();
    CLayoutList::clear();
    endUpdate();
}

void CTranslationListBase::relayout(wxSizeEvent& event) {
    beginUpdate();
    CLayoutList::relayout(event);
    // Wrapped rows depend on the client width, so a resize marks them all for a new layout. Rows
    // without wrapping keep their sizes.
    if (wordWrap) setAllItemsNeedLayout(true);
    endUpdate();
}

}  // namespace plv::components
