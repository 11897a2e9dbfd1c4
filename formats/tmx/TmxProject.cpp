/*
 * Connects a TMX document to the project interface. Loading parses into a fresh CTmxFile, asks for
 * the source and target languages and builds one CTmxTranslation per unit; saving copies the
 * project's header values into the document and writes it. Each entry holds a raw pointer to its
 * project and a shared pointer to its unit, so edits change the document the project holds.
 * Converting another project builds a new document unit by unit. Loading and saving through
 * streams raise CExceptionMethodNotSupported.
 */
#include "formats/tmx/TmxProject.h"

#include <string>

#include "formats/core/ProjectExceptions.h"
#include "formats/tmx/TmxSettings.h"
#include "framework/core/Errors.h"

namespace plv::formats::tmx {

CTmxProject::CTmxProject() : document(newTmxFile()) {}

CTmxProject::~CTmxProject() = default;

vexa::P<core::IProject> newTmxProject() { return vexa::makeObject<CTmxProject>(); }

void CTmxProject::loadFromFile(const vexa::P<vexa::IURI>& uri) {
    // The parse fills a separate document, which is how a failed read leaves the project's
    // document and entries untouched.
    vexa::P<CTmxFile> loaded = newTmxFile();
    loaded->read(uri.get());
    takeOver(loaded);
}

void CTmxProject::takeOver(const vexa::P<CTmxFile>& loaded) {
    std::vector<orv_lang::CLanguageID> languages = loaded->collectLanguages();
    orv_lang::CLanguageID source, target;
    // askLanguages is given the file's languages and the header's source language, and fills
    // source and target. A false return throws before anything of the project has changed.
    if (!vexa::get<ITmxSettings>()->askLanguages(languages, loaded->getSourceLanguage(), source, target))
        throw core::CExceptionCancelled();

    std::vector<vexa::P<CTmxTranslation>> made;
    made.reserve(size_t(loaded->getUnitCount()));
    for (int i = 0; i < loaded->getUnitCount(); ++i) {
        auto translation = vexa::makeObject<CTmxTranslation>(this, loaded->getUnitAt(i));
        // Ids are the unit's position as decimal digits: the thirteenth unit (i = 12) gets u"12".
        // The digits are ASCII, so widening char by char is exact.
        std::string digits = std::to_string(i);
        translation->setId(std::u16string(digits.begin(), digits.end()));
        made.push_back(translation);
    }
    // The entries are built first and installed only here at the end. The swap leaves the old
    // entries in made, which releases them on return.
    setCreationTool(vexa::String::fromU16(loaded->getCreationTool()));
    setCreationToolVersion(vexa::String::fromU16(loaded->getCreationToolVersion()));
    setSourceLanguage(source);
    setTargetLanguage(target);
    document = loaded;
    translations.swap(made);
}

void CTmxProject::loadFromStream(const vexa::P<vexa::IInStream>&) {
    throw core::CExceptionMethodNotSupported(vexa::String("CTmxProject::loadFromStream"));
}

void CTmxProject::saveToStream(const vexa::P<vexa::IOutStream>&) {
    throw core::CExceptionMethodNotSupported(vexa::String("CTmxProject::saveToStream"));
}

// The header is written from the project's values, so a creation tool or source language changed
// on the project reaches the file. The document has no target-language field, so the target
// language is not copied.
void CTmxProject::prepareSave() {
    document->setCreationTool(getCreationTool().toU16());
    document->setCreationToolVersion(getCreationToolVersion().toU16());
    document->setSourceLanguage(getSourceLanguage());
}

void CTmxProject::saveToFile(const vexa::P<vexa::IURI>& uri) {
    prepareSave();
    document->write(uri.get());
}

vexa::P<core::ITranslation> CTmxProject::getTranslationAt(int32_t index) {
    if (index < 0 || size_t(index) >= translations.size())
        throw vexa::CInvalidArgError(vexa::String("index"), vexa::String("CTmxProject::getTranslationAt"));
    return translations[size_t(index)];
}

void CTmxProject::assign(const vexa::P<core::IProject>& other) {
    // Assigning from nothing, or from this project itself, changes nothing.
    if (!other || other.get() == static_cast<core::IProject*>(this)) return;
    orv_lang::CLanguageID source = other->getSourceLanguage();
    orv_lang::CLanguageID target = other->getTargetLanguage();
    // Each text goes into the variant of its language; without two languages
    // the texts could not be told apart when the file is read again.
    if (source.isEmpty() || target.isEmpty() || source.equals(target))
        throw core::CProjectException(
            this, vexa::String("The project cannot be saved as a TMX file: it needs a source and a target "
                               "language that differ."));

    // The copies go into a new document, so an error part-way through leaves the current document
    // and entries in place.
    vexa::P<CTmxFile> made = newTmxFile();
    made->setSourceLanguage(source);
    std::vector<vexa::P<CTmxTranslation>> entries;
    const int32_t count = other->getTranslationCount();
    entries.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        vexa::P<core::ITranslation> entry = other->getTranslationAt(i);
        auto unit = vexa::makeObject<CTmxTranslationUnit>(made.get());
        // An entry of another TMX project is copied through the unit's assign rather than rebuilt
        // from two texts, and setOwnLanguage then gets an empty value.
        if (auto* tmx = dynamic_cast<CTmxTranslation*>(entry.get())) {
            unit->assign(*tmx->getUnit());
            unit->setOwnLanguage({});
        } else {
            // Any other entry becomes a unit of two variants: its default text under the source
            // language and its translation under the target language.
            unit->addVariant(entry->getDefaultText(), source);
            unit->addVariant(entry->getTranslation(), target);
        }
        made->addUnit(unit);
        auto translation = vexa::makeObject<CTmxTranslation>(this, unit);
        translation->setId(entry->getId());
        translation->setComment(entry->getComment());
        entries.push_back(translation);
    }
    // The base properties are copied after the loop; document and entries are replaced last.
    CProjectBase::assign(other);
    document = made;
    translations.swap(entries);
}

vexa::P<core::IProject> CTmxProject::clone() {
    // The copy takes only the base project's properties. It keeps the empty document from its
    // constructor and has no entries.
    auto copy = vexa::makeObject<CTmxProject>();
    copy->CProjectBase::assign(this);
    return copy;
}

CTmxTranslation::CTmxTranslation(CTmxProject* project, const vexa::P<CTmxTranslationUnit>& unit)
    : CTranslationBase(project), owner(project), unit(unit) {}

vexa::P<CTmxTranslationUnitVariant> CTmxTranslation::variantOf(const orv_lang::CLanguageID& language) {
    // The lookup adds the variant when it is missing, so even reading a text can add an empty
    // variant to the unit.
    vexa::P<CTmxTranslationUnitVariant> variant = unit->findVariant(language);
    return variant ? variant : unit->addVariant(std::u16string(), language);
}

// The language is read from the project at each call, so changing the project's source or target
// language switches which variant an entry shows.
std::u16string CTmxTranslation::getDefaultText() { return variantOf(owner->getSourceLanguage())->getText(); }

void CTmxTranslation::setDefaultText(const std::u16string& text) {
    variantOf(owner->getSourceLanguage())->setText(text);
}

std::u16string CTmxTranslation::getTranslation() { return variantOf(owner->getTargetLanguage())->getText(); }

void CTmxTranslation::setTranslation(const std::u16string& text) {
    variantOf(owner->getTargetLanguage())->setText(text);
}

vexa::P<core::ITranslation> CTmxTranslation::clone() {
    // The unit is cloned, so edits to the copy do not reach this entry's variants. The copy keeps
    // the same owner, and its cloned unit is not added to any document's unit list.
    auto copy = vexa::makeObject<CTmxTranslation>(owner, unit->clone());
    copy->assign(this);
    return copy;
}

}  // namespace plv::formats::tmx
