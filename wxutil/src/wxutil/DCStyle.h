// Styled text: a chain of runs that gives each range of a text its font,
// colours and decorations. Adding an attribute to a range splits runs until
// the range's ends are run boundaries; attributes of a range accumulate, the
// later winning, decorations adding up.
#pragma once

#include <cstdint>

#include <wx/colour.h>
#include <wx/font.h>

#include "framework/core/Object.h"

class wxDC;

namespace wxutil {

// Decorations of a run.
inline constexpr int32_t styleUnderline = 1;
inline constexpr int32_t styleStrikeThrough = 2;

class CDCStyleItem : public vexa::CObject {
public:
    // Length -1 reaches to the end of the text. No attribute is set; the font
    // is the default GUI font and the colours the system window colours, but
    // only the font is used without being set.
    CDCStyleItem(int32_t start, int32_t length);

    // Same range, same following run, the attributes that are set.
    vexa::P<CDCStyleItem> clone() const;
    // Takes over the attributes that the other run has set: decorations are
    // added, font and colours replaced.
    void merge(const CDCStyleItem& other);

    CDCStyleItem* getNext() const { return next.get(); }
    void setNext(CDCStyleItem* run) { next = run; }

    int32_t getStart() const { return start; }
    void setStart(int32_t value) { start = value; }
    int32_t getLength() const { return length; }
    void setLength(int32_t value) { length = value; }
    int32_t getFlags() const { return flags; }
    bool hasFlags() const { return flagsSet; }
    void setFlags(int32_t value) {
        flags = value;
        flagsSet = true;
    }
    const wxFont& getFont() const { return font; }
    bool hasFont() const { return fontSet; }
    void setFont(const wxFont& value) {
        font = value;
        fontSet = true;
    }
    const wxColour& getTextColour() const { return textColour; }
    bool hasTextColour() const { return textColourSet; }
    void setTextColour(const wxColour& value) {
        textColour = value;
        textColourSet = true;
    }
    const wxColour& getBackgroundColour() const { return backgroundColour; }
    bool hasBackgroundColour() const { return backgroundColourSet; }
    void setBackgroundColour(const wxColour& value) {
        backgroundColour = value;
        backgroundColourSet = true;
    }

private:
    int32_t flags = 0;
    bool flagsSet = false;
    int32_t start;
    int32_t length;
    wxFont font;
    bool fontSet = false;
    wxColour textColour;
    bool textColourSet = false;
    wxColour backgroundColour;
    bool backgroundColourSet = false;
    vexa::P<CDCStyleItem> next;
};

class CDCStyle : public vexa::CObject {
public:
    explicit CDCStyle(CDCStyleItem* first) : first(first) {}

    CDCStyleItem* getFirst() const { return first.get(); }

    void addFont(int32_t start, int32_t length, const wxFont& font);
    void addFlags(int32_t start, int32_t length, int32_t flags);
    void addBackgroundColour(int32_t start, int32_t length, const wxColour& colour);
    void addForegroundColour(int32_t start, int32_t length, const wxColour& colour);

    // Inserts the run into the chain that starts with `chain`; the result is
    // the chain's new head. A run that already has a follower is not taken.
    static vexa::P<CDCStyleItem> insertRun(CDCStyleItem* chain, CDCStyleItem* run);

private:
    void add(const vexa::P<CDCStyleItem>& run);

    vexa::P<CDCStyleItem> first;
};

vexa::P<CDCStyleItem> createDCStyleItem(int32_t start, int32_t length);
// One run over the whole text in the DC's current text colour.
vexa::P<CDCStyle> createDCStyle(wxDC& dc);

}  // namespace wxutil
