/*
 * Keeps a chain of style runs, each covering [start, start+length) of a text with an optional
 * font, colours and decoration flags. Each add* method builds a run with a single attribute and
 * passes it to insertRun. insertRun walks the chain recursively, splitting runs at the new run's
 * ends and merging attributes into the overlapping part, and returns the chain's new head. Length
 * -1 marks a run open to the end. endOf and copyOver turn that into the largest int64 value and
 * back, so range arithmetic needs no special case.
 */
#include "wxutil/src/wxutil/DCStyle.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include <limits>

#include "framework/core/Create.h"

namespace wxutil {

namespace {

// int64 keeps start + length from overflowing int32, and an open run ends past any real offset.
int64_t endOf(const CDCStyleItem& run) {
    return run.getLength() < 0 ? std::numeric_limits<int64_t>::max() : int64_t(run.getStart()) + run.getLength();
}

// A run over [start, end) with the other run's attributes; an open end gives
// an open-ended run.
vexa::P<CDCStyleItem> copyOver(const CDCStyleItem& run, int32_t start, int64_t end) {
    vexa::P<CDCStyleItem> copy = run.clone();
    copy->setStart(start);
    // The largest int64 value marks an open end and turns back into length -1; any other end
    // becomes a length relative to the new start.
    copy->setLength(end == std::numeric_limits<int64_t>::max() ? -1 : int32_t(end - start));
    return copy;
}

}  // namespace

CDCStyleItem::CDCStyleItem(int32_t start, int32_t length)
    : start(start),
      length(length),
      font(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)),
      textColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)),
      backgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)) {}

// The copy shares the same follower object rather than a copy of the rest of the chain. merge
// takes over only the attributes that are set, along with their set markers.
vexa::P<CDCStyleItem> CDCStyleItem::clone() const {
    vexa::P<CDCStyleItem> copy = createDCStyleItem(start, length);
    copy->next = next;
    copy->merge(*this);
    return copy;
}

void CDCStyleItem::merge(const CDCStyleItem& other) {
    // Flags are ORed: underline and then strike-through give 3.
    if (other.flagsSet) setFlags(flags | other.flags);
    if (other.fontSet) setFont(other.font);
    if (other.textColourSet) setTextColour(other.textColour);
    if (other.backgroundColourSet) setBackgroundColour(other.backgroundColour);
}

// Example: chain [0,open), add [2,5). The 446 branch makes n = [2,5) with c's attributes and then
// the run's, follows it with a copy of c over [5,open), and shortens c to [0,2). That gives [0,2)
// [2,5) [5,open).
vexa::P<CDCStyleItem> CDCStyle::insertRun(CDCStyleItem* chain, CDCStyleItem* run) {
    vexa::P<CDCStyleItem> c(chain);
    if (!c || !run || run->getNext()) return c;
    if (run->getStart() == c->getStart() && run->getLength() == c->getLength()) {
        c->merge(*run);
        return c;
    }
    const int64_t cEnd = endOf(*c), sEnd = endOf(*run);
    const bool cOpen = c->getLength() < 0;
    // Case where the run lies inside c.
    if (run->getStart() >= c->getStart() && (cOpen || sEnd <= cEnd)) {
        vexa::P<CDCStyleItem> n = createDCStyleItem(run->getStart(), run->getLength());
        n->merge(*c);
        n->merge(*run);
        // An open-ended run reaches the end: nothing of C is left after it.
        if ((cOpen || cEnd > sEnd) && run->getLength() >= 0)
            n->setNext(copyOver(*c, int32_t(sEnd), cEnd).get());
        else
            n->setNext(c->getNext());
        // When the run starts where c starts, n takes c's place as the head and c drops out of the
        // chain.
        if (c->getStart() == run->getStart()) return n;
        c->setLength(run->getStart() - c->getStart());
        c->setNext(n.get());
        return c;
    }
    // A run that begins exactly at c's end belongs to later runs. With no later run, the chain is
    // returned unchanged.
    if (run->getStart() == cEnd) {
        if (c->getNext()) c->setNext(insertRun(c->getNext(), run).get());
        return c;
    }
    // A run that crosses c's end is split. The tail is inserted into the rest of the chain first,
    // because inserting the head into c then takes c's updated follower as n's follower.
    if (run->getStart() >= c->getStart() && run->getStart() < cEnd && sEnd > cEnd) {
        if (c->getNext()) c->setNext(insertRun(c->getNext(), copyOver(*run, int32_t(cEnd), sEnd).get()).get());
        return insertRun(c.get(), copyOver(*run, run->getStart(), cEnd).get());
    }
    // A run starting before c, or after c's end, is passed to the following runs.
    if (c->getNext()) c->setNext(insertRun(c->getNext(), run).get());
    return c;
}

void CDCStyle::add(const vexa::P<CDCStyleItem>& run) {
    first = insertRun(first.get(), run.get());
}

void CDCStyle::addFont(int32_t start, int32_t length, const wxFont& font) {
    vexa::P<CDCStyleItem> run = createDCStyleItem(start, length);
    run->setFont(font);
    add(run);
}

void CDCStyle::addFlags(int32_t start, int32_t length, int32_t flags) {
    vexa::P<CDCStyleItem> run = createDCStyleItem(start, length);
    run->setFlags(flags);
    add(run);
}

void CDCStyle::addBackgroundColour(int32_t start, int32_t length, const wxColour& colour) {
    vexa::P<CDCStyleItem> run = createDCStyleItem(start, length);
    run->setBackgroundColour(colour);
    add(run);
}

void CDCStyle::addForegroundColour(int32_t start, int32_t length, const wxColour& colour) {
    vexa::P<CDCStyleItem> run = createDCStyleItem(start, length);
    run->setTextColour(colour);
    add(run);
}

vexa::P<CDCStyleItem> createDCStyleItem(int32_t start, int32_t length) {
    return vexa::makeObject<CDCStyleItem>(start, length);
}

vexa::P<CDCStyle> createDCStyle(wxDC& dc) {
    // The base run is open and covers the whole text. Only its text colour is set, so later adds
    // split it.
    vexa::P<CDCStyleItem> first = createDCStyleItem(0, -1);
    first->setTextColour(dc.GetTextForeground());
    return vexa::makeObject<CDCStyle>(first.get());
}

}  // namespace wxutil
