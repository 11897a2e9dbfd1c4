#include "formats/registry/FormatRegistration.h"

#include "formats/csv/CsvFileFormat.h"
#include "formats/glo/dialog/DialogSettings.h"
#include "formats/ini/dialog/DialogSettings.h"
#include "formats/json/ResJsonFileFormat.h"
#include "formats/kivra/KivraFileFormat.h"
#include "formats/marbolt/MarboltFileFormat.h"
#include "formats/orvlang/OrvLangFileFormat.h"
#include "formats/pvproj/PVProjFileFormat.h"
#include "formats/tmx/TmxFileFormat.h"
#include "formats/xml/XmlFileFormat.h"

namespace plv::formats {

// Explicit calls rather than registering objects in static storage: a static
// library drops objects nothing refers to, and the order of static
// initialisation across files is not defined.
void registerFormats() {
    pvproj::registerPVProjFileFormat();
    orvlang::registerOrvLangFileFormat();
    marbolt::registerMarboltFileFormat();
    kivra::registerKivra3FileFormat();
    kivra::registerKivra2FileFormat();
    kivra::registerKivraFileFormat();
    inifile::registerIniFileFormatWithDialog();
    glofile::registerGloFileFormatWithDialog();
    tmx::registerTmxFileFormat();
    xml::registerXmlFileFormat();
    resjson::registerResJsonFileFormat();
    csvfile::registerCsvFileFormat();
}

}  // namespace plv::formats
