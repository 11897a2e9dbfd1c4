/*
 * Tests the language id converter, the options dialog and the language select panel by driving
 * their controls directly and reading back control values and stored settings. ToolDialogsTest
 * gives each test its own XDG_CONFIG_HOME folder and restores the old value afterwards, so
 * settings saved by one test cannot reach the next. LanguageIdsProbe and OptionsProbe derive from
 * the dialogs only to reach their protected controls and to add small helpers. Those helpers type
 * into a field, choose in a combo box with its event, or press OK and return the dialog's return
 * code.
 */
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/DialogLanguageIds.h"
#include "app/DialogOptions.h"
#include "app/PanelLanguageSelect.h"
#include "app/tests/ToolsTestSupport.h"
#include "core/ConfigManager.h"
#include "core/SpellCheckManager.h"
#include "ui/common/tests/DialogTestSupport.h"
#include "ui/components/LanguageComboBoxes.h"
#include "ui/components/SpellCheckListCtrl.h"
#include "wxutil/src/wxutil/WxString.h"

namespace {

using orv_lang::CLanguageID;

// Builds a language id from a tag such as "de-AT", read as a language tag rather than as a bare
// ISO code.
CLanguageID tag(const char* text) {
    return CLanguageID(vexa::String(text), orv_lang::ByLanguageTag);
}

// A null name becomes an empty wxString, so a box with nothing selected reads as "" and matches a
// default-constructed LanguageFields.
wxString wx(const char16_t* text) {
    return text ? vexa::toWxString(vexa::String(text)) : wxString();
}

// Returns whatever findChild yields for the first child of type W whose label equals the given
// text.
template <class W>
W* named(wxWindow* root, const wxString& label) {
    return common::test::findChild<W>(root, [&](W* w) { return w->GetLabel() == label; });
}

class ToolDialogsTest : public plv::test::ShellTest<> {
protected:
    // Each test starts from an empty configuration: what tests before it
    // saved stays in their own folder.
    void SetUp() override {
        // The base set-up may skip the test; in that case configHome stays empty and TearDown sees
        // that and leaves the environment alone.
        ShellTest::SetUp();
        if (IsSkipped()) return;
        // The old value is kept so TearDown can put it back, or unset the variable if there was
        // none.
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        if (previous) previousConfigHome = previous;
        // The process id plus a running counter keeps folders apart across processes and across
        // tests in one process; for example, pid 4242 in its third test gives
        // "plv-tools-config-4242-3".
        configHome = std::filesystem::temp_directory_path() /
                     ("plv-tools-config-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(configHome);
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        // The reset comes only once the variable points at the fresh folder, so each test starts
        // from an empty configuration.
        registryResetForTesting();
    }
    void TearDown() override {
        // Pending idle work runs while the test's configuration folder still exists and the
        // variable still points at it.
        wxTheApp->ProcessIdle();
        if (configHome.empty()) return;
        if (previousConfigHome)
            setenv("XDG_CONFIG_HOME", previousConfigHome->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        registryResetForTesting();
        // The error_code overload keeps a failed removal from throwing during teardown.
        std::error_code ignored;
        std::filesystem::remove_all(configHome, ignored);
    }

    std::filesystem::path configHome;
    std::optional<std::string> previousConfigHome;
    // Shared by every fixture instance in the process, so each SetUp gets a new number.
    static inline int counter = 0;
};

// The fields of the language-id converter, read in one go.
struct LanguageFields {
    // The converter's six visible values; the defaulted == compares all of them at once, and an
    // empty struct means every field is blank.
    wxString language, code2, code3, country, countryCode, lcid;
    bool operator==(const LanguageFields&) const = default;
};

// Google Test calls this to print LanguageFields in failure messages, one field after another,
// separated by " | ".
void PrintTo(const LanguageFields& f, std::ostream* out) {
    *out << f.language << " | " << f.code2 << " | " << f.code3 << " | " << f.country << " | " << f.countryCode
         << " | " << f.lcid;
}

// Derives from the dialog only to make its protected controls public and to add input helpers.
class LanguageIdsProbe : public plv::CDialogLanguageIds {
public:
    using CDialogLanguageIds::CDialogLanguageIds;
    // The language and country come from the combo boxes' selections, and the codes and LCID come
    // from the text fields.
    LanguageFields fields() const {
        return {wx(languageBox->getSelectedLanguage().getLanguageName()), languageCode2Field->GetValue(),
                languageCode3Field->GetValue(), wx(countryBox->getSelectedCountry().getCountryName()),
                countryCodeField->GetValue(), lcidField->GetValue()};
    }
    // Typing: the field changes and tells its handler, as a key press would.
    void type(wxTextCtrl* field, const wxString& text) { field->SetValue(text); }
    // Any box other than languageBox is treated as the country box. Selecting by code is not a
    // user action, so a wxEVT_COMBOBOX event is sent by hand to reach the dialog's handler the way
    // a real choice would.
    void choose(wxComboBox* box, const CLanguageID& id) {
        if (box == languageBox) languageBox->selectLanguage(id);
        else countryBox->selectCountry(id);
        wxCommandEvent event(wxEVT_COMBOBOX, box->GetId());
        // Handlers that ask GetEventObject get the box itself.
        event.SetEventObject(box);
        box->ProcessWindowEvent(event);
    }
    using CDialogLanguageIdBase::countryBox;
    using CDialogLanguageIdBase::countryCodeField;
    using CDialogLanguageIdBase::languageBox;
    using CDialogLanguageIdBase::languageCode2Field;
    using CDialogLanguageIdBase::languageCode3Field;
    using CDialogLanguageIdBase::lcidField;
};

TEST_F(ToolDialogsTest, languageIdsFillTheFieldsThatFollowFromAChange) {
    // The expected LCIDs are computed through CLanguageID, not written as numbers, and formatted
    // in decimal as the field shows them.
    const wxString germanLcid = wxString::Format("%d", tag("de-DE").getLCID());
    const wxString germanOnlyLcid = wxString::Format("%d", CLanguageID(vexa::String("de"), orv_lang::ByISO639_1).getLCID());
    const wxString usLcid = wxString::Format("%d", CLanguageID(vexa::String("US"), orv_lang::ByISO3166).getLCID());
    LanguageIdsProbe dialog(nullptr);
    EXPECT_EQ(dialog.GetTitle(), "Language ID Converter");
    // A fresh dialog shows nothing in any field or box.
    const LanguageFields empty = dialog.fields();
    EXPECT_EQ(empty, LanguageFields{});

    dialog.type(dialog.languageCode2Field, "de");
    // A two-letter language code alone fills the language name, the three-letter code and the LCID
    // of the language without a country, and leaves the country empty.
    EXPECT_EQ(dialog.fields(), (LanguageFields{"German", "de", "deu", "", "", germanOnlyLcid}));

    // Unknown codes and texts that are no locale id change nothing.
    for (auto [field, text] : {std::pair{dialog.languageCode2Field, "qq"}, std::pair{dialog.languageCode3Field, "xyz"},
                               std::pair{dialog.lcidField, "abc"}, std::pair{dialog.lcidField, "99999"}}) {
        // For each rejected text, only the typed field itself changes. The ternary picks which
        // member of the expected copy takes the text; "99999" in the LCID field, for example,
        // leaves everything as before except lcid.
        const LanguageFields before = dialog.fields();
        dialog.type(field, text);
        LanguageFields expected = before;
        (field == dialog.languageCode2Field ? expected.code2
         : field == dialog.languageCode3Field ? expected.code3
                                              : expected.lcid) = text;
        EXPECT_EQ(dialog.fields(), expected) << text;
    }

    // A valid LCID fills every field, both language and country.
    dialog.type(dialog.lcidField, "1031");
    EXPECT_EQ(dialog.fields(), (LanguageFields{"German", "de", "deu", "Germany", "DE", "1031"}));

    // A country code keeps German as the language but sets the LCID to that of the country alone,
    // built from "US" by ISO 3166.
    dialog.type(dialog.countryCodeField, "US");
    EXPECT_EQ(dialog.fields(), (LanguageFields{"German", "de", "deu", "United States", "US", usLcid}));

    // Only the language code and name are checked after a three-letter code.
    dialog.type(dialog.languageCode3Field, "fra");
    EXPECT_EQ(dialog.fields().code2, "fr");
    EXPECT_EQ(dialog.fields().language, "French");
}

TEST_F(ToolDialogsTest, languageIdsCombosGiveTheCodesAndTheirCombination) {
    LanguageIdsProbe dialog(nullptr);
    dialog.choose(dialog.languageBox, tag("de-DE"));
    // Without a country the locale id stays as it was.
    EXPECT_EQ(dialog.fields(), (LanguageFields{"German", "de", "deu", "", "", ""}));
    // With both combos set, the codes and the LCID of the whole pair appear.
    dialog.choose(dialog.countryBox, tag("de-AT"));
    EXPECT_EQ(dialog.fields(), (LanguageFields{"German", "de", "deu", "Austria", "AT",
                                               wxString::Format("%d", tag("de-AT").getLCID())}));
    EXPECT_TRUE(dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK))) << "OK ends it through the toolkit";
}

// ---- Options ---------------------------------------------------------------

class OptionsProbe : public plv::CDialogOptions {
public:
    using CDialogOptions::CDialogOptions;
    using CDialogOptionsBase::commentField;
    using CDialogOptionsBase::diffCheck;
    using CDialogOptionsBase::findCheck;
    using CDialogOptionsBase::mailField;
    using CDialogOptionsBase::notebook;
    using CDialogOptionsBase::okButton;
    using CDialogOptionsBase::splashCheck;
    using CDialogOptionsBase::spellingCheck;
    using CDialogOptionsBase::translatorField;
    using CDialogOptionsBase::uninstallButton;
    using CDialogOptionsBase::verifyCheck;
    using CDialogOptionsBase::installButton;
    // The return code is cleared first, so an OK the dialog refuses leaves 0 and
    // optionsRefuseAnInvalidMailOnItsPage can tell the two outcomes apart.
    int ok() {
        SetReturnCode(0);
        common::test::click(okButton);
        return GetReturnCode();
    }
};

TEST_F(ToolDialogsTest, optionsOpenWithTheDefaultsOfAnEmptyConfiguration) {
    OptionsProbe dialog(nullptr, plv::CDialogOptions::pageGeneral);
    EXPECT_EQ(dialog.GetTitle(), "Options");
    EXPECT_EQ(dialog.notebook->GetSelection(), 0);
    EXPECT_TRUE(dialog.splashCheck->GetValue());
    EXPECT_TRUE(dialog.verifyCheck->GetValue());
    EXPECT_TRUE(dialog.diffCheck->GetValue());
    EXPECT_TRUE(dialog.spellingCheck->GetValue());
    EXPECT_TRUE(dialog.findCheck->GetValue());
    EXPECT_EQ(wx(dialog.getLanguageBox()->getSelectedLanguage().getLanguageName()), "English");
    EXPECT_EQ(wx(dialog.getCountryBox()->getSelectedCountry().getCountryName()), "United States");
    EXPECT_TRUE(dialog.translatorField->GetValue().empty());
    EXPECT_TRUE(dialog.mailField->GetValue().empty());

    OptionsProbe personal(nullptr, plv::CDialogOptions::pagePersonal);
    EXPECT_EQ(personal.notebook->GetSelection(), 3);
}

TEST_F(ToolDialogsTest, optionsEnableTheirControlsFromTheSwitches) {
    OptionsProbe dialog(nullptr, plv::CDialogOptions::pageSpelling);
    dialog.Show();
    struct Case {
        bool spelling, find;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const Case& c : cases) {
        dialog.spellingCheck->SetValue(c.spelling);
        dialog.findCheck->SetValue(c.find);
        // Setting a checkbox value sends no event; the recursive update-UI pass is what runs the
        // handlers that enable or disable the dependent controls.
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_EQ(dialog.installButton->IsEnabled(), c.spelling);
        EXPECT_EQ(dialog.getDictionaryList()->IsEnabled(), c.spelling);
        // Nothing is selected in the dictionary list.
        EXPECT_FALSE(dialog.uninstallButton->IsEnabled());
        EXPECT_EQ(dialog.getLanguageBox()->IsEnabled(), c.find);
        EXPECT_EQ(dialog.getCountryBox()->IsEnabled(), c.find);
    }
    dialog.Hide();
}

TEST_F(ToolDialogsTest, optionsLastAcrossARestartAndNeverStoreAHalfLanguage) {
    {
        // The two blocks stand for two runs of the program, each in its own factory scope.
        vexa::CPrivateObjFactoryScope firstRun;
        OptionsProbe dialog(nullptr, plv::CDialogOptions::pageGeneral);
        dialog.splashCheck->SetValue(false);
        dialog.diffCheck->SetValue(false);
        dialog.translatorField->SetValue(wxString::FromUTF8("Jörg Übersetzer"));
        dialog.mailField->SetValue("joerg@example.org");
        dialog.commentField->SetValue("Second pass");
        dialog.getLanguageBox()->selectLanguage(tag("de-AT"));
        dialog.getCountryBox()->selectCountry(tag("de-AT"));
        // Accepting stores every value set above, including a non-ASCII translator name.
        EXPECT_EQ(dialog.ok(), plv::CDialogOptions::accepted);
    }
    // The program ends without writing anything more; the next one starts.
    registryResetForTesting();
    {
        vexa::CPrivateObjFactoryScope secondRun;
        OptionsProbe dialog(nullptr, plv::CDialogOptions::pageGeneral);
        EXPECT_FALSE(dialog.splashCheck->GetValue());
        EXPECT_FALSE(dialog.diffCheck->GetValue());
        EXPECT_TRUE(dialog.verifyCheck->GetValue());
        EXPECT_EQ(dialog.translatorField->GetValue(), wxString::FromUTF8("Jörg Übersetzer"));
        EXPECT_EQ(dialog.mailField->GetValue(), "joerg@example.org");
        EXPECT_EQ(dialog.commentField->GetValue(), "Second pass");
        EXPECT_EQ(wx(dialog.getCountryBox()->getSelectedCountry().getCountryName()), "Austria");
        // The whole choice is stored as one tag under default_source_langid.
        EXPECT_EQ(vexa::get<plv::core::CConfigManager>()->readString("default_source_langid", ""), "de-AT");

        // A language without its country, or a country without its language,
        // keeps the last whole choice.
        for (const char* half : {"language", "country"}) {
            // The first pass clears the language and sets a French country; the second sets a
            // French language and clears the country. Both are accepted, yet the stored tag must
            // stay "de-AT".
            if (std::string(half) == "language") {
                dialog.getLanguageBox()->SetSelection(0);
                dialog.getCountryBox()->selectCountry(tag("fr-FR"));
            } else {
                dialog.getLanguageBox()->selectLanguage(tag("fr-FR"));
                dialog.getCountryBox()->SetSelection(0);
            }
            EXPECT_EQ(dialog.ok(), plv::CDialogOptions::accepted);
            EXPECT_EQ(vexa::get<plv::core::CConfigManager>()->readString("default_source_langid", ""), "de-AT")
                << half;
        }
    }
}

TEST_F(ToolDialogsTest, optionsRefuseAnInvalidMailOnItsPage) {
    OptionsProbe dialog(nullptr, plv::CDialogOptions::pageGeneral);
    // The stored name is read before the attempt, so the check afterwards shows that nothing was
    // written.
    const wxString before = vexa::get<plv::core::CConfigManager>()->readString("/translator/name", "");
    dialog.mailField->SetValue("not a mail");
    dialog.translatorField->SetValue("Ann");
    // Silences log output for the refused OK.
    wxLogNull quiet;
    EXPECT_EQ(dialog.ok(), 0) << "the dialog stays open";
    // On refusal the dialog switches to the page that holds the mail field.
    EXPECT_EQ(dialog.notebook->GetSelection(), plv::CDialogOptions::pagePersonal);
    // The valid translator name entered together with the bad mail is not saved either: a refused
    // OK stores nothing.
    EXPECT_EQ(vexa::get<plv::core::CConfigManager>()->readString("/translator/name", ""), before);

    dialog.mailField->SetValue("");
    EXPECT_EQ(dialog.ok(), plv::CDialogOptions::accepted) << "an empty mail is allowed";
    EXPECT_EQ(vexa::get<plv::core::CConfigManager>()->readString("/translator/name", ""), "Ann");
}

TEST_F(ToolDialogsTest, optionsReportAFileThatIsNoDictionary) {
    const std::filesystem::path file = plv::test::useTemporaryHome() / "words.txt";
    std::ofstream(file) << "no dictionary";
    OptionsProbe dialog(nullptr, plv::CDialogOptions::pageSpelling);
    const int rows = dialog.getDictionaryList()->GetItemCount();
    // wxTEST_DIALOG runs the install and expects exactly one modal wxMessageDialog; the Drive
    // lambda checks its text and answers it with wxID_OK.
    wxTEST_DIALOG(dialog.installDictionaryFile(wxString::FromUTF8(file.string())),
                  common::test::Drive<wxMessageDialog>([](wxMessageDialog* box) {
                      EXPECT_EQ(box->GetMessage(), "The file format is not supported.");
                      return wxID_OK;
                  }));
    // The rejected file adds no row to the dictionary list.
    EXPECT_EQ(dialog.getDictionaryList()->GetItemCount(), rows);
}

// ---- Language select panel -------------------------------------------------

TEST_F(ToolDialogsTest, languagePanelStartsFromTheLastChoiceAndAcceptsOnlyWholeDistinctLanguages) {
    // Parent frame for both panels, destroyed after they are gone.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "languages");
    {
        // The stored target tag is lower case, yet it is read back as de-DE; the source falls back
        // to en-US.
        vexa::get<plv::core::CConfigManager>()->writeString("langid", "de-de");
        plv::CPanelLanguageSelect panel(frame);
        EXPECT_TRUE(panel.getSourceLanguage().equals(tag("en-US")));
        EXPECT_TRUE(panel.getTargetLanguage().equals(tag("de-DE")));
        EXPECT_TRUE(panel.isComplete());

        // Two languages of the same language but different countries, en-GB and en-US, count as
        // distinct. The same pair on both sides, or a missing country on either side, makes the
        // panel incomplete.
        struct Case {
            const char* source;
            const char* target;
            bool sourceCountry, targetCountry;
            bool complete;
        } cases[] = {
            {"en-US", "de-DE", true, true, true},   {"en-GB", "en-US", true, true, true},
            {"de-DE", "de-DE", true, true, false},  {"en-US", "de-DE", false, true, false},
            {"en-US", "de-DE", true, false, false},
        };
        for (const Case& c : cases) {
            panel.getSourceLanguageBox()->selectLanguage(tag(c.source));
            panel.getTargetLanguageBox()->selectLanguage(tag(c.target));
            // A default CLanguageID clears the country selection.
            panel.getSourceCountryBox()->selectCountry(c.sourceCountry ? tag(c.source) : CLanguageID());
            panel.getTargetCountryBox()->selectCountry(c.targetCountry ? tag(c.target) : CLanguageID());
            EXPECT_EQ(panel.isComplete(), c.complete) << c.source << " " << c.target;
        }
        // The panel closes with a half source and a whole target.
        panel.getSourceLanguageBox()->selectLanguage(tag("fr-FR"));
        panel.getSourceCountryBox()->SetSelection(0);
        panel.getTargetLanguageBox()->selectLanguage(tag("it-IT"));
        panel.getTargetCountryBox()->selectCountry(tag("it-IT"));
    }
    {
        // The second panel shows that each side is stored on its own when the first panel is
        // destroyed: the whole target it-IT is kept, while the half source falls back to en-US.
        plv::CPanelLanguageSelect panel(frame);
        EXPECT_TRUE(panel.getSourceLanguage().equals(tag("en-US"))) << "a half choice is not remembered";
        EXPECT_TRUE(panel.getTargetLanguage().equals(tag("it-IT")));
    }
    frame->Destroy();
}

}  // namespace
