/*
 * Fills the two sides of the language page with a language box and a country box each, created
 * inside the host panels of the base layout and preselected from the configuration. The source
 * side defaults to "en-us" and the target side to the interface language. A side's language is its
 * language tag and country tag joined by a hyphen and parsed again, and the destructor stores a
 * side only when that result is whole. setProduct runs a file finder that getTranslationFiles then
 * asks.
 */
#include "app/PanelLanguageSelect.h"

#include "core/ConfigManager.h"
#include "core/Product.h"
#include "core/WxText.h"
#include "formats/core/LanguageFileHelpers.h"
#include "framework/core/Create.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/LogManager.h"
#include "ui/components/LanguageComboBoxes.h"
#include "ui/components/TranslationFileFinder.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

// Configuration keys for each side's last whole choice: read with a default in the constructor,
// written back in the destructor.
const char* CPanelLanguageSelect::sourceLanguageKey = "/onlinetranslations/source.language";
const char* CPanelLanguageSelect::targetLanguageKey = "/onlinetranslations/target.language";

namespace {

using orv_lang::CLanguageID;

CLanguageID parseTag(const wxString& text) {
    return CLanguageID(vexa::fromWxString(text), orv_lang::ByLanguageTag);
}

wxString tagOf(const CLanguageID& language) {
    return core::toWx(core::languageIDToString(language));
}

// The host must already have a sizer, which the base layout gives every host panel; the box starts
// with no items.
template <class Box>
Box* createBox(wxPanel* host) {
    auto* box = new Box(host, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxArrayString(), 0,
                        wxDefaultValidator, "comboBox");
    host->GetSizer()->Add(box, 0, wxEXPAND, 0);
    return box;
}

// The language of one side: language box, "-", country box.
CLanguageID sideLanguage(const components::CComboBoxLanguage* language, const components::CComboBoxCountry* country) {
    // For language "en" and country "us" the parsed text is "en-us"; with no country chosen it is
    // "en-", which isWhole then rejects if the parsed ID lacks a country.
    return parseTag(tagOf(language->getSelectedLanguage()) + "-" + tagOf(country->getSelectedCountry()));
}

bool isWhole(const CLanguageID& language) {
    return language.isValid() && language.hasLanguageName() && language.hasCountry();
}

}  // namespace

CPanelLanguageSelect::CPanelLanguageSelect(wxWindow* parent)
    : CPanelLanguageSelectBase(parent, wxID_ANY, wxDefaultPosition, wxSize(500, 300), wxTAB_TRAVERSAL) {
    vexa::P<core::CConfigManager> config = vexa::get<core::CConfigManager>();
    // The interface language: the "langid" entry, or the configuration's language ID when that
    // entry is absent.
    const wxString uiLanguage = config->readString("langid", tagOf(config->getLanguageID()));
    const std::pair<const char*, wxString> keys[] = {{sourceLanguageKey, "en-us"}, {targetLanguageKey, uiLanguage}};
    // References to the member pointers, so that assigning through a side sets the panel's own
    // boxes.
    struct Side {
        wxPanel* languageHost;
        wxPanel* countryHost;
        components::CComboBoxLanguage*& languageBox;
        components::CComboBoxCountry*& countryBox;
    } sides[] = {{sourceLanguageHost, sourceCountryHost, sourceLanguageBox, sourceCountryBox},
                 {targetLanguageHost, targetCountryHost, targetLanguageBox, targetCountryBox}};
    for (int i = 0; i < 2; ++i) {
        const CLanguageID chosen = parseTag(config->readString(keys[i].first, keys[i].second));
        sides[i].languageBox = createBox<components::CComboBoxLanguage>(sides[i].languageHost);
        sides[i].languageBox->selectLanguage(chosen);
        sides[i].countryBox = createBox<components::CComboBoxCountry>(sides[i].countryHost);
        sides[i].countryBox->fillCountries();
        sides[i].countryBox->selectCountry(chosen);
    }
    Fit();
    Layout();
}

CPanelLanguageSelect::~CPanelLanguageSelect() {
    vexa::P<core::CConfigManager> config = vexa::get<core::CConfigManager>();
    // A side left half chosen keeps the last whole choice.
    if (const CLanguageID source = getSourceLanguage(); isWhole(source))
        config->writeString(sourceLanguageKey, tagOf(source));
    if (const CLanguageID target = getTargetLanguage(); isWhole(target))
        config->writeString(targetLanguageKey, tagOf(target));
}

void CPanelLanguageSelect::setProduct(components::CProduct* value) {
    vexa::get<vexa::ILogManager>()->info(vexa::String("plv"), vexa::String("CPanelLanguageSelect::setProduct"));
    productMode = true;
    product = value;
    // Without a product the finder gets an empty folder; the new finder replaces any earlier one
    // and searches at once.
    fileFinder = vexa::makeObject<components::CTranslationFileFinder>(product ? product->getInstallDir() : wxString(),
                                                                      wxString(), 1);
    fileFinder->execute();
}

CLanguageID CPanelLanguageSelect::getSourceLanguage() const {
    return sideLanguage(sourceLanguageBox, sourceCountryBox);
}

CLanguageID CPanelLanguageSelect::getTargetLanguage() const {
    return sideLanguage(targetLanguageBox, targetCountryBox);
}

wxArrayString CPanelLanguageSelect::getTranslationFiles(const CLanguageID& language) const {
    // Empty until setProduct has made a finder.
    return fileFinder ? fileFinder->getFilesForLanguage(language) : wxArrayString();
}

bool CPanelLanguageSelect::isComplete() const {
    const CLanguageID source = getSourceLanguage();
    const CLanguageID target = getTargetLanguage();
    // For example "en-us" to "de-de" passes, while "en-us" on both sides fails.
    return isWhole(source) && isWhole(target) && !source.equals(target);
}

}  // namespace plv
