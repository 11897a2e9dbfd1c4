/*
 * Lays out and paints one translation row, and estimates its size cheaply when it can. layoutBlock
 * goes down the row block by block: status strip, default text, translation, id and shown notes.
 * It advances y by each block's height and keeps the rightmost extent. The measureOnly flag makes
 * the same path give the size without drawing. estimate computes a size from line counts and
 * cached font metrics when neither wrapping nor notes are involved. measure uses that estimate
 * when it can, and paint replaces it with the exact size the first time such a row is drawn.
 */
#include "ui/components/TranslationListItem.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include <algorithm>

#include "core/TranslationInfoMisspelling.h"
#include "core/WxText.h"
#include "framework/core/GlobalObjFactory.h"
#include "ui/components/TranslationListBase.h"
#include "wxutil/src/wxutil/DCHelper.h"
#include "wxutil/src/wxutil/DCStyle.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::components {

namespace {

// The misspelt words of the entry in one of its two texts.
std::vector<verifier::CTranslationInfoMisspelling*> misspellings(core::ITranslation* entry, bool inTranslation) {
    std::vector<verifier::CTranslationInfoMisspelling*> words;
    const int32_t count = entry->getInfoCount();
    for (int32_t i = 0; i < count; ++i) {
        vexa::P<core::ITranslationInfo> info = entry->getInfoAt(i);
        // The kind GUID is checked before the cast, so other kinds of info are skipped cheaply.
        if (!info || !verifier::CTranslationInfoMisspelling::kind.isGUIDOf(info->getKindGUID().get())) continue;
        auto* word = dynamic_cast<verifier::CTranslationInfoMisspelling*>(info.get());
        // The flag picks which text the word's positions refer to.
        if (word && word->isInTranslation() == inTranslation) words.push_back(word);
    }
    return words;
}

void underline(wxutil::CDCStyle& style, const CPreparedText& text, int start, int length) {
    int mappedStart = 0, mappedLength = 0;
    // The word's range is in UTF-16 units of the entry's text and is mapped into the prepared
    // text. Ranges outside the text give length 0 and are skipped.
    text.mapRange(start, length, mappedStart, mappedLength);
    if (mappedLength > 0) style.addFlags(mappedStart, mappedLength, wxutil::styleUnderline);
}

}  // namespace

wxSize CTranslationLayoutListItemBase::layoutBlock(wxDC& dc, const wxRect& rect, bool measureOnly, int,
                                                   core::ITranslation* entry) {
    // A null entry gives a size of zero and draws nothing.
    if (!entry) return wxSize(0, 0);
    CTranslationListBase& owner = *list;
    auto& helper = vexa::get<wxutil::CDCHelper>();
    const bool drawing = !measureOnly;
    // A row is drawn as selected only when the list allows selection.
    const bool showSelected = owner.isSelectable() && selected;
    const bool entryVisible = entry->isVisible();
    // With the status strip shown, text starts at 2 + 4 + 4 = 10; otherwise at 2. For example, a
    // 300-pixel rect with the strip leaves 300 − 10 − 2 = 288 for the text.
    const int textStart = owner.isShowStatus()
                              ? owner.getLeftMargin() + owner.getStatusWidth() + owner.getStatusGap()
                              : owner.getLeftMargin();
    const int width = rect.width - textStart - owner.getRightMargin();

    // Clipping is set only while drawing and is removed at the end.
    if (drawing) dc.SetClippingRegion(rect);
    int y = owner.getTopMargin();
    int right = textStart;

    if (drawing && owner.isShowStatus()) {
        // A hidden entry takes the hidden colour. A translated entry not marked for revisit takes
        // the translated colour. Anything else keeps the untranslated colour.
        wxColour strip = owner.getUntranslatedStatusColour();
        if (!entryVisible)
            strip = owner.getHiddenStatusColour();
        else if (entry->isTranslated() && !entry->isRevisit())
            strip = owner.getTranslatedStatusColour();
        fillRectangle(dc,
                      wxRect(rect.x + owner.getLeftMargin(), rect.y + owner.getTopMargin(), owner.getStatusWidth(),
                             rect.height - owner.getTopMargin() - owner.getBottomMargin()),
                      strip);
    }

    const wxColour highlightText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    const wxColour greyText = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    if (showSelected)
        dc.SetTextForeground(highlightText);
    else
        dc.SetTextForeground(entryVisible ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT) : greyText);

    // Default text. Placeholders and misspellings count positions of the
    // default text; the difference text is another text, so they are marked
    // only while the default text itself is shown.
    {
        const std::u16string defaultText = entry->getDefaultText();
        // With the diff shown, the display text replaces the default text. When the two are equal,
        // shownIsDefault stays true.
        const std::u16string shown = owner.isShowDiff() ? entry->getDefaultTextDisplay() : defaultText;
        const bool shownIsDefault = shown == defaultText;
        const wxFont font = owner.getDefaultTextFont();
        const CPreparedText text = owner.prepareText(dc, shown, width, font);
        vexa::P<wxutil::CDCStyle> style = wxutil::createDCStyle(dc);
        if (!text.text.empty()) style->addFont(0, int(text.text.length()), font);
        // Diff highlighting is skipped on a selected row. Kinds 1 and 3 get the new and
        // replacement backgrounds, kind 2 a strike-through, and other kinds nothing.
        if (!showSelected && owner.isShowDiff()) {
            for (const auto& highlighting : entry->getHighlightings()) {
                int start = 0, length = 0;
                text.mapRange(highlighting->getStart(), highlighting->getLength(), start, length);
                if (length <= 0) continue;
                switch (highlighting->getKind()) {
                    case 1:
                        style->addBackgroundColour(start, length, owner.getNewBackgroundColour());
                        break;
                    case 2:
                        style->addFlags(start, length, wxutil::styleStrikeThrough);
                        break;
                    case 3:
                        style->addBackgroundColour(start, length, owner.getReplacementBackgroundColour());
                        break;
                    default:
                        break;
                }
            }
        }
        if (shownIsDefault) {
            for (auto* word : misspellings(entry, false)) underline(*style, text, word->getStart(), word->getLength());
            // Misspellings are underlined even on a selected row, but placeholders are coloured
            // only when the row is not selected.
            if (!showSelected) {
                for (const auto& placeholder : entry->getPlaceholders()) {
                    int start = 0, length = 0;
                    text.mapRange(placeholder->getStart(), placeholder->getLength(), start, length);
                    if (length > 0) style->addForegroundColour(start, length, owner.getPlaceholderColour());
                }
            }
        }
        // The returned extent drives both the y advance and the width, whether the text was drawn
        // or only measured.
        const wxSize extent = helper->drawStyledText(dc, text.text, rect.x + textStart, rect.y + y, *style, measureOnly);
        y += extent.y;
        right = std::max(right, textStart + extent.x);
    }

    if (owner.isShowTranslation()) {
        y += owner.getBlockGap();
        const wxFont font = owner.getTranslationFont();
        const CPreparedText text = owner.prepareText(dc, entry->getTranslation(), width, font);
        vexa::P<wxutil::CDCStyle> style = wxutil::createDCStyle(dc);
        if (!text.text.empty()) style->addFont(0, int(text.text.length()), font);
        // The translation gets only misspelling underlines. Diff and placeholder styling apply to
        // the default text alone.
        for (auto* word : misspellings(entry, true)) underline(*style, text, word->getStart(), word->getLength());
        const wxSize extent = helper->drawStyledText(dc, text.text, rect.x + textStart, rect.y + y, *style, measureOnly);
        y += extent.y;
        right = std::max(right, textStart + extent.x);
    }

    // The id and the lines after it are grey unless the row is selected.
    dc.SetTextForeground(showSelected ? highlightText : greyText);

    if (owner.isShowId()) {
        // The id gets twice the usual gap. Its text is drawn as it is, without being wrapped or
        // joined.
        y += 2 * owner.getBlockGap();
        const wxSize extent = helper->drawMultiLineText(dc, core::toWx(entry->getId()), rect.x + textStart, rect.y + y,
                                                        owner.getIdFont(), measureOnly);
        y += extent.y;
    }

    // Only the first shown note adds a gap.
    bool firstNote = true;
    const int32_t noteCount = entry->getInfoCount();
    for (int32_t i = 0; i < noteCount; ++i) {
        vexa::P<core::ITranslationInfo> note = entry->getInfoAt(i);
        if (!note || !note->isShown()) continue;
        if (firstNote) {
            y += owner.getBlockGap();
            firstNote = false;
        }
        dc.SetTextForeground(showSelected ? highlightText : owner.getNoteTextColour());
        const wxFont font = owner.getNoteFont();
        // Note text is wrapped or joined like the entry's texts, using the same width even when an
        // icon takes room before it.
        const wxString text = owner.prepareText(dc, vexa::toWxString(note->getText()), width, font);
        int x = textStart;
        int iconHeight = 0;
        // An icon shifts the text right by its width plus the status gap. The note then takes the
        // taller of the icon and the text.
        if (wxBitmap* icon = note->getIcon(); icon && icon->IsOk()) {
            if (drawing) dc.DrawBitmap(*icon, rect.x + x, rect.y + y, true);
            x += icon->GetWidth() + owner.getStatusGap();
            iconHeight = icon->GetHeight();
        }
        const wxSize extent = helper->drawMultiLineText(dc, text, rect.x + x, rect.y + y, font, measureOnly);
        y += std::max(iconHeight, extent.y);
        right = std::max(right, x + extent.x);
    }

    y += owner.getBottomMargin();
    if (drawing) dc.DestroyClippingRegion();
    // The width is the rightmost extent plus the right margin. The height already includes both
    // vertical margins.
    return wxSize(right + owner.getRightMargin(), y);
}

namespace {

// Lines as the drawing service draws them: a final "\n" adds none.
int lineCount(const std::u16string& text) {
    // For example, "a\nb" and "a\nb\n" both count 2 lines, and "" counts 0.
    if (text.empty()) return 0;
    int lines = 0;
    for (char16_t c : text)
        if (c == u'\n') ++lines;
    return text.back() == u'\n' ? lines : lines + 1;
}

size_t longestLine(const std::u16string& text, bool joined) {
    // When lines are joined, the whole text length is taken as the length of the one line.
    if (joined) return text.size();
    size_t longest = 0, current = 0;
    for (char16_t c : text) {
        current = c == u'\n' ? 0 : current + 1;
        longest = std::max(longest, current);
    }
    return longest;
}

}  // namespace

bool CTranslationLayoutListItem::estimate(wxDC& dc, wxSize& result) {
    // No estimate is made when word wrap is on, because the size depends on the width, or when
    // notes are shown, because of their icons and prepared text. Returning false makes measure lay
    // the row out exactly.
    if (!entry || list->isWordWrap()) return false;
    const int32_t notes = entry->getInfoCount();
    for (int32_t i = 0; i < notes; ++i) {
        vexa::P<core::ITranslationInfo> note = entry->getInfoAt(i);
        if (note && note->isShown()) return false;
    }
    CTranslationListBase& owner = *list;
    const bool joined = !owner.isMultiLine();
    auto lines = [joined](const std::u16string& text) {
        const int count = lineCount(text);
        // When lines are joined, any non-empty text is a single line.
        return joined ? std::min(count, 1) : count;
    };
    const std::u16string shown = owner.isShowDiff() ? entry->getDefaultTextDisplay() : entry->getDefaultText();
    const int textStart = owner.isShowStatus()
                              ? owner.getLeftMargin() + owner.getStatusWidth() + owner.getStatusGap()
                              : owner.getLeftMargin();
    // The estimate follows layoutBlock's stacking. For example, with 15-pixel lines, two default
    // lines, one translation line and one id line give 2 + 30 + 8 + 15 + 16 + 15 + 2 = 88.
    int height = owner.getTopMargin() + lines(shown) * owner.getLineHeight(dc, owner.getDefaultTextFont());
    // The width is the number of characters times the average character width, so proportional
    // text can come out wider or narrower.
    int width = int(longestLine(shown, joined)) * owner.getCharWidth(dc, owner.getDefaultTextFont());
    if (owner.isShowTranslation()) {
        const std::u16string translation = entry->getTranslation();
        height += owner.getBlockGap() + lines(translation) * owner.getLineHeight(dc, owner.getTranslationFont());
        width = std::max(width,
                         int(longestLine(translation, joined)) * owner.getCharWidth(dc, owner.getTranslationFont()));
    }
    // The id's lines are counted without joining because layoutBlock draws the id as it is.
    if (owner.isShowId())
        height += 2 * owner.getBlockGap() + lineCount(entry->getId()) * owner.getLineHeight(dc, owner.getIdFont());
    height += owner.getBottomMargin();
    result = wxSize(textStart + width + owner.getRightMargin(), height);
    return true;
}

wxSize CTranslationLayoutListItem::measure(wxDC& dc) {
    wxSize size;
    // The flag records that the size came from the estimate, so the first paint can correct it.
    estimated = estimate(dc, size);
    if (estimated) return size;
    // With word wrap off, a width of 0 leaves a negative text width, which prepareText treats as
    // unlimited.
    const int width = list->isWordWrap() ? list->GetClientSize().x : 0;
    return layoutBlock(dc, wxRect(0, 0, width, 0), true, 0, entry.get());
}

void CTranslationLayoutListItem::paint(wxDC& dc, const wxRect& rect, int row) {
    const wxSize exact = layoutBlock(dc, rect, false, row, entry.get());
    // Only the first paint after an estimate compares sizes. Clearing the flag keeps later paints
    // to a single pass.
    if (estimated) {
        estimated = false;
        if (exact.y != size.y) {
            // Taller glyphs of a fallback font: paint again at the exact size.
            size = exact;
            // The row is drawn again at its exact height, so it is not left clipped to the
            // estimated height.
            layoutBlock(dc, wxRect(rect.x, rect.y, rect.width, exact.y), false, row, entry.get());
        }
        size = exact;
    }
}

void CTranslationLayoutListItem::paint(wxDC& dc, const wxRect& rect) {
    // layoutBlock ignores the row number, so 0 changes nothing.
    paint(dc, rect, 0);
}

}  // namespace plv::components
