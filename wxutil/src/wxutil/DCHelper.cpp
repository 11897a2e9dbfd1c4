/*
 * Measures and draws text on wxDC objects: line splitting, plain and centred multi-line text, text
 * styled by a CDCStyle run chain, shortening with an ellipsis, and word wrapping. drawStyledText
 * cuts each run at line breaks and passes the pieces to drawStyledRun, which draws through
 * drawMultiLineText and then restores the DC's state. Measuring without a caller's DC goes through
 * a memory DC that is created on first use with the default GUI font and kept until
 * releaseToolkitObjects. A font given to that DC stays selected for later calls.
 */
#include "wxutil/src/wxutil/DCHelper.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <vector>

#include "wxutil/src/wxutil/DCStyle.h"

namespace wxutil {

namespace {

// Its width is taken off the available width before any character of the last line is kept.
const wxString ellipsis = wxS("...");

// The lines of a text; a final "\n" adds no line, an empty text has none.
std::vector<wxString> splitLines(const wxString& text) {
    std::vector<wxString> lines;
    // wxTOKEN_RET_EMPTY keeps the empty tokens between breaks, so "a\n\nb" gives three lines with
    // an empty middle one.
    wxStringTokenizer tokens(text, wxS("\n"), wxTOKEN_RET_EMPTY);
    while (tokens.HasMoreTokens()) lines.push_back(tokens.GetNextToken());
    return lines;
}

// The toolkit measures an empty line as 0 high; it still takes a line.
wxSize lineExtent(wxDC& dc, const wxString& line) {
    if (!line.empty()) return dc.GetTextExtent(line);
    // The width is 0, but a blank's height keeps the next line from drawing over this one.
    return wxSize(0, dc.GetTextExtent(wxS(" ")).y);
}

// Pieces that each keep their separator at the end.
std::vector<wxString> splitKeeping(const wxString& text, wxUniChar separator) {
    std::vector<wxString> pieces;
    wxString piece;
    for (wxUniChar ch : text) {
        piece += ch;
        if (ch == separator) {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

// Blanks and tabs only: the line breaks of the text must survive.
void trimBlanks(wxString& text) {
    size_t end = text.length();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    text.Truncate(end);
}

wxString withoutBreaks(const wxString& text) {
    wxString copy(text);
    copy.Replace(wxS("\n"), wxString());
    return copy;
}

}  // namespace

CDCHelper::CDCHelper() = default;

CDCHelper::~CDCHelper() = default;

// The bitmap is deselected before the DC is destroyed, and the DC goes before the bitmap it was
// drawing on.
void CDCHelper::releaseToolkitObjects() {
    if (dc) dc->SelectObject(wxNullBitmap);
    dc.reset();
    bitmap.reset();
}

wxMemoryDC& CDCHelper::measuringDC() {
    if (!dc) {
        // The bitmap only gives the DC something to be selected into; nothing is drawn on it, so
        // its size is of no use beyond that.
        bitmap = std::make_unique<wxBitmap>(100, 100, wxBITMAP_SCREEN_DEPTH);
        dc = std::make_unique<wxMemoryDC>(*bitmap);
        dc->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    }
    return *dc;
}

wxSize CDCHelper::drawMultiLineText(wxDC& target, const wxString& text, int x, int y, const wxFont& font,
                                    bool measureOnly) {
    if (font.IsOk()) target.SetFont(font);
    int widest = 0, height = 0;
    for (const wxString& line : splitLines(text)) {
        wxSize extent = lineExtent(target, line);
        widest = std::max(widest, extent.x);
        if (!measureOnly) target.DrawText(line, x, y + height);
        height += extent.y;
    }
    return wxSize(widest, height);
}

wxSize CDCHelper::drawCentredMultiLineText(wxDC& target, const wxString& text, int x, int y, int width,
                                           const wxFont& font, bool measureOnly) {
    if (font.IsOk()) target.SetFont(font);
    int widest = 0, height = 0;
    for (const wxString& line : splitLines(text)) {
        wxSize extent = lineExtent(target, line);
        widest = std::max(widest, extent.x);
        if (!measureOnly) target.DrawText(line, x + width / 2 - extent.x / 2, y + height);
        height += extent.y;
    }
    return wxSize(widest, height);
}

wxSize CDCHelper::measureMultiLineText(const wxString& text, const wxFont& font) {
    return drawMultiLineText(measuringDC(), text, 0, 0, font, true);
}

wxSize CDCHelper::drawStyledText(wxDC& target, const wxString& text, int x, int y, const CDCStyle& style,
                                 bool measureOnly) {
    int currentX = x, currentY = y, right = x, bottom = y;
    // Runs are clamped to the text. A start past the end gives an empty piece, and any negative
    // length reaches to the end.
    const int textLength = int(text.length());
    for (const CDCStyleItem* run = style.getFirst(); run; run = run->getNext()) {
        target.SetFont(run->getFont());
        // The height of "Qq" in the run's font is the least height a line gets, so a segment that
        // is only "\n" still moves down a line.
        const int minimumHeight = target.GetTextExtent(wxS("Qq")).y;
        const int start = std::clamp(run->getStart(), 0, textLength);
        const int length = run->getLength() < 0 ? textLength - start : std::min(run->getLength(), textLength - start);
        int lineHeight = 0;
        // currentX and currentY carry over from run to run, so a run continues where the previous
        // one stopped. Example: "b\ncd" yields "b\n" and "cd".
        for (const wxString& segment : splitKeeping(text.Mid(size_t(start), size_t(std::max(length, 0))), '\n')) {
            const bool endsLine = segment.EndsWith(wxS("\n"));
            wxSize size = drawStyledRun(target, withoutBreaks(segment), currentX, currentY, *run, measureOnly);
            currentX += size.x;
            lineHeight = std::max({lineHeight, minimumHeight, size.y});
            right = std::max(right, currentX);
            bottom = std::max(bottom, currentY + lineHeight);
            // After a break the next segment starts at the left edge x, one line height lower.
            if (endsLine) {
                currentX = x;
                currentY += lineHeight;
                lineHeight = 0;
            }
        }
    }
    // The size is measured from the start point, covering the right-most and lowest extent reached
    // by any segment.
    return wxSize(right - x, bottom - y);
}

wxSize CDCHelper::drawStyledRun(wxDC& target, const wxString& text, int x, int y, const CDCStyleItem& run,
                                bool measureOnly) {
    const wxColour foreground = target.GetTextForeground(), background = target.GetTextBackground();
    const int mode = target.GetBackgroundMode();
    const wxFont oldFont = target.GetFont();
    if (run.hasTextColour()) target.SetTextForeground(run.getTextColour());
    if (run.hasBackgroundColour()) {
        // Without the solid background mode the text background colour is not painted.
        target.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        target.SetTextBackground(run.getBackgroundColour());
    }
    // The run's font is always used, even when it was never set, so unset runs draw in the default
    // GUI font.
    wxSize size = drawMultiLineText(target, text, x, y, run.getFont(), measureOnly);
    // Decorations are drawn in a 1-pixel red pen whatever the text colour: the underline on the
    // bottom row, the strike-through just below the middle.
    if (!measureOnly && (run.getFlags() & (styleUnderline | styleStrikeThrough))) {
        const wxPen oldPen = target.GetPen();
        target.SetPen(wxPen(*wxRED, 1, wxPENSTYLE_SOLID));
        if (run.getFlags() & styleUnderline)
            target.DrawLine(x, y + size.y - 1, x + size.x - 1, y + size.y - 1);
        if (run.getFlags() & styleStrikeThrough)
            target.DrawLine(x, y + size.y / 2 + 1, x + size.x - 1, y + size.y / 2 + 1);
        target.SetPen(oldPen);
    }
    target.SetTextForeground(foreground);
    target.SetTextBackground(background);
    target.SetBackgroundMode(mode);
    if (oldFont.IsOk()) target.SetFont(oldFont);
    return wxSize(std::max(size.x, 0), std::max(size.y, 0));
}

wxString CDCHelper::ellipsizeText(const wxString& text, int maxWidth, const wxFont& font) {
    if (text.empty()) return text;
    wxString trimmed(text);
    // Trim(true) also removes trailing line breaks, so a text ending in "\n" is shortened on its
    // last real line.
    trimmed.Trim(true);
    if (trimmed.empty()) return trimmed;
    wxMemoryDC& measure = measuringDC();
    if (font.IsOk()) measure.SetFont(font);

    const size_t lastBreak = trimmed.rfind('\n');
    // Every line but the last is kept unchanged, including the break before the last line.
    const wxString prefix = lastBreak == wxString::npos ? wxString() : trimmed.Left(lastBreak + 1);
    wxString line = lastBreak == wxString::npos ? trimmed : trimmed.Mid(lastBreak + 1);

    const int available = maxWidth - measure.GetTextExtent(ellipsis).x;
    // When not even the ellipsis fits, or the last line is empty, only the earlier lines are
    // returned.
    if (available < 1 || line.empty()) return prefix;

    wxArrayInt extents;
    // extents[i] is the width of the first i+1 characters. The size check lets that index stand
    // for a character count; otherwise the slower loop below is used.
    if (measure.GetPartialTextExtents(line, extents) && extents.size() == line.length()) {
        // A line that fits in maxWidth is kept whole without an ellipsis, even though the ellipsis
        // would not have fitted after it.
        if (extents.back() <= maxWidth) return prefix + line;
        size_t i = 0;
        while (i < extents.size() && extents[i] < available) ++i;
        // The count kept comes from the first position whose width is not below the available
        // width, so the kept text plus the ellipsis stays within maxWidth.
        long keep = i < extents.size() && extents[i] == available ? long(i) : long(i) - 1;
        if (keep <= 0) return prefix;
        return prefix + line.Left(size_t(keep)) + ellipsis;
    }
    if (measure.GetTextExtent(line).x <= maxWidth) return prefix + line;
    while (!line.empty() && measure.GetTextExtent(line + ellipsis).x > maxWidth) line.RemoveLast();
    return line.empty() ? prefix : prefix + line + ellipsis;
}

wxString CDCHelper::wrapText(const wxString& text, int maxWidth, const wxFont& font) {
    wxMemoryDC& measure = measuringDC();
    if (font.IsOk()) measure.SetFont(font);
    // Widths leave out "\n", so a word ending a source line is measured without its break. A
    // word's trailing blank is counted.
    auto widthOf = [&measure](const wxString& piece) { return measure.GetTextExtent(withoutBreaks(piece)).x; };

    wxString result;
    // Source lines keep their breaks, and lineWidth restarts at 0 for each one.
    for (const wxString& line : splitKeeping(text, '\n')) {
        int lineWidth = 0;
        for (const wxString& word : splitKeeping(line, ' ')) {
            const int wordWidth = widthOf(word);
            bool broke = false;
            // Example at maxWidth 50: "aaa " (30) then "bbb " (30). 30 + 30 > 50, so "aaa" loses
            // its blank and a break follows, then "bbb " starts the new line with lineWidth 30.
            if (lineWidth > 0 && lineWidth + wordWidth > maxWidth) {
                trimBlanks(result);
                result += '\n';
                broke = true;
            }
            if (lineWidth > 0 && !broke) {
                result += word;
                lineWidth += wordWidth;
            } else if (wordWidth <= maxWidth) {
                result += word;
                lineWidth = wordWidth;
            } else {
                wxString part;
                for (wxUniChar ch : word) {
                    if (widthOf(part + ch) > maxWidth) {
                        result += part;
                        trimBlanks(result);
                        result += '\n';
                        part.clear();
                    }
                    part += ch;
                }
                result += part;
                lineWidth = part.empty() ? 0 : widthOf(part);
            }
        }
    }
    // The trailing blank and break of the last word are removed from the result.
    result.Trim(true);
    return result;
}

}  // namespace wxutil
