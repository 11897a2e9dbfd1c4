// Measuring and drawing text on device contexts: multi-line text, styled
// runs, shortening with "..." and wrapping to a width. One per process
// (vexa::get<CDCHelper>()); the operations without a DC measure on the
// helper's own memory DC, so they are for the GUI thread only.
#pragma once

#include <memory>

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "framework/core/Object.h"

class wxDC;
class wxMemoryDC;
class wxBitmap;

namespace wxutil {

class CDCStyle;
class CDCStyleItem;

class CDCHelper : public vexa::CObject {
public:
    CDCHelper();
    CDCHelper(const CDCHelper&) = delete;
    CDCHelper& operator=(const CDCHelper&) = delete;
    ~CDCHelper() override;

    // A font equal to wxNullFont leaves the DC's font as it is; any other is
    // selected and stays selected. Lines are split at "\n"; a final "\n"
    // adds no line. The result is the widest line by the sum of the heights.
    wxSize drawMultiLineText(wxDC& dc, const wxString& text, int x, int y, const wxFont& font, bool measureOnly);
    // Each line centred in the width.
    wxSize drawCentredMultiLineText(wxDC& dc, const wxString& text, int x, int y, int width, const wxFont& font,
                                    bool measureOnly);
    wxSize measureMultiLineText(const wxString& text, const wxFont& font);
    wxSize drawStyledText(wxDC& dc, const wxString& text, int x, int y, const CDCStyle& style, bool measureOnly);
    // One run's text with its attributes; the DC's colours, background mode
    // and font are restored afterwards.
    wxSize drawStyledRun(wxDC& dc, const wxString& text, int x, int y, const CDCStyleItem& run, bool measureOnly);
    // Only the last line is shortened; trailing white space goes.
    wxString ellipsizeText(const wxString& text, int maxWidth, const wxFont& font);
    wxString wrapText(const wxString& text, int maxWidth, const wxFont& font);

    // Gives the measuring DC back to the toolkit. The application calls this
    // on its way out, while the toolkit still runs: the singleton itself
    // lives until the process ends, after the toolkit is gone. A later
    // measurement makes a new DC.
    void releaseToolkitObjects();

private:
    wxMemoryDC& measuringDC();

    std::unique_ptr<wxBitmap> bitmap;
    std::unique_ptr<wxMemoryDC> dc;
};

}  // namespace wxutil
