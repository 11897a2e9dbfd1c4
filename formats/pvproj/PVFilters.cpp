/*
 * Builds the filter tree for a project file: one "Files" folder with a child per component, and
 * under each component the filters of that component's project. A component filter accepts a
 * translation only when the base filter does and the translation belongs to that component's own
 * project.
 */
#include "formats/pvproj/PVFilters.h"

#include "formats/pvproj/PVProject.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::formats::pvproj {

// Children are taken once here, in component order, from the components the project has when the
// filter is built.
CPVFileFilter::CPVFileFilter(CPVProject& project)
    : CTranslationFilterFolder(
          vexa::localizeWx(vexa::String("plv.formats.pvproj.filter.files.label"), vexa::String("Files")), guid.get()) {
    const int32_t count = project.getComponentCount();
    for (int32_t i = 0; i < count; ++i) addChild(vexa::makeObject<CPVComponentFilter>(project.getComponentAt(i)));
}

CPVFileFilter::~CPVFileFilter() = default;

CPVComponentFilter::CPVComponentFilter(const vexa::P<IPVComponent>& component)
    : CTranslationFilterBase(guid.get()), component(component) {
    setIconFile(wxT("16x16_filter_folder.png"));
    vexa::P<core::IProject> project = component->getProject();
    // The label is the component's name, else its project's name, else the localized "<empty>".
    vexa::String label = component->getName();
    if (label->isEmpty() && project) label = project->getName();
    setLabel(label->isEmpty()
                 ? vexa::localizeWx(vexa::String("plv.formats.pvproj.component.name.empty"), vexa::String("<empty>"))
                 : vexa::toWxString(label));
    // A component without a project, such as a structure-only one, gets no child filters.
    if (!project) return;
    for (const auto& child : project->getFilters()) addChild(child);
}

CPVComponentFilter::~CPVComponentFilter() = default;

// Project identity is compared by pointer, so only translations of this very project object match,
// and a component without a project matches nothing.
bool CPVComponentFilter::matches(const vexa::P<core::ITranslation>& translation) {
    if (!translation || !CTranslationFilterBase::matches(translation)) return false;
    vexa::P<core::IProject> own = component->getProject();
    return own && translation->getProject().get() == own.get();
}

}  // namespace plv::formats::pvproj
