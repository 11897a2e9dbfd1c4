// The filter folder "Files" of a project file, with one filter per component
// that accepts the entries of that component only.
#pragma once

#include "core/GuidConstant.h"
#include "core/TranslationFilterBase.h"
#include "core/TranslationFilterFolder.h"
#include "formats/pvproj/PVComponent.h"

namespace plv::formats::pvproj {

class CPVFileFilter : public filter::CTranslationFilterFolder {
public:
    static inline constinit core::CGuidConstant guid{"56EBBC07-3838-43B5-952E-DEDAB2062A17"};

    explicit CPVFileFilter(CPVProject& project);
    ~CPVFileFilter() override;
};

class CPVComponentFilter : public filter::CTranslationFilterBase {
public:
    static inline constinit core::CGuidConstant guid{"63EE53A6-84C0-4E0A-B0FD-353D893CDDA8"};

    // Labelled with the component's name, else its project's, else "<empty>";
    // the component project's own filter tree lies below it.
    explicit CPVComponentFilter(const vexa::P<IPVComponent>& component);
    ~CPVComponentFilter() override;

    // Entries of the component's own project only, and only where the base
    // filter accepts them.
    bool matches(const vexa::P<core::ITranslation>& translation) override;

private:
    vexa::P<IPVComponent> component;
};

}  // namespace plv::formats::pvproj
