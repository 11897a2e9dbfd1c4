// The toolkit asks its translations object, not its locale, for the texts it
// shows itself (standard buttons, captions of its common dialogs). This loader
// answers the toolkit's own catalogue with the texts of our language packs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/translation.h>

namespace wxutil {

// A catalogue in the toolkit's binary message-catalogue layout: the texts
// (UTF-8) by their English originals; pairs with an empty original are left
// out, as that place holds the catalogue's header.
std::string buildMessageCatalog(std::vector<std::pair<std::string, std::string>> texts);

class CTranslationsLoader : public wxTranslationsLoader {
public:
    // `localeName` is the toolkit's name of the language ("de_DE"); `texts`
    // pairs each English original with its text in that language.
    CTranslationsLoader(const wxString& localeName, std::vector<std::pair<std::string, std::string>> texts);

    // Whatever language the toolkit asks for, the catalogue holds the texts of
    // the current UI language; other catalogues than the toolkit's own are
    // none of ours.
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& language) override;
    wxArrayString GetAvailableTranslations(const wxString& domain) const override;

    static bool isToolkitDomain(const wxString& domain);

private:
    wxString localeName;
    std::string catalog;
};

}  // namespace wxutil
