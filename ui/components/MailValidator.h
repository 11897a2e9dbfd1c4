// A validator for text fields that take an e-mail address.
#pragma once

#include <wx/validate.h>

#include <memory>

#include "framework/core/RegExp.h"

namespace plv::components {

class CwxMailValidator : public wxValidator {
public:
    explicit CwxMailValidator(bool emptyAllowed);
    ~CwxMailValidator() override;

    wxObject* Clone() const override { return new CwxMailValidator(emptyAllowed); }
    // The whole text must be one address; otherwise the user is told, and the
    // field is selected and focused.
    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override { return true; }
    bool TransferFromWindow() override { return true; }

    // Whether a typed character can stand in an address at all.
    static bool isAddressCharacter(int keyCode);

private:
    void onChar(wxKeyEvent& event);

    bool emptyAllowed;
    std::unique_ptr<regex::pcre::CRegEx> pattern;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace plv::components
