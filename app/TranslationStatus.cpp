/*
 * Shows a project's translated percentage and picks paint factors by band. Example: 0.75 falls in
 * the 0.7 band and gives {0.5, 0.7}.
 */
#include "app/TranslationStatus.h"

#include "formats/core/LanguageFileHelpers.h"

namespace plv {

CTranslationStatus::CTranslationStatus(wxWindow* parent, const wxColour& first, const wxColour& second)
    : CQualityControlGauge(parent, first, second, 0) {}

void CTranslationStatus::update() {
    // Without a project the gauge is set to 0.
    setValue(project ? core::computeTranslatedPercent(project) : 0);
}

std::pair<double, double> CTranslationStatus::getColourFactors(double fraction) {
    if (fraction >= 1.0) return {1.0, 1.0};
    if (fraction >= 0.9) return {0.8, 1.0};
    if (fraction >= 0.7) return {0.5, 0.7};
    if (fraction >= 0.5) return {0.3, 0.5};
    return {0.2, 0.3};
}

}  // namespace plv
