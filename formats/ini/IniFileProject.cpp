/*
 * Maps the lines of an INI file onto translation entries and back. loadFromFile reads the whole
 * file into a CIniFile and asks the installed IIniSettingsSource for the pattern, quote and codec.
 * It then turns each entry, top-level ones first and then each group's in order, into a
 * CIniFileTranslation through createTranslation, and only afterwards swaps the entries and
 * settings in. saveToFile asks again, builds a fresh CIniFile with one line per entry, refuses any
 * line that isReadableEntry rejects, and writes the file as UTF-16 little-endian. assign and clone
 * copy entries one by one into new CIniFileTranslation objects owned by the receiving project.
 */
#include "formats/ini/IniFileProject.h"

#include "formats/core/ProjectExceptions.h"
#include "formats/text/IniFile.h"
#include "formats/text/TextFile.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/URI.h"
#include "framework/win32/Pathes.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::formats::inifile {

namespace {

std::u16string u16(const wxString& text) {
    return vexa::fromWxString(text).toU16();
}

wxString wx(const std::u16string& text) {
    return vexa::toWxString(vexa::String::fromU16(text));
}

// CIniFile loads and saves through a wxFileName, so the URI is turned into a local path first.
wxString nativePath(vexa::IURI* uri) {
    return vexa::toWxString(core::localPathOf(uri));
}

// The quote is one character: a text that begins and ends with it loses its
// first and last character, and the quote alone becomes empty.
wxString unquoted(const wxString& text, const wxString& quote) {
    if (text.empty() || !text.StartsWith(quote) || !text.EndsWith(quote)) return text;
    // With the quote ', the text 'abc' gives abc, while 'abc is returned unchanged because it does
    // not end with the quote.
    return text.length() < 2 ? wxString() : text.Mid(1, text.length() - 2);
}

// The default Creator yields a null source, so until a program or test installs one, every load
// and save fails here with a CProjectException.
bool askSettings(core::IProject* project, SIniSettings& chosen) {
    vexa::P<IIniSettingsSource> source = vexa::get<IIniSettingsSource>();
    if (!source) throw core::CProjectException(project, vexa::String("No settings dialog is installed for INI files."));
    return source->askSettings(chosen);
}

[[noreturn]] void throwUnwritable(core::IProject* project, const std::u16string& id) {
    vexa::String message = vexa::localize(
        vexa::String("plv.formats.inifile.CIniFileProject.unwritable_entry"),
        vexa::String("The entry '%ID%' cannot be saved as an INI line: its key is empty, begins with white space or "
                     "\"[\", or holds \"=\", \";\" or a line break."));
    // %ID% is replaced after localizing, so a translated message must keep that placeholder for
    // the entry's id to appear in it.
    throw core::CProjectException(project, message.replace(vexa::String("%ID%"), vexa::String::fromU16(id)));
}

}  // namespace

CIniFileProject::CIniFileProject() = default;
CIniFileProject::~CIniFileProject() = default;

vexa::P<core::ITranslation> CIniFileProject::getTranslationAt(int32_t index) {
    // at() throws std::out_of_range for an index past the end; a negative index becomes a huge
    // size_t and throws the same way.
    return translations.at(size_t(index));
}

vexa::P<core::ITranslation> CIniFileProject::createTranslation(components::CIniFileEntry& entry,
                                                                const SIniSettings& chosen) {
    wxString id, defaultText, translation;
    const wxString pattern = chosen.pattern;
    // The pattern decides which of key and value fill the id, source text and translation. For
    // SOURCE_TEXT=TRANSLATION the key serves as both id and source text. A pattern matching none
    // of the three leaves all three texts empty.
    if (pattern == patternIdTranslation) {
        id = entry.getKey();
        translation = entry.getValue();
    } else if (pattern == patternSourceTranslation) {
        id = entry.getKey();
        defaultText = entry.getKey();
        translation = entry.getValue();
    } else if (pattern == patternIdSource) {
        id = entry.getKey();
        defaultText = entry.getValue();
    }
    // Decoding comes before unquoting, so the quote test sees decoded text: with the backslash
    // codec the value '\'abc' decodes to ''abc' and then loses its outer quotes, giving 'abc.
    if (chosen.codec) {
        id = chosen.codec->decode(id);
        defaultText = chosen.codec->decode(defaultText);
        translation = chosen.codec->decode(translation);
    }
    // The id is never unquoted. With SOURCE_TEXT=TRANSLATION and a double quote, the key "Open"
    // therefore keeps its quotes as the id, while the source text becomes Open.
    if (!chosen.quote.empty()) {
        translation = unquoted(translation, chosen.quote);
        defaultText = unquoted(defaultText, chosen.quote);
    }
    auto made = vexa::makeObject<CIniFileTranslation>(this);
    made->setDefaultText(u16(defaultText));
    made->setId(u16(id));
    made->setTranslation(u16(translation));
    return made;
}

void CIniFileProject::loadFromFile(const vexa::P<vexa::IURI>& uri) {
    // Read into a model of its own first: an unreadable file or a cancelled
    // question must not leave an empty project that a later save would
    // write over the real file.
    auto ini = vexa::makeObject<components::CIniFile>();
    if (!ini->load(wxFileName(nativePath(uri.get())), components::CTextFile::encodingAuto))
        throw core::CExceptionErrorLoadingFile(uri.get());
    SIniSettings chosen;
    if (!askSettings(this, chosen)) throw core::CExceptionCancelled();

    std::vector<vexa::P<core::ITranslation>> read;
    read.reserve(size_t(ini->getEntryCount()));
    // Top-level entries come before all grouped ones, and groups follow in file order. Group names
    // are not kept, and equal keys in different groups each become a separate entry.
    for (int32_t i = 0, n = ini->getEntryCount(); i < n; ++i) read.push_back(createTranslation(*ini->getEntry(i), chosen));
    for (int32_t g = 0, groups = ini->getGroupCount(); g < groups; ++g) {
        auto group = ini->getGroup(g);
        for (int32_t i = 0, n = group->getEntryCount(); i < n; ++i)
            read.push_back(createTranslation(*group->getEntry(i), chosen));
    }
    // The project changes only here, after the file was read and the question answered. The source
    // language becomes the neutral language, which getSourceLanguage reports as empty.
    translations = std::move(read);
    settings = chosen;
    orv_lang::CLanguageID neutral;
    neutral.constructNeutral();
    setSourceLanguage(neutral);
}

void CIniFileProject::loadFromStream(const vexa::P<vexa::IInStream>&) {
    // Only files are supported; loading from a stream always throws.
    throw core::CExceptionMethodNotSupported(vexa::String("CIniFileProject::loadFromStream"));
}

void CIniFileProject::saveToFile(const vexa::P<vexa::IURI>& uri) {
    SIniSettings chosen;
    // Settings are asked on every save and stored before any entry is checked, so getSettings
    // reports them even when an entry is refused further down.
    if (!askSettings(this, chosen)) throw core::CExceptionCancelled();
    settings = chosen;

    // Quotes are added outside the codec, so a quote inside the text is escaped while the
    // surrounding ones stay literal: with the backslash codec and the quote ', the translation
    // 'abc is written as '\'abc'.
    auto encode = [&](const std::u16string& text) {
        return chosen.codec ? chosen.codec->encode(wx(text)) : wx(text);
    };
    const wxString& q = chosen.quote;
    auto ini = vexa::makeObject<components::CIniFile>();
    for (const auto& translation : translations) {
        wxString key, value;
        // Only SOURCE_TEXT=TRANSLATION quotes the key, matching the load, which unquotes the
        // source text but never the id. The else branch writes id=translation for ID=TRANSLATION
        // and for any unknown pattern.
        if (chosen.pattern == patternSourceTranslation) {
            key = q + encode(translation->getDefaultText()) + q;
            value = q + encode(translation->getTranslation()) + q;
        } else if (chosen.pattern == patternIdSource) {
            key = encode(translation->getId());
            value = q + encode(translation->getDefaultText()) + q;
        } else {
            key = encode(translation->getId());
            value = q + encode(translation->getTranslation()) + q;
        }
        // Keys and values are written as they are, so a line that would read
        // back as another entry, or as none, is refused before anything is
        // written.
        if (!components::CIniFile::isReadableEntry(key, value)) throwUnwritable(this, translation->getId());
        ini->addEntry(key, value);
    }
    // The file is written only after every entry has passed the check, and always as UTF-16
    // little-endian, whatever encoding was read.
    ini->save(wxFileName(nativePath(uri.get())), components::CTextFile::encodingUTF16LittleEndian);
}

void CIniFileProject::saveToStream(const vexa::P<vexa::IOutStream>&) {
    throw core::CExceptionMethodNotSupported(vexa::String("CIniFileProject::saveToStream"));
}

void CIniFileProject::assign(const vexa::P<core::IProject>& other) {
    // The base copies the properties and the entries are rebuilt here, so a null other leaves the
    // project with no entries.
    CProjectBase::assign(other);
    translations.clear();
    if (!other) return;
    for (int32_t i = 0, n = other->getTranslationCount(); i < n; ++i) {
        auto made = vexa::makeObject<CIniFileTranslation>(this);
        // Each entry, whatever its own format, becomes a new CIniFileTranslation owned by this
        // project and takes over its texts through assign.
        made->assign(other->getTranslationAt(i));
        translations.push_back(made);
    }
}

vexa::P<core::IProject> CIniFileProject::clone() {
    // A clone goes through assign, so it gets properties and entries but not the stored settings;
    // those are asked anew on its next save.
    auto copy = newIniFileProject();
    copy->assign(this);
    return copy;
}

vexa::P<core::ITranslation> CIniFileTranslation::clone() {
    // The copy belongs to the same project as this entry, not to a new one.
    auto copy = vexa::makeObject<CIniFileTranslation>(getProject().get());
    copy->assign(this);
    return copy;
}

vexa::P<CIniFileProject> newIniFileProject() {
    return vexa::makeObject<CIniFileProject>();
}

}  // namespace plv::formats::inifile
