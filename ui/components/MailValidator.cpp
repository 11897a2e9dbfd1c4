/*
 * Checks that a text field holds exactly one e-mail address. onChar filters keystrokes as they are
 * typed, letting through any character an address might contain plus control and navigation keys.
 * Validate runs the compiled pattern over the whole text when the dialog validates, and on failure
 * logs a localized error, selects the field's text and focuses it.
 */
#include "ui/components/MailValidator.h"

#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cwctype>
#include <string_view>

#include "wxutil/src/wxutil/WxString.h"

namespace plv::components {
namespace {

constexpr char mailPattern[] =
    "[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*@(?:[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?"
    "\\.)+[a-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?";
// Pins the pattern's length, so any edit to the literal must update this count as well.
static_assert(sizeof mailPattern - 1 == 154);

// The punctuation an address may hold besides letters, digits, "@" and ".".
constexpr std::u16string_view addressPunctuation = u"!#$%&'*+/=?^_`{|}~-@.";

}  // namespace

wxBEGIN_EVENT_TABLE(CwxMailValidator, wxValidator)
    EVT_CHAR(CwxMailValidator::onChar)
wxEND_EVENT_TABLE()

CwxMailValidator::CwxMailValidator(bool emptyAllowed)
    : emptyAllowed(emptyAllowed), pattern(std::make_unique<regex::pcre::CRegEx>()) {
    // Compiled once per validator; Clone builds a new validator, so each copy compiles its own
    // pattern.
    pattern->compile(std::string(mailPattern), 0);
}

CwxMailValidator::~CwxMailValidator() = default;

bool CwxMailValidator::Validate(wxWindow*) {
    wxWindow* window = GetWindow();
    if (!window) return true;
    auto* field = dynamic_cast<wxTextEntry*>(window);
    wxString text = field ? field->GetValue() : window->GetLabel();
    if (emptyAllowed && text.empty()) return true;

    std::u16string subject = vexa::fromWxString(text).toU16();
    bool valid = false;
    if (pattern->match(subject)) {
        if (regex::IMatch* whole = pattern->nextMatch()) {
            valid = whole->getStart() == 0 && size_t(whole->getLength()) == subject.size();
            whole->release();
        }
    }
    if (valid) return true;
    wxLogError(wxS("%s"), vexa::localizeWx(vexa::String("plv.components.CwxMailValidator.pleae_enter_a_valid_mail"),
                                           vexa::String("Please enter a valid mail.")));
    if (field) field->SelectAll();
    window->SetFocus();
    return false;
}

bool CwxMailValidator::isAddressCharacter(int keyCode) {
    // Control characters, Delete and every code above 300, where wx keeps special keys such as the
    // arrows, always pass, so editing and navigation keep working.
    if (keyCode < 32 || keyCode > 300 || keyCode == 127) return true;
    if (std::iswalnum(wint_t(keyCode))) return true;
    return addressPunctuation.find(char16_t(keyCode)) != std::u16string_view::npos;
}

// Refuses only characters that no address can hold (blanks, brackets, commas
// and the like): "-", "_", "+" and the other punctuation of addresses can be
// typed, and Validate decides on the whole text.
void CwxMailValidator::onChar(wxKeyEvent& event) {
    if (!GetWindow()) {
        event.Skip();
        return;
    }
    int key = event.GetUnicodeKey() != WXK_NONE ? int(event.GetUnicodeKey()) : event.GetKeyCode();
    if (isAddressCharacter(key)) {
        event.Skip();
        return;
    }
    // Without a call to Skip the character is swallowed and never reaches the text control.
    if (!wxValidator::IsSilent()) wxBell();
}

}  // namespace plv::components
