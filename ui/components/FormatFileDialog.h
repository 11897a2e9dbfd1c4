// The file dialog that offers the registered file formats carrying a set of
// capability flags, preselects a project's format and file name and tells
// which format was chosen.
#pragma once

#include <vector>

#include <wx/filedlg.h>

#include "formats/core/IFileFormat.h"

namespace plv::components {

class CFileDialogFilter;

class CFormatFileDialog : public wxFileDialog {
public:
    // Formats offered: every registered format whose flags hold every bit of
    // the mask, in registration order. A mask with the open bit adds a first
    // filter that covers all of them.
    CFormatFileDialog(wxWindow* parent, const wxString& title, long style, uint32_t formatMask);
    CFormatFileDialog(wxWindow* parent, core::IProject* project, const wxString& title, long style,
                      uint32_t formatMask);
    ~CFormatFileDialog() override;

    void addFormat(const vexa::P<core::IFileFormat>& format) { formats.push_back(format); }
    // Preselects the filter of the project's format; none when it is not
    // offered.
    void selectFormat(core::IProject* project);
    int ShowModal() override;
    // The format of the chosen filter; null when the chosen filter is the
    // one that covers all formats.
    vexa::P<core::IFileFormat> getSelectedFilter();

    // The filter text ShowModal gives the dialog.
    wxString buildWildcard();
    static vexa::P<CFileDialogFilter> createFormatFilter(core::IFileFormat* format);

private:
    bool hasAllFormatsFilter() const { return (formatMask & core::FF_OPEN) != 0; }

    uint32_t formatMask;
    core::IProject* project;
    int preselectedIndex = -1;
    std::vector<vexa::P<core::IFileFormat>> formats;
};

}  // namespace plv::components
