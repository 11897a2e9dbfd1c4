// Rows of the translation lists: the bookkeeping every row shares and the
// block layout that measures or paints one entry.
#pragma once

#include "formats/core/ITranslation.h"
#include "ui/components/LayoutList.h"

namespace plv::components {

class CTranslationListBase;

class CTranslationLayoutListItemBase : public vexa::CObject, public ILayoutListItem {
public:
    explicit CTranslationLayoutListItemBase(CTranslationListBase* list) : list(list) {}

    bool isSelected() override { return selected; }
    void setSelected(bool value) override { selected = value; }
    wxSize getSize() override { return size; }
    void setSize(const wxSize& value) override { size = value; }
    bool needsLayout() override { return layoutNeeded; }
    void setNeedsLayout(bool value) override { layoutNeeded = value; }
    bool isVisible() override { return visible; }
    void setVisible(bool value) override { visible = value; }

    // Measures or paints the entry's block in `rect`; one routine for both,
    // so the measured height is the painted one. (0, 0) without an entry.
    wxSize layoutBlock(wxDC& dc, const wxRect& rect, bool measureOnly, int row, core::ITranslation* entry);

protected:
    bool layoutNeeded = true;
    bool selected = false;
    CTranslationListBase* list;
    bool visible = true;
    wxSize size{0, 0};
};

class CTranslationLayoutListItem : public CTranslationLayoutListItemBase {
public:
    CTranslationLayoutListItem(CTranslationListBase* list, const vexa::P<core::ITranslation>& entry)
        : CTranslationLayoutListItemBase(list), entry(entry) {}

    vexa::P<core::ITranslation> getTranslation() { return entry; }

    wxSize measure(wxDC& dc) override;
    void paint(wxDC& dc, const wxRect& rect, int row) override;
    void paint(wxDC& dc, const wxRect& rect) override;

private:
    // Rows without wrapping and without shown notes are measured from their
    // line counts: the height is exact for the fonts' own glyphs, the width
    // an estimate. Painting replaces both by the exact size, so a file of
    // many entries is laid out without measuring every text.
    bool estimate(wxDC& dc, wxSize& size);

    vexa::P<core::ITranslation> entry;
    bool estimated = false;
};

}  // namespace plv::components
