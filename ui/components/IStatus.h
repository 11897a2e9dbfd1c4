// Progress and status of a long operation, told to the user without the
// operation knowing any window: a text, a picture, a progress bar and, where
// the operation allows it, an Abort that it polls.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include "framework/core/Object.h"

namespace plv::core {

// Callers follow one order: optionally setRange, setBitmap, setText; show;
// any number of setProgress, setText, isAborted; hide. Nothing but release
// after hide.
class IStatus : public virtual vexa::IBase {
public:
    virtual void show() = 0;
    virtual void hide() = 0;
    // The progress bar's maximum; its value becomes 0 and the bar is shown.
    virtual void setRange(int maximum) = 0;
    virtual void setProgress(int value) = 0;
    virtual void setTitle(const wxString& text) = 0;
    virtual void setBitmap(const wxBitmap& bitmap) = 0;
    virtual void setText(const wxString& text) = 0;
    // Seen at the poll after the user pressed Abort, and from then on.
    virtual bool isAborted() = 0;
};

}  // namespace plv::core
