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
    vexa::P<core::ITranslation> entry;
};

}  // namespace plv::components
