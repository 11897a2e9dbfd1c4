/*
 * Fills a two-column report list from the spell-check manager. Each dictionary index gives one
 * row: the language label with its flag icon in the first column, and the dictionary file's name
 * without its directory in the second. The flag image list is owned through a unique_ptr and
 * detached in the destructor before it is freed.
 */
#include "ui/components/SpellCheckListCtrl.h"

#include <wx/filename.h>

#include "core/SpellCheckManager.h"
#include "framework/core/GlobalObjFactory.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::components {
namespace {

// Null name pointers become empty strings, so a language with no country name gets no suffix.
wxString toWx(const char16_t* text) { return text ? vexa::toWxString(vexa::String(text)) : wxString(); }

}  // namespace

CSpellCheckListCtrl::CSpellCheckListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                         const wxSize& size, long, const wxValidator& validator,
                                         const wxString& name)
    : wxListView(parent, id, position, size, wxLC_REPORT, validator, name),
      flags(std::make_unique<CwxImageFlagList>(16, 16, true, 1)) {
    // SetImageList does not take ownership, unlike AssignImageList, so the destructor must detach
    // the list before the unique_ptr frees it.
    SetImageList(flags.get(), wxIMAGE_LIST_SMALL);
    InsertColumn(0, vexa::localizeWx(vexa::String("plv.components.CSpellCheckListCtrl.Column.Language"),
                                     vexa::String("Language")),
                 wxLIST_FORMAT_LEFT, 200);
    InsertColumn(1, vexa::localizeWx(vexa::String("plv.components.CSpellCheckListCtrl.Column.Filename"),
                                     vexa::String("Filename")),
                 wxLIST_FORMAT_LEFT, 200);
}

CSpellCheckListCtrl::~CSpellCheckListCtrl() { SetImageList(nullptr, wxIMAGE_LIST_SMALL); }

void CSpellCheckListCtrl::fill() {
    DeleteAllItems();
    const auto& manager = vexa::get<core::CSpellCheckManager>();
    for (int32_t i = 0; i < manager->getDictionaryCount(); ++i) {
        orv_lang::CLanguageID language = manager->getDictionaryLanguage(i);
        wxString label = toWx(language.getLanguageName());
        wxString country = toWx(language.getCountryName());
        // For example, "English" with "United Kingdom" gives "English-United Kingdom".
        if (!country.empty()) label += wxS("-") + country;
        // Inserting at GetItemCount appends, which keeps the manager's order; the returned row
        // index is used for the second column.
        long row = InsertItem(GetItemCount(), label, flags->getFlagIndex(language));
        wxString file = vexa::toWxString(vexa::String::fromU16(manager->getDictionaryFileName(i)));
        // GetFullName keeps the name and extension and drops the path.
        SetItem(row, 1, wxFileName(file).GetFullName());
    }
}

}  // namespace plv::components
