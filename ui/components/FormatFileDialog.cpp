/*
 * Builds a file dialog whose filters come from the registered formats matching a flag mask,
 * optionally led by one filter covering all of them. The constructor fetches the formats,
 * selectFormat remembers which of them to preselect, and ShowModal builds the wildcard, sets the
 * project's default file name and the filter index just before showing. getSelectedFilter maps the
 * chosen filter back to a format. Both the preselection and the lookup shift the index by one when
 * the all-formats filter is present, so the filter order in buildWildcard must match the order of
 * the formats vector.
 */
#include "ui/components/FormatFileDialog.h"

#include "formats/core/FileFormatFactory.h"
#include "formats/core/LanguageFileHelpers.h"
#include "framework/core/Array.h"
#include "framework/services/StringLocalizer.h"
#include "ui/components/FileDialogFilter.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::components {

namespace {

// Each string entry e of the format's extension array becomes the pattern "*" followed by e;
// entries that are not strings are skipped.
std::vector<vexa::String> extensionsOf(core::IFileFormat* format) {
    std::vector<vexa::String> result;
    vexa::P<vexa::IArray> extensions = format->getExtensions();
    // A null extension array counts as zero entries, giving an empty vector.
    const int32_t count = extensions ? extensions->getCount() : 0;
    for (int32_t i = 0; i < count; ++i)
        if (auto* extension = vexa::interfaceCast<vexa::IString>(extensions->get(i)))
            result.push_back(vexa::String::fromU16(u"*" + vexa::String(extension).toU16()));
    return result;
}

}  // namespace

CFormatFileDialog::CFormatFileDialog(wxWindow* parent, const wxString& title, long style, uint32_t formatMask)
    : CFormatFileDialog(parent, nullptr, title, style, formatMask) {}

CFormatFileDialog::CFormatFileDialog(wxWindow* parent, core::IProject* project, const wxString& title, long style,
                                     uint32_t formatMask)
    : wxFileDialog(parent, title, wxString(), wxString(), wxFileSelectorDefaultWildcardStr, style),
      formatMask(formatMask),
      project(project),
      formats(core::getFileFormatFactory()->getFormatsByFlags(formatMask)) {}

CFormatFileDialog::~CFormatFileDialog() {
    formats.clear();
}

// Resets first, so a null project, a project without a GUID or an unmatched format clears any
// earlier preselection. The stored value is a position in formats, not a filter index.
void CFormatFileDialog::selectFormat(core::IProject* owner) {
    preselectedIndex = -1;
    vexa::P<vexa::IGUID> guid = owner ? owner->getFormatGuid() : vexa::P<vexa::IGUID>();
    if (!guid) return;
    for (size_t i = 0; i < formats.size(); ++i) {
        vexa::P<vexa::IGUID> own = formats[i]->getGuid();
        // The first matching format wins, and a format without a GUID never matches.
        if (own && own->equals(guid.get())) {
            preselectedIndex = int(i);
            return;
        }
    }
}

// The label reads "Name (wildcard)", while each extension is added as its own pattern so the
// filter matches every one of them.
vexa::P<CFileDialogFilter> CFormatFileDialog::createFormatFilter(core::IFileFormat* format) {
    std::u16string label = format->getName().toU16();
    label += u" (";
    label += core::makeWildcardFromExtensions(format->getExtensions());
    label += u')';
    auto filter = vexa::makeObject<CFileDialogFilter>(vexa::String::fromU16(label));
    for (const vexa::String& pattern : extensionsOf(format)) filter->addExtension(pattern);
    return filter;
}

wxString CFormatFileDialog::buildWildcard() {
    auto list = vexa::makeObject<CFileDialogFilterManager>();
    if (hasAllFormatsFilter()) {
        auto all = vexa::makeObject<CFileDialogFilter>(vexa::localize(
            vexa::String("plv.CFormatFileDialog.Filters.AllSupported"), vexa::String("All formats")));
        // One pattern per extension: a comma-joined list would be taken as
        // one pattern and match no file.
        for (const auto& format : formats)
            for (const vexa::String& pattern : extensionsOf(format.get())) all->addExtension(pattern);
        // Added before the per-format filters because ShowModal and getSelectedFilter both assume
        // it sits at filter index 0.
        list->addFilter(all);
    }
    for (const auto& format : formats) list->addFilter(createFormatFilter(format.get()));
    return vexa::toWxString(list->getWildcard());
}

int CFormatFileDialog::ShowModal() {
    // Rebuilt at each show, so formats added with addFormat after construction are offered too.
    SetWildcard(buildWildcard());
    if (project) SetFilename(vexa::toWxString(project->getDefaultFileName()));
    // With the all-formats filter, format position 2 becomes filter index 3.
    if (preselectedIndex >= 0) SetFilterIndex(preselectedIndex + (hasAllFormatsFilter() ? 1 : 0));
    return wxFileDialog::ShowModal();
}

vexa::P<core::IFileFormat> CFormatFileDialog::getSelectedFilter() {
    int index = GetFilterIndex();
    // Filter 0, the all-formats one, becomes -1 here and yields null.
    if (hasAllFormatsFilter()) --index;
    if (index < 0 || index >= int(formats.size())) return {};
    return formats[size_t(index)];
}

}  // namespace plv::components
