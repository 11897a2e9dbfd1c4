/*
 * Parses the address and passes it to the default browser only if its scheme is http or https in
 * any letter case and it has a server part.
 */
#include "ui/common/DialogHelpers.h"

#include <wx/uri.h>
#include <wx/utils.h>

namespace common::dialog::wx {

bool openWebLink(const wxString& address) {
    wxURI uri(address);
    const wxString scheme = uri.GetScheme().Lower();
    if ((scheme != wxS("http") && scheme != wxS("https")) || uri.GetServer().empty()) return false;
    return wxLaunchDefaultBrowser(address);
}

}  // namespace common::dialog::wx
