// The gauge of the statistics dialog: how much of a project is translated,
// painted in colour bands so that the bar jumps between quality levels.
#pragma once

#include <utility>

#include "ui/common/QualityControlGauge.h"

namespace plv::core {
class IProject;
}

namespace plv {

class CTranslationStatus : public common::components::wx::CQualityControlGauge {
public:
    CTranslationStatus(wxWindow* parent, const wxColour& first, const wxColour& second);

    // Not kept alive: the owner keeps the project while the gauge shows it.
    void setProject(core::IProject* project) { this->project = project; }
    // The translated share of the project's visible entries; 0 without a project.
    void update();

    std::pair<double, double> getColourFactors(double fraction) override;

private:
    core::IProject* project = nullptr;
};

}  // namespace plv
