// The language page of a product translation: source and target language,
// each a language with its country, remembered in the configuration; with a
// product it also finds the product's translation files.
#pragma once

#include <wx/arrstr.h>

#include "app/PanelLanguageSelectBase.h"
#include "framework/core/Object.h"
#include "orv_lang/src/orv_lang_manager/LanguageID.h"

namespace plv {

namespace components {
class CProduct;
class CComboBoxCountry;
class CComboBoxLanguage;
class CTranslationFileFinder;
}  // namespace components

class CPanelLanguageSelect : public CPanelLanguageSelectBase {
public:
    explicit CPanelLanguageSelect(wxWindow* parent);
    // Remembers the choice for the next time.
    ~CPanelLanguageSelect() override;

    // Finds the product's translation files in its installation folder and
    // one level below it; each call replaces what an earlier one found. The
    // product is not counted.
    void setProduct(components::CProduct* product);
    components::CProduct* getProduct() const { return product; }

    orv_lang::CLanguageID getSourceLanguage() const;
    orv_lang::CLanguageID getTargetLanguage() const;
    wxArrayString getTranslationFiles(const orv_lang::CLanguageID& language) const;

    // A language and a country chosen on both sides, and two different
    // languages: anything less would make a product translation with an id
    // such as "-US" or "en-" and a file name nothing can find again.
    bool isComplete() const;

    components::CComboBoxLanguage* getSourceLanguageBox() const { return sourceLanguageBox; }
    components::CComboBoxCountry* getSourceCountryBox() const { return sourceCountryBox; }
    components::CComboBoxLanguage* getTargetLanguageBox() const { return targetLanguageBox; }
    components::CComboBoxCountry* getTargetCountryBox() const { return targetCountryBox; }

    static const char* sourceLanguageKey;
    static const char* targetLanguageKey;

private:
    bool productMode = false;
    components::CProduct* product = nullptr;
    vexa::P<components::CTranslationFileFinder> fileFinder;
    components::CComboBoxLanguage* sourceLanguageBox = nullptr;
    components::CComboBoxCountry* sourceCountryBox = nullptr;
    components::CComboBoxLanguage* targetLanguageBox = nullptr;
    components::CComboBoxCountry* targetCountryBox = nullptr;
};

}  // namespace plv
