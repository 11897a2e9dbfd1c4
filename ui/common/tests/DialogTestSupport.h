// Driving dialogs in tests: a modal expectation that runs the test's own
// steps on the dialog, and finding and clicking its controls.
#pragma once

#include <wx/button.h>
#include <wx/testing.h>
#include <wx/window.h>

#include <functional>

namespace common::test {

// Expects a modal dialog of type T; the action plays the user and returns
// what ShowModal gives back.
template <class T>
class Drive : public wxExpectModalBase<T, Drive<T>> {
public:
    explicit Drive(std::function<int(T*)> action) : action(std::move(action)) {}

protected:
    int OnInvoked(T* dialog) const override { return action(dialog); }

private:
    std::function<int(T*)> action;
};

template <class W>
W* findChild(wxWindow* root, const std::function<bool(W*)>& wanted = [](W*) { return true; }) {
    for (wxWindow* child : root->GetChildren()) {
        if (auto* found = dynamic_cast<W*>(child); found && wanted(found)) return found;
        if (W* deeper = findChild<W>(child, wanted)) return deeper;
    }
    return nullptr;
}

inline wxButton* findButton(wxWindow* root, const wxString& label) {
    return findChild<wxButton>(root, [&](wxButton* b) { return b->GetLabel() == label; });
}

inline void click(wxButton* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

}  // namespace common::test
