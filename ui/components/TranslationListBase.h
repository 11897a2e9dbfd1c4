// The layout list specialised for the entries of a language file: view
// flags, zoom, fonts, colours and metrics that every translation row reads.
#pragma once

#include <string>
#include <vector>

#include <wx/font.h>

#include "ui/components/LayoutList.h"

namespace plv::components {

// A text as it is drawn, with where each UTF-16 position of the entry's text
// landed: the entries count UTF-16 units, the toolkit whole characters, and
// removing or inserting line breaks moves everything after them.
struct CPreparedText {
    wxString text;
    // For every UTF-16 position 0 .. n of the original text, the character
    // index in `text`.
    std::vector<int> positions;

    // The character range of `text` that the UTF-16 range covers; a length
    // of 0 when the range lies outside the original text.
    void mapRange(int start, int length, int& mappedStart, int& mappedLength) const;
};

class CTranslationListBase : public CLayoutList {
public:
    CTranslationListBase(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = 0,
                         const wxString& name = wxPanelNameStr);

    void setMultiLine(bool on) { multiLine = on; }
    bool isMultiLine() const { return multiLine; }
    // Wrapped rows follow the client width, so there is nothing to scroll
    // sideways.
    void setWordWrap(bool on);
    bool isWordWrap() const { return wordWrap; }
    void setShowDiff(bool on) { showDiff = on; }
    bool isShowDiff() const { return showDiff; }
    void setShowId(bool on) { showId = on; }
    bool isShowId() const { return showId; }
    void setShowTranslation(bool on) { showTranslation = on; }
    bool isShowTranslation() const { return showTranslation; }
    void setShowStatus(bool on) { showStatus = on; }
    bool isShowStatus() const { return showStatus; }
    // Point sizes become the base sizes times the factor, truncated.
    void setZoom(double factor);
    double getZoom() const { return zoom; }

    // The text ready for drawing: wrapped to the width with word wrap on,
    // without line breaks with multi-line off. A width of 0 or less is
    // unlimited.
    wxString prepareText(wxDC& dc, const wxString& text, int width, const wxFont& font);
    // The same for an entry's UTF-16 text, with the map of its positions.
    CPreparedText prepareText(wxDC& dc, const std::u16string& text, int width, const wxFont& font);

    void clear() override;
    void relayout(wxSizeEvent& event) override;

    wxColour getTranslatedStatusColour() const { return translatedStatusColour; }
    wxColour getUntranslatedStatusColour() const { return untranslatedStatusColour; }
    wxColour getHiddenStatusColour() const { return hiddenStatusColour; }
    wxColour getPlaceholderColour() const { return placeholderColour; }
    wxColour getReplacementBackgroundColour() const { return replacementBackgroundColour; }
    wxColour getNewBackgroundColour() const { return newBackgroundColour; }
    wxColour getNoteTextColour() const { return noteTextColour; }
    wxFont getDefaultTextFont() const { return defaultTextFont; }
    wxFont getTranslationFont() const { return translationFont; }
    wxFont getIdFont() const { return idFont; }
    wxFont getNoteFont() const { return noteFont; }
    int getTopMargin() const { return 2; }
    int getBottomMargin() const { return 2; }
    int getLeftMargin() const { return 2; }
    int getRightMargin() const { return 2; }
    int getStatusWidth() const { return 4; }
    int getStatusGap() const { return 4; }
    int getBlockGap() const { return 8; }

    // The height of one line and the average character width of a font,
    // measured once per font and zoom.
    int getLineHeight(wxDC& dc, const wxFont& font);
    int getCharWidth(wxDC& dc, const wxFont& font);

    // Tests and owners that need a font of their own choosing (the zoom keeps
    // working from the new sizes).
    void setFonts(const wxFont& defaultText, const wxFont& translation, const wxFont& id, const wxFont& note);

protected:
    bool showId = true;
    bool multiLine = true;
    bool wordWrap = false;
    bool showDiff = true;
    bool showTranslation = true;
    bool showStatus = true;
    double zoom = 1.0;

    wxFont defaultTextFont;
    wxFont translationFont;
    wxFont idFont;
    wxFont noteFont;
    int defaultTextBaseSize = 0;
    int translationBaseSize = 0;
    int idBaseSize = 0;

    struct FontMetrics {
        wxFont font;
        int lineHeight;
        int charWidth;
    };
    const FontMetrics& metricsOf(wxDC& dc, const wxFont& font);
    std::vector<FontMetrics> fontMetrics;

    wxColour translatedStatusColour{50, 200, 0, 255};
    wxColour untranslatedStatusColour{255, 0, 0, 255};
    wxColour hiddenStatusColour;
    wxColour placeholderColour;
    wxColour replacementBackgroundColour;
    wxColour newBackgroundColour;
    wxColour noteTextColour;
};

}  // namespace plv::components
