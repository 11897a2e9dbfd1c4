/*
 * Runs the wizard that creates a product translation. run builds two pages, a product list and a
 * language selection, and runs the wizard. When it is finished with a complete choice, run copies
 * the product, sets the two languages on the copy and refuses a product translation that already
 * exists. buildProductTranslation then pairs each source-language file with a target name, opens
 * each pair as a merged translation and adds it as a component of a new project. It sets the
 * product's progress from those components and hands product and project to the product manager.
 * Errors are shown and logged in run, so the wizard's caller only learns whether it was cancelled.
 */
#include "app/WizardProductTranslations.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/xml/xml.h>

#include <string>
#include <vector>

#include "app/DialogTitle.h"
#include "app/PanelLanguageSelect.h"
#include "app/PanelProducts.h"
#include "core/ProductManager.h"
#include "formats/core/ITranslation.h"
#include "formats/core/LanguageFileHelpers.h"
#include "formats/orvlang/FormatException.h"
#include "formats/pvproj/PVProject.h"
#include "framework/core/Exception.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/LogManager.h"
#include "framework/win32/Pathes.h"
#include "ui/components/Status.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv {

namespace {

using components::CProduct;
using orv_lang::CLanguageID;

// Component name used for every log entry this file writes.
const vexa::String component("plv");

// The page owns the sizer, and the panel fills the whole page.
void fillPage(wxWindow* page, wxWindow* panel) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 1, wxEXPAND, 0);
    page->SetSizer(sizer);
}

vexa::P<vexa::IURI> fileUri(const wxString& path) {
    vexa::P<vexa::IURI> uri;
    vexa::pathToUri(uri, vexa::fromWxString(path));
    return uri;
}

// The product store's product stays as the catalogue has it: the new product
// translation gets a product of its own, which the product manager keeps and
// saves as the translation's description. Sharing one object would make a
// second translation of the same product change the first one's languages.
vexa::P<CProduct> copyOf(const CProduct& product) {
    // The element lives on the stack and exists only to carry the fields through saveToXml and
    // loadFromXml, so the copy has whatever saveToXml writes.
    wxXmlNode element(wxXML_ELEMENT_NODE, "product");
    product.saveToXml(&element);
    auto copy = vexa::makeObject<CProduct>();
    copy->loadFromXml(&element);
    return copy;
}

// The translated share of the visible entries of all the components. A
// project file lists its components' entries only once it has been read, so
// the new project itself would always count as untranslated.
int translatedPercent(const std::vector<vexa::P<core::IProject>>& components) {
    // The counts are 64-bit so that 100 * translated cannot overflow. Example: 3 of 8 visible
    // translated gives 300 / 8 = 37, truncated.
    int64_t visible = 0;
    int64_t translated = 0;
    for (const auto& project : components) {
        const int32_t count = project->getTranslationCount();
        for (int32_t i = 0; i < count; ++i) {
            vexa::P<core::ITranslation> entry = project->getTranslationAt(i);
            // Null entries are skipped and count as neither visible nor translated.
            if (!entry || !entry->isVisible()) continue;
            ++visible;
            if (entry->isTranslated()) ++translated;
        }
    }
    return visible == 0 ? 0 : int(100 * translated / visible);
}

void showMessage(wxWindow* parent, const wxString& message, const wxString& title, long style) {
    wxMessageDialog box(parent, message, title, style);
    box.ShowModal();
}

}  // namespace

// ---- pages ---------------------------------------------------------------------------------------

CWizardPagePTProducts::CWizardPagePTProducts(common::dialog::wx::CWizard* wizard)
    : CWizardPageBase(wizard, wxNullBitmap) {
    // The panel is a child of the page, and the page's sizer lays it out.
    panel = new CPanelProducts(this);
    fillPage(this, panel);
}

// The wizard allows moving on only once a product is selected.
bool CWizardPagePTProducts::canGoOn() const {
    return panel->hasSelectedProduct();
}

vexa::P<CProduct> CWizardPagePTProducts::getSelectedProduct() const {
    return panel->getSelectedProduct();
}

bool CWizardPagePTProducts::selectProduct(const CProduct& product) {
    return panel->selectProduct(product);
}

CWizardPagePTLanguageSelect::CWizardPagePTLanguageSelect(common::dialog::wx::CWizard* wizard)
    : CWizardPageBase(wizard, wxNullBitmap) {
    panel = new CPanelLanguageSelect(this);
    fillPage(this, panel);
}

bool CWizardPagePTLanguageSelect::canGoOn() const {
    // Complete here means the panel has both languages.
    return panel->isComplete();
}

CLanguageID CWizardPagePTLanguageSelect::getSourceLanguage() const {
    return panel->getSourceLanguage();
}

CLanguageID CWizardPagePTLanguageSelect::getTargetLanguage() const {
    return panel->getTargetLanguage();
}

void CWizardPagePTLanguageSelect::setProduct(CProduct* product) {
    panel->setProduct(product);
}

wxArrayString CWizardPagePTLanguageSelect::getTranslationFiles(const CLanguageID& language) const {
    return panel->getTranslationFiles(language);
}

// ---- wizard --------------------------------------------------------------------------------------

CWizardProductTranslations::CWizardProductTranslations(wxWindow* parent, CProduct* preselectedProduct)
    : preselectedProduct(preselectedProduct) {
    // Two-step creation with a fixed frame: caption, system menu and close box, but no resize
    // border.
    Create(parent, wxID_ANY, wxString(), wxNullBitmap, wxDefaultPosition, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    SetTitle(localized("plv.CWizardProductTranslations.title", "Select a product"));
    // The title panel goes into the wizard's own sizer, above the pages.
    insertTitlePanel(this, GetSizer(), localized("plv.CWizardProductTranslations.title.caption", "Select a product"),
                     localized("plv.CWizardProductTranslations.title.text",
                               "Select a product that you want to translate into your native language."),
                     "32x32_product_translations.png");
    SetBorder(0);
    // The page area is fixed at 500 by 300.
    SetPageSize(wxSize(500, 300));
    Layout();
}

CWizardProductTranslations::~CWizardProductTranslations() = default;

// The pages are built per run, and the preselection is applied before the wizard is shown.
bool CWizardProductTranslations::run() {
    productsPage = new CWizardPagePTProducts(this);
    if (preselectedProduct) productsPage->selectProduct(*preselectedProduct);
    languagePage = new CWizardPagePTLanguageSelect(this);
    productsPage->SetNext(languagePage);
    languagePage->SetPrev(productsPage);

    // false only when the wizard is cancelled. Every later path returns true, even when creation
    // fails.
    if (!RunWizard(productsPage)) return false;

    vexa::P<CProduct> chosen = productsPage->getSelectedProduct();
    // Finish is offered only with a product and two whole, different
    // languages; anything else ends here rather than name a file after it.
    if (!chosen || !languagePage->canGoOn()) return true;
    // The languages are set on the copy, never on the product the list holds.
    vexa::P<CProduct> product = copyOf(*chosen);
    product->setSourceLanguage(languagePage->getSourceLanguage());
    product->setTargetLanguage(languagePage->getTargetLanguage());

    // The duplicate test runs on the copy after its languages are set, so the same product with
    // other languages is not a duplicate.
    if (vexa::get<core::CProductManager>()->hasProductTranslation(*product)) {
        showMessage(this,
                    localized("plv.CWizardProductTranslations.message.information.product_exists.message",
                              "A product with these settings already exists."),
                    localized("plv.CWizardProductTranslations.message.information.product_exists.title", "Message"),
                    wxOK | wxICON_INFORMATION);
        return true;
    }

    try {
        // Any read or store failure inside stops the whole creation, and no project is handed to
        // the product manager.
        buildProductTranslation(product);
    } catch (const parlavo::format::CFormatNotSupportedException& error) {
        // The exception's message is the default text of the localisation key.
        showMessage(this,
                    vexa::localizeWx(
                        vexa::String("plv.CWizardProductTranslations.message.error.format_not_supported.message"),
                        error.getMessage()),
                    localized("plv.CWizardProductTranslations.message.error.format_not_supported.title",
                              "Format not supported"),
                    wxOK | wxICON_INFORMATION);
    } catch (const vexa::CException& error) {
        // A file that cannot be read, a product id that cannot name a file, a
        // project that cannot be stored: the translator is told, and the
        // products dialog stays usable.
        vexa::get<vexa::ILogManager>()->errorException(component, error);
        // The log gets the full exception, while the message box shows only its text.
        showMessage(this, vexa::toWxString(error.getMessage()),
                    localized("plv.CWizardProductTranslations.message.error.create_failed.title",
                              "The product translation could not be created"),
                    wxOK | wxICON_ERROR);
    }
    return true;
}

void CWizardProductTranslations::buildProductTranslation(const vexa::P<CProduct>& product) {
    // The status window is placed over the wizard's parent. The guard is meant to hide it when an
    // exception leaves before the explicit hide.
    status = vexa::makeObject<components::CStatus>(GetParent(), false, false);
    components::CStatusGuard guard(status);
    status->setText(localized("plv.CWizardProductTranslations.status.checkout", "Loading Translations..."));
    status->show();

    // The panel lists files for the product it is given, so it is pointed at the copy before the
    // file lookup.
    languagePage->setProduct(product.get());
    const CLanguageID sourceLanguage = product->getSourceLanguage();
    const CLanguageID targetLanguage = product->getTargetLanguage();
    std::vector<std::u16string> sourceFiles;
    for (const wxString& file : languagePage->getTranslationFiles(sourceLanguage))
        sourceFiles.push_back(vexa::fromWxString(file).toU16());
    // targetFiles matches sourceFiles index by index. Each target is the source name with the
    // source language swapped for the target language.
    const std::vector<std::u16string> targetFiles =
        core::replaceLanguageInFileNames(sourceFiles, sourceLanguage, targetLanguage);

    vexa::P<formats::pvproj::CPVProject> project = formats::pvproj::newPVProject();
    project->setSourceLanguage(sourceLanguage);
    project->setTargetLanguage(targetLanguage);
    project->setName(vexa::fromWxString(product->getName()));
    // The working folder is the product's install folder, with its volume and a trailing
    // separator.
    const vexa::P<vexa::IURI> workingFolder =
        fileUri(wxFileName::DirName(product->getInstallDir()).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR));
    std::vector<vexa::P<core::IProject>> mergedFiles;
    for (size_t i = 0; i < sourceFiles.size(); ++i) {
        // A name that does not carry the language would make the source file
        // its own target, overwritten with the translations at the next save.
        if (targetFiles[i] == sourceFiles[i]) {
            vexa::get<vexa::ILogManager>()->warning(
                component, vexa::String("skipped, no target name: ") + vexa::String::fromU16(sourceFiles[i]));
            continue;
        }
        const vexa::String sourcePath = vexa::String::fromU16(sourceFiles[i]);
        const vexa::String targetPath = vexa::String::fromU16(targetFiles[i]);
        vexa::P<core::IProject> merged =
            core::openMergedTranslation(sourcePath, sourceLanguage, targetPath, targetLanguage);
        // The merged projects are kept so the percentage can be computed from entries that are
        // already read.
        mergedFiles.push_back(merged);
        project->addComponent(formats::pvproj::newPVIncludedComponent(
            project.get(), merged, fileUri(vexa::toWxString(sourcePath)), fileUri(vexa::toWxString(targetPath)),
            workingFolder));
    }
    // Skipped files do not count toward the product's progress.
    product->setProgress(translatedPercent(mergedFiles));
    vexa::get<core::CProductManager>()->createProductTranslation(product, project.get());
    // Hides the status on success.
    guard.hide();
}

}  // namespace plv
