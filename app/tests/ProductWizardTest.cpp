/*
 * Drives the product-translation wizard through the toolkit's dialog-testing hooks, against a
 * fixture that installs two catalogued products. Painter has source, earlier-translation and
 * unrelated-language files, and Writer has none. Each test plays the user through the products
 * page and the language page, then checks what the wizard stored in the products folder: the
 * merged project, the product description and the product manager's list of translations. next and
 * nextEnabled stand in for the Forward button, choose builds the whole walk, and answer captures
 * any message box shown after it. Cancelling, duplicates, build failures, preselection and the
 * language page's file search are covered as well.
 */
#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/xml/xml.h>

#include <fstream>
#include <set>

#include "app/PanelLanguageSelect.h"
#include "app/PanelProducts.h"
#include "app/WizardProductTranslations.h"
#include "app/tests/ProductTestSupport.h"
#include "app/tests/ToolsTestSupport.h"
#include "formats/core/ProjectFactory.h"
#include "formats/pvproj/PVProject.h"
#include "formats/registry/FormatRegistration.h"
#include "ui/common/tests/DialogTestSupport.h"
#include "ui/components/LanguageComboBoxes.h"
#include "ui/components/Status.h"

namespace {

namespace fs = std::filesystem;
using common::test::Drive;
using orv_lang::CLanguageID;
using plv::CWizardProductTranslations;
using plv::components::CProduct;
using plv::test::Entry;

// The same id is later handed to both the language box and the country box, so a single text such
// as "de-DE" sets both halves of a language choice.
CLanguageID tag(const char* text) {
    return CLanguageID(vexa::String(text), orv_lang::ByLanguageTag);
}

// Lists only regular files directly inside the folder, so subfolders such as help/ never appear.
// The set makes comparisons independent of directory order.
std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) names.insert(entry.path().filename().string());
    return names;
}

class ProductWizardTest : public plv::test::ProductTest {
protected:
    void SetUp() override {
        ProductTest::SetUp();
        // When the base fixture skipped the test, nothing is installed.
        if (IsSkipped()) return;
        // Formats are registered before any test builds or opens a project.
        plv::formats::registerFormats();
        // The painter: a main file with an earlier German translation, a help
        // file below it not yet translated, and a French file that is no part
        // of an English-German translation.
        painter = installProduct("Orvantis Painter", "PNT");
        plv::test::writeOrvLang(painter / "painter-en-US.orvlang", "en-US",
                                {{"open", "", "Open"}, {"save", "", "Save"}, {"quit", "", "Quit"}});
        // In the German file "open" is translated, "save" is left empty, and "gone" has no
        // counterpart in the source. The merged project is expected to keep only the source ids,
        // so "gone" is dropped and "save" stays untranslated.
        plv::test::writeOrvLang(painter / "painter-de-DE.orvlang", "de-DE",
                                {{"open", "Open", "Öffnen"}, {"save", "Save", ""}, {"gone", "Gone", "Weg"}});
        fs::create_directories(painter / "help");
        // A second source file one folder down, with no German file beside it yet.
        plv::test::writeOrvLang(painter / "help" / "help-en-US.orvlang", "en-US",
                                {{"about", "", "About"}, {"index", "", "Index"}});
        // Matches neither language of an en-US to de-DE translation. The language-page test counts
        // it for fr-FR.
        plv::test::writeOrvLang(painter / "painter-fr-FR.orvlang", "fr-FR", {{"open", "Open", "Ouvrir"}});
        // Writer gets no language files, for the empty-project test.
        installProduct("Orvantis Writer", "WRT");
    }

    // Plays the user: a product, Next, the two languages, Finish.
    static Drive<CWizardProductTranslations> choose(const char* productId, const char* source, const char* target) {
        // The callback runs once the wizard shows modally, and its return value is the code the
        // driven dialog ends with.
        return Drive<CWizardProductTranslations>([=](CWizardProductTranslations* wizard) {
            plv::CWizardPagePTProducts* products = wizard->getProductsPage();
            EXPECT_EQ(wizard->GetCurrentPage(), products);
            // A null id leaves the page's current selection as it is.
            if (productId) products->selectProduct(*catalogued(productId));
            // With nothing that can go on, the walk stops here and the wizard ends as cancelled.
            if (!products->canGoOn()) return int(wxID_CANCEL);
            next(wizard);
            plv::CPanelLanguageSelect* languages = wizard->getLanguagePage()->getPanel();
            EXPECT_EQ(wizard->GetCurrentPage(), wizard->getLanguagePage());
            languages->getSourceLanguageBox()->selectLanguage(tag(source));
            languages->getSourceCountryBox()->selectCountry(tag(source));
            languages->getTargetLanguageBox()->selectLanguage(tag(target));
            languages->getTargetCountryBox()->selectCountry(tag(target));
            // Both languages must be complete and different before Forward enables. The Forward
            // press on the language page finishes the wizard.
            EXPECT_TRUE(nextEnabled(wizard));
            next(wizard);
            return wizard->GetReturnCode();
        });
    }
    static void next(CWizardProductTranslations* wizard) {
        // Dispatches the button event straight to the Forward button's handler, so no real mouse
        // click or focus is needed.
        wxCommandEvent click(wxEVT_BUTTON, wxID_FORWARD);
        wizard->FindWindow(wxID_FORWARD)->GetEventHandler()->ProcessEvent(click);
    }
    static bool nextEnabled(CWizardProductTranslations* wizard) {
        wxWindow* button = wizard->FindWindow(wxID_FORWARD);
        // Runs the update-UI handlers first, so the enabled state reflects the current page's
        // selections rather than a stale one.
        button->UpdateWindowUI();
        return button->IsEnabled();
    }
    static Drive<wxMessageDialog> answer(wxString& caption, wxString& text) {
        // Captures by reference, so the caller's strings must outlive the dialog run. OK dismisses
        // the box.
        return Drive<wxMessageDialog>([&caption, &text](wxMessageDialog* box) {
            caption = box->GetTitle();
            text = box->GetMessage();
            return wxID_OK;
        });
    }
    bool runWizard(const Drive<CWizardProductTranslations>& user, CProduct* preselected = nullptr) {
        CWizardProductTranslations wizard(frame, preselected);
        bool finished = false;
        // The driver takes over the wizard while run() is modal. finished holds run()'s result
        // once the driver returns.
        wxTEST_DIALOG(finished = wizard.run(), user);
        // Checked after every run, including cancelled and failed ones.
        EXPECT_FALSE(plv::components::CStatus::isBusy()) << "the status window is hidden";
        return finished;
    }

    fs::path painter;
};

TEST_F(ProductWizardTest, finishingStoresAProjectMergedFromTheProductsFilesAndItsDescription) {
    ASSERT_TRUE(runWizard(choose("PNT", "en-US", "de-DE")));
    // Only the project, its description and the store file land in the products folder. The
    // translation targets live in the product's own folders.
    EXPECT_EQ(filesIn(products), (std::set<std::string>{"PNT_en-US_de-DE.pvproj", "PNT_en-US_de-DE.pvproduct",
                                                        "productstore.xml"}));

    vexa::P<plv::core::IProject> opened = vexa::get<plv::core::CProjectFactory>()->openProject(
        plv::test::fileUri(products / "PNT_en-US_de-DE.pvproj"));
    auto* project = dynamic_cast<plv::formats::pvproj::CPVProject*>(opened.get());
    ASSERT_TRUE(project);
    EXPECT_EQ(project->getName(), vexa::String("Painter"));
    EXPECT_TRUE(project->getSourceLanguage().equals(tag("en-US")));
    EXPECT_TRUE(project->getTargetLanguage().equals(tag("de-DE")));
    std::set<std::string> targets;
    for (int i = 0; i < project->getComponentCount(); ++i) {
        auto* component =
            dynamic_cast<plv::formats::pvproj::CPVIncludedComponent*>(project->getComponentAt(i).get());
        ASSERT_TRUE(component);
        vexa::String path;
        vexa::uriToPath(path, component->getTargetFileURI().get(), false);
        // Targets are made relative to the product folder, so each one shows whether it sits
        // beside its source file.
        targets.insert(fs::path(path.toUTF8()).lexically_relative(painter).string());
    }
    // Each target takes its source file's name and folder with the target tag in place of the
    // source tag. The French file contributes nothing.
    EXPECT_EQ(targets, (std::set<std::string>{"painter-de-DE.orvlang", "help/help-de-DE.orvlang"}));
    // The source file's entries, with the translations the German file had.
    std::map<std::u16string, std::u16string> entries;
    for (int i = 0; i < project->getTranslationCount(); ++i) {
        vexa::P<plv::core::ITranslation> entry = project->getTranslationAt(i);
        // Untranslated entries are recorded as empty text, so "save" (empty in German) and the
        // never-translated entries compare alike.
        entries[entry->getId()] = entry->isTranslated() ? entry->getTranslation() : u"";
    }
    // Five ids come from the two source files, and only "open" carries the German text.
    EXPECT_EQ(entries, (std::map<std::u16string, std::u16string>{
                           {u"open", u"Öffnen"}, {u"save", u""}, {u"quit", u""}, {u"about", u""}, {u"index", u""}}));

    wxXmlDocument description((products / "PNT_en-US_de-DE.pvproduct").string());
    ASSERT_TRUE(description.IsOk());
    EXPECT_EQ(description.GetRoot()->GetAttribute("prod-id"), "PNT");
    // One of the five entries is translated: 1 × 100 / 5 = 20.
    EXPECT_EQ(description.GetRoot()->GetAttribute("progress"), "20");
    EXPECT_EQ(description.GetRoot()->GetAttribute("project_filename"), "PNT_en-US_de-DE.pvproj");
    EXPECT_EQ(description.GetRoot()->GetAttribute("install_dir"), wxString::FromUTF8(painter.string()));
    // The catalogue's product is not the translation's.
    EXPECT_TRUE(catalogued("PNT")->getTargetLanguage().isEmpty());
    ASSERT_EQ(vexa::get<plv::core::CProductManager>()->getProductTranslationCount(), 1);
    // The stored translation is a separate object from the catalogue's product, which keeps an
    // empty target language.
    EXPECT_NE(vexa::get<plv::core::CProductManager>()->getProductTranslation(0).get(), catalogued("PNT").get());
}

TEST_F(ProductWizardTest, theSameProductAndLanguagesASecondTimeCreateNothing) {
    ASSERT_TRUE(runWizard(choose("PNT", "en-US", "de-DE")));
    const std::set<std::string> before = filesIn(products);
    wxString caption, text;
    CWizardProductTranslations wizard(frame, nullptr);
    bool finished = false;
    // The second driver answers the "already exists" box that follows the repeated choice.
    wxTEST_DIALOG(finished = wizard.run(), choose("PNT", "en-US", "de-DE"), answer(caption, text));
    EXPECT_TRUE(finished);
    EXPECT_EQ(caption, "Message");
    EXPECT_EQ(text, "A product with these settings already exists.");
    // No file is added or rewritten, and the list still holds one translation.
    EXPECT_EQ(filesIn(products), before);
    EXPECT_EQ(vexa::get<plv::core::CProductManager>()->getProductTranslationCount(), 1);

    // Other languages of the same product are a translation of their own, and
    // leave the first one's description as it was.
    ASSERT_TRUE(runWizard(choose("PNT", "en-US", "fr-FR")));
    EXPECT_TRUE(fs::exists(products / "PNT_en-US_fr-FR.pvproj"));
    wxXmlDocument first((products / "PNT_en-US_de-DE.pvproduct").string());
    // Lowercased because only the tag matters here, not its letter case.
    EXPECT_EQ(first.GetRoot()->GetAttribute("targetlanguage").Lower(), "de-de");
}

TEST_F(ProductWizardTest, aProductWithoutSourceFilesGetsAnEmptyProject) {
    ASSERT_TRUE(runWizard(choose("WRT", "en-US", "de-DE")));
    vexa::P<plv::core::IProject> opened = vexa::get<plv::core::CProjectFactory>()->openProject(
        plv::test::fileUri(products / "WRT_en-US_de-DE.pvproj"));
    auto* project = dynamic_cast<plv::formats::pvproj::CPVProject*>(opened.get());
    ASSERT_TRUE(project);
    // Writer has no language files, so the project holds no components.
    EXPECT_EQ(project->getComponentCount(), 0);
    wxXmlDocument description((products / "WRT_en-US_de-DE.pvproduct").string());
    // With no entries the progress is 0.
    EXPECT_EQ(description.GetRoot()->GetAttribute("progress"), "0");
}

TEST_F(ProductWizardTest, pagesCannotGoOnWithoutAProductOrWithoutTwoWholeDifferentLanguages) {
    const bool finished = runWizard(Drive<CWizardProductTranslations>([](CWizardProductTranslations* wizard) {
        // Forward is disabled before any product is chosen.
        EXPECT_FALSE(nextEnabled(wizard)) << "no product yet";
        plv::CPanelProducts* panel = wizard->getProductsPage()->getPanel();
        // A category is no product.
        wxTreeItemIdValue cookie;
        // The root's first child is a category node, and selecting it must not let the page go on.
        panel->getProductTree()->SelectItem(
            panel->getProductTree()->GetFirstChild(panel->getProductTree()->GetRootItem(), cookie));
        EXPECT_FALSE(wizard->getProductsPage()->canGoOn());
        wizard->getProductsPage()->selectProduct(*catalogued("PNT"));
        EXPECT_TRUE(nextEnabled(wizard));
        next(wizard);
        plv::CPanelLanguageSelect* languages = wizard->getLanguagePage()->getPanel();
        struct Case {
            const char* source;
            const char* target;
            bool targetCountry;
            bool canGoOn;
        } cases[] = {{"en-US", "de-DE", true, true}, {"en-US", "en-US", true, false}, {"en-US", "de-DE", false, false}};
        for (const Case& c : cases) {
            languages->getSourceLanguageBox()->selectLanguage(tag(c.source));
            languages->getSourceCountryBox()->selectCountry(tag(c.source));
            languages->getTargetLanguageBox()->selectLanguage(tag(c.target));
            // An empty language id clears the target's country choice.
            languages->getTargetCountryBox()->selectCountry(c.targetCountry ? tag(c.target) : CLanguageID());
            EXPECT_EQ(nextEnabled(wizard), c.canGoOn) << c.source << " " << c.target;
        }
        return int(wxID_CANCEL);
    }));
    EXPECT_FALSE(finished);
    // A cancelled wizard leaves only the store file.
    EXPECT_EQ(filesIn(products), std::set<std::string>{"productstore.xml"}) << "cancelling creates nothing";
}

TEST_F(ProductWizardTest, aPreselectedProductIsSelectedWhenTheWizardOpens) {
    // A separately made product that shares only its id with the catalogued one.
    auto given = vexa::makeObject<CProduct>(nullptr, "Painter", "PNT");
    wxString selected;
    runWizard(Drive<CWizardProductTranslations>([&selected](CWizardProductTranslations* wizard) {
                  if (vexa::P<CProduct> product = wizard->getProductsPage()->getSelectedProduct())
                      selected = product->getProductId();
                  return int(wxID_CANCEL);
              }),
              given.get());
    // The products page starts with the given product selected, judged by its id.
    EXPECT_EQ(selected, "PNT");
}

TEST_F(ProductWizardTest, buildErrorsAreReportedAndStoreNothing) {
    // A source file that is no language file of its format, and a product id
    // that cannot name a file.
    std::ofstream(painter / "broken-en-US.orvlang") << "not a language file";
    // The id contains parent-directory steps, so a file named from it would leave the products
    // folder.
    installProduct("Orvantis Sneaky", "../../sneaky");
    struct Case {
        const char* productId;
        const char* caption;
    } cases[] = {{"PNT", "Format not supported"}, {"../../sneaky", "The product translation could not be created"}};
    for (const Case& c : cases) {
        wxString caption, text;
        bool finished = false;
        {
            CWizardProductTranslations wizard(frame, nullptr);
            wxTEST_DIALOG(finished = wizard.run(), choose(c.productId, "en-US", "de-DE"), answer(caption, text));
        }
        // The wizard still reports finished, with the failure told in a message box captured by
        // answer.
        EXPECT_TRUE(finished) << c.productId;
        EXPECT_EQ(caption, c.caption) << c.productId << ": " << text;
        EXPECT_FALSE(text.empty());
        EXPECT_FALSE(plv::components::CStatus::isBusy());
        EXPECT_EQ(filesIn(products), std::set<std::string>{"productstore.xml"}) << c.productId;
    }
    // The path the id's ".." steps would reach must not hold a project either.
    EXPECT_FALSE(fs::exists(root / "sneaky_en-US_de-DE.pvproj"));
    EXPECT_EQ(vexa::get<plv::core::CProductManager>()->getProductTranslationCount(), 0);
}

TEST_F(ProductWizardTest, theLanguagePageFindsTheProductsFilesInItsFolderAndOneLevelBelow) {
    plv::CPanelLanguageSelect panel(frame);
    // Without a product there is no folder to search.
    EXPECT_TRUE(panel.getTranslationFiles(tag("en-US")).empty()) << "no product yet";
    auto product = vexa::makeObject<CProduct>(nullptr, "Painter", "PNT");
    product->setInstallDir(wxString::FromUTF8(painter.string()));
    panel.setProduct(product.get());
    EXPECT_EQ(panel.getProduct(), product.get());
    // For en-US the panel finds painter-en-US in the product folder and help-en-US one level
    // below. For fr-FR it finds only painter-fr-FR.
    EXPECT_EQ(panel.getTranslationFiles(tag("en-US")).size(), 2u);
    EXPECT_EQ(panel.getTranslationFiles(tag("fr-FR")).size(), 1u);
}

}  // namespace
