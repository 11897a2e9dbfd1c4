/*
 * Presents a chunked language document as an editable translation project. Each
 * COrvLangTranslation entry ties a default-text resource in the source map to its counterpart in
 * the target map. Loading opens the document through the factory, then rebuilds the entries and
 * the project properties from the target map. Saving writes those properties back onto the target
 * map and lets the document save itself. The language setters keep the collection's locales and
 * maps in step and rebuild the entries whenever the texts they point to change; streams are
 * refused, so only files are read and written.
 */
#include "formats/orvlang/OrvLangProject.h"

#include "core/TranslationFilterID.h"
#include "formats/core/LanguageFileHelpers.h"
#include "formats/core/ProjectExceptions.h"
#include "formats/orvlang/OrvLangFactory.h"
#include "formats/resource/ResourceFactory.h"
#include "framework/core/Errors.h"
#include "framework/core/GlobalObjFactory.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::formats::orvlang {

namespace {

using parlavo::format::IFormat;
using parlavo::resource::CLocale;
using parlavo::resource::CResourceCollection;
using parlavo::resource::CResourceMap;
using parlavo::resource::IResource;
using parlavo::resource::IStringArrayResource;
using parlavo::resource::IStringResource;

// The project properties as the target map keeps them.
constexpr char commentKey[] = "orvlang.format.comment";
// These four, and the two name keys below, are the format's own file property names, so the format
// turns them into its chunks and fills them again on reading.
constexpr char versionKey[] = "orvlang.format.application.version";
constexpr char nameKey[] = "orvlang.format.application.name";
// These four keys have no chunk of their own in the format; they live only among the target map's
// properties.
constexpr char authorKey[] = "ORV_LANG_AUTHOR";
constexpr char mailKey[] = "ORV_LANG_MAIL";
constexpr char creationToolKey[] = "ORV_LANG_CREATION_TOOL";
constexpr char creationToolVersionKey[] = "ORV_LANG_CREATION_TOOL_VERSION";
constexpr char languageNameKey[] = "orvlang.format.language.name";
constexpr char countryNameKey[] = "orvlang.format.country.name";

// A null pointer gives an empty string rather than a string built from null.
vexa::String textOf(const char16_t* text) {
    return text ? vexa::String(text) : vexa::String();
}

// The locale text is tried as a language tag first, and as an ISO 639-1 code only when the tag
// yields an empty id.
orv_lang::CLanguageID languageOf(CLocale* locale) {
    vexa::String text = locale->toString();
    orv_lang::CLanguageID language(text, orv_lang::ByLanguageTag);
    if (language.isEmpty()) language.constructFromString(text, orv_lang::ByISO639_1);
    return language;
}

bool isEnglishUS(const orv_lang::CLanguageID& language) {
    // This is built once, at the first call, and shared by all later calls.
    static const orv_lang::CLanguageID english(vexa::String("en-US"), orv_lang::ByLanguageTag);
    return language.compare(english) == 0;
}

}  // namespace

// The verifier is given the collector, so it checks placeholders against what that collector
// gathers.
COrvLangProject::COrvLangProject()
    : placeholderCollector(newPlaceholderCollector()),
      placeholderVerifier(newPlaceholderVerifier(placeholderCollector.get())) {}

// The project works on a clone, so edits never reach the caller's document; the entries are built
// by the caller, as clone() does.
COrvLangProject::COrvLangProject(IFormat* original) : COrvLangProject() {
    if (original) document = original->clone();
}

COrvLangProject::~COrvLangProject() = default;

void COrvLangProject::loadFromFile(const vexa::P<vexa::IURI>& uri) {
    // The entries are built before the document is replaced. If they cannot be built, the project
    // keeps its previous document and entries.
    vexa::P<IFormat> loaded = parlavo::format::orvlang::newOrvLangFactory()->openFormat(uri.get());
    buildTranslations(loaded.get());
    document = loaded;
}

void COrvLangProject::loadFromStream(const vexa::P<vexa::IInStream>&) {
    throw core::CExceptionMethodNotSupported(vexa::String("COrvLangProject::loadFromStream"));
}

void COrvLangProject::saveToStream(const vexa::P<vexa::IOutStream>&) {
    throw core::CExceptionMethodNotSupported(vexa::String("COrvLangProject::saveToStream"));
}

// This runs first in every caller, so a language an OrvLang file cannot name throws before any map
// or locale is changed.
vexa::P<CLocale> COrvLangProject::localeFor(const orv_lang::CLanguageID& language) {
    vexa::String text = language.toString();
    vexa::P<CLocale> locale = CLocale::fromString(text);
    // The file names its languages by their codes: the neutral language or
    // a country alone would leave it without one.
    if (!locale || locale->getLanguageCode()->isEmpty())
        throw core::CProjectException(
            this, vexa::String("The language \"") + text + "\" has no language code that an OrvLang file can store.");
    return locale;
}

// The document is made on first need, with one empty map in whatever source locale the new
// document has, so that later setters and saves find a source map.
vexa::P<IFormat> COrvLangProject::requireDocument() {
    if (!document) {
        document = parlavo::format::orvlang::newOrvLangFactory()->createFormatById(
            vexa::String(parlavo::format::orvlang::orvLangFormatId));
        vexa::P<CResourceCollection> resources = document->getResources();
        resources->addMap(vexa::makeObject<CResourceMap>(resources->getSourceLocale().get()).get());
    }
    return document;
}

void COrvLangProject::saveToFile(const vexa::P<vexa::IURI>& uri) {
    // The target locale is resolved before anything is touched; an unusable target language throws
    // with the document unchanged.
    vexa::P<CLocale> locale = localeFor(getTargetLanguage());
    vexa::P<CResourceCollection> resources = requireDocument()->getResources();
    vexa::P<CResourceMap> target = resources->getTargetMap();
    if (!target) {
        target = vexa::makeObject<CResourceMap>(locale.get());
        // Without a target map, a new one is filled from the source map by assign.
        if (vexa::P<CResourceMap> source = resources->getSourceMap()) target->assign(source.get());
    }

    vexa::P<vexa::CVariantMap> properties = target->getProperties();
    auto store = [&](const char* key, const vexa::String& value) { properties->setString(vexa::String(key), value); };
    store(commentKey, getComment());
    store(versionKey, getVersion());
    store(nameKey, getName());
    store(authorKey, getAuthor());
    store(mailKey, getMail());
    // The map is given the project's language before the collection's target locale is set.
    // getTargetMap then finds this map, and the map is added only when the collection still finds
    // none.
    target->setLocale(locale.get());
    resources->setTargetLocale(locale.get());
    if (!resources->getTargetMap()) resources->addMap(target.get());
    store(creationToolKey, getCreationTool());
    store(creationToolVersionKey, getCreationToolVersion());
    store(languageNameKey, getLanguageName());
    store(countryNameKey, getCountryName());

    document->save(uri.get());
}

vexa::P<core::ITranslation> COrvLangProject::getTranslationAt(int32_t index) {
    // The negative check comes first, so the size_t cast never turns -1 into a huge index that
    // passes.
    if (index < 0 || size_t(index) >= translations.size())
        throw vexa::CInvalidArgError(vexa::String("index"), vexa::String("COrvLangProject::getTranslationAt"));
    return translations[size_t(index)];
}

vexa::String COrvLangProject::getDefaultFileName() {
    // The lower-cased project name, a hyphen, then the target language's text.
    return getName().toLowerCase() + "-" + vexa::String::fromU16(core::languageIDToString(getTargetLanguage()));
}

std::vector<vexa::P<core::ITranslationFilter>> COrvLangProject::getFilters() {
    std::vector<vexa::P<core::ITranslationFilter>> filters = CProjectBase::getFilters();
    auto ids = vexa::makeObject<filter::CTranslationFilterID>(
        vexa::localizeWx(vexa::String("plv.formats.orvlang.filter.ID.name"), vexa::String("ID")), wxT("."),
        idFilterGuid.get());
    // Every entry's id is added before the children are sorted once.
    for (const auto& translation : translations) ids->addID(translation->getId());
    ids->sortChildren();
    filters.push_back(ids);
    return filters;
}

void COrvLangProject::assign(const vexa::P<core::IProject>& other) {
    // A null project and the project itself are ignored.
    if (!other || other.get() == static_cast<core::IProject*>(this)) return;
    orv_lang::CLanguageID sourceLanguage = other->getSourceLanguage();
    orv_lang::CLanguageID targetLanguage = other->getTargetLanguage();
    auto sourceLocale = vexa::makeObject<CLocale>(textOf(sourceLanguage.getLanguageCode()),
                                                  textOf(sourceLanguage.getCountryCode()));
    auto targetLocale = vexa::makeObject<CLocale>(textOf(targetLanguage.getLanguageCode()),
                                                  textOf(targetLanguage.getCountryCode()));
    // One map would have to hold both texts of every entry.
    if (sourceLocale->toString() == targetLocale->toString())
        throw core::CProjectException(this, vexa::String("The source and the target language are both \"") +
                                                sourceLocale->toString() +
                                                "\": an OrvLang file cannot keep the default texts and the "
                                                "translations apart.");

    vexa::P<IFormat> made = parlavo::format::orvlang::newOrvLangFactory()->createFormatById(
        vexa::String(parlavo::format::orvlang::orvLangFormatId));
    vexa::P<CResourceCollection> resources = made->getResources();
    resources->setSourceLocale(sourceLocale.get());
    // Each entry goes into both maps at the same index, with the same id and comment. This keeps
    // buildTranslations on its fast path when it reads these maps back.
    auto sourceMap = vexa::makeObject<CResourceMap>(sourceLocale.get());
    resources->addMap(sourceMap.get());
    resources->setTargetLocale(targetLocale.get());
    auto targetMap = vexa::makeObject<CResourceMap>(targetLocale.get());
    resources->addMap(targetMap.get());

    vexa::P<parlavo::resource::CResourceFactory>& factory = vexa::get<parlavo::resource::CResourceFactory>();
    const int32_t count = other->getTranslationCount();
    std::vector<vexa::P<COrvLangTranslation>> entries;
    entries.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        vexa::P<core::ITranslation> entry = other->getTranslationAt(i);
        vexa::String id = vexa::String::fromU16(entry->getId());
        vexa::String comment = vexa::String::fromU16(entry->getComment());
        vexa::P<IStringResource> original =
            factory->createStringResource(id, vexa::String::fromU16(entry->getDefaultText()), comment);
        sourceMap->add(original.get());
        vexa::P<IStringResource> translated =
            factory->createStringResource(id, vexa::String::fromU16(entry->getTranslation()), comment);
        targetMap->add(translated.get());
        auto translation = vexa::makeObject<COrvLangTranslation>(this, original.get(), translated.get());
        // Id and comment are taken from the other entry as it stands.
        translation->setId(entry->getId());
        translation->setComment(entry->getComment());
        entries.push_back(translation);
    }

    // The new document and entries are installed only after every step that can throw, so a
    // failure leaves this project as it was.
    CProjectBase::assign(other);
    document = made;
    translations.swap(entries);
}

vexa::P<core::IProject> COrvLangProject::clone() {
    auto copy = vexa::makeObject<COrvLangProject>(document.get());
    // The copy's name, comment and other properties are read from the cloned document's target
    // map, not from this project's fields.
    if (copy->document) copy->buildTranslations(copy->document.get());
    return copy;
}

void COrvLangProject::clear() {
    // Only the entries are dropped; the document and its maps stay.
    translations.clear();
}

orv_lang::CLanguageID COrvLangProject::getSourceLanguage() {
    vexa::P<CLocale> locale = document ? document->getResources()->getSourceLocale() : nullptr;
    // With no document, or no locale set, the base class's language is used.
    return locale ? languageOf(locale.get()) : CProjectBase::getSourceLanguage();
}

orv_lang::CLanguageID COrvLangProject::getTargetLanguage() {
    vexa::P<CLocale> locale = document ? document->getResources()->getTargetLocale() : nullptr;
    return locale ? languageOf(locale.get()) : CProjectBase::getTargetLanguage();
}

void COrvLangProject::setSourceLanguage(const orv_lang::CLanguageID& language) {
    vexa::P<CLocale> locale = localeFor(language);
    CProjectBase::setSourceLanguage(language);
    vexa::P<IFormat> current = requireDocument();
    vexa::P<CResourceCollection> resources = current->getResources();
    // The old source map is kept so that a locale with no map yet starts from its entries.
    vexa::P<CResourceMap> previous = resources->getSourceMap();
    resources->setSourceLocale(locale.get());
    if (!resources->getSourceMap()) {
        auto map = vexa::makeObject<CResourceMap>(locale.get());
        if (previous) map->assign(previous.get());
        resources->addMap(map.get());
    }
    // Entries are rebuilt for any source language but en-US.
    if (!isEnglishUS(language)) buildTranslations(current.get());
}

void COrvLangProject::setTargetLanguage(const orv_lang::CLanguageID& language) {
    vexa::P<CLocale> locale = localeFor(language);
    CProjectBase::setTargetLanguage(language);
    vexa::P<IFormat> current = requireDocument();
    vexa::P<CResourceCollection> resources = current->getResources();
    vexa::P<CResourceMap> previous = resources->getTargetMap();
    resources->setTargetLocale(locale.get());
    vexa::P<CResourceMap> target = resources->getTargetMap();
    if (!target) {
        target = vexa::makeObject<CResourceMap>(locale.get());
        if (vexa::P<CResourceMap> source = resources->getSourceMap()) target->assign(source.get());
        resources->addMap(target.get());
    }
    // Entries bound to another language's texts would show and change
    // texts that are no longer the ones saved.
    if (target != previous) buildTranslations(current.get());
}

// Entries follow the target map's order, one per string and one per element of a string array. The
// new list replaces the old only at the end, so any throw inside the loop leaves the entries and
// properties as they were.
void COrvLangProject::buildTranslations(IFormat* from) {
    if (!from) throw vexa::CInvalidArgError(vexa::String("document"), vexa::String("COrvLangProject::buildTranslations"));
    vexa::P<CResourceCollection> resources = from->getResources();
    vexa::P<CResourceMap> target = resources->getTargetMap();
    vexa::P<CResourceMap> source = resources->getSourceMap();
    std::vector<vexa::P<COrvLangTranslation>> entries;
    auto add = [&](IStringResource* original, IStringResource* translated) {
        // Id and comment are read from the target resource.
        entries.push_back(vexa::makeObject<COrvLangTranslation>(this, original, translated));
    };
    auto inconsistent = [&](const vexa::String& id, const char* what) {
        return core::CProjectException(this, vexa::String("The entry \"") + id + "\" " + what);
    };

    if (target) {
        // Translations with no source map to take default texts from are refused.
        if (!source) throw core::CProjectException(this, vexa::String("The language file has no default texts."));
        const int32_t count = target->getCount();
        entries.reserve(size_t(count));
        for (int32_t at = 0; at < count; ++at) {
            vexa::P<IResource> translated = target->getAt(at);
            vexa::String id = translated->getId();
            // The maps of a file that was read hold one order and share
            // their ids: the default text is found without a lookup.
            vexa::P<IResource> original = source->getAt(at);
            // Ids are compared as objects, not texts. Equal texts held in two string objects still
            // take the lookup by id, which finds the same entry.
            if (!original || original->getId().get() != id.get()) original = source->get(id);
            if (!original || original->getKind() != translated->getKind())
                throw inconsistent(id, "has no default text of its kind.");
            if (translated->getKind() == parlavo::resource::ResourceKindString) {
                add(vexa::interfaceCastOrThrow<IStringResource>(original.get()),
                    vexa::interfaceCastOrThrow<IStringResource>(translated.get()));
            } else if (translated->getKind() == parlavo::resource::ResourceKindStringArray) {
                auto* originals = vexa::interfaceCastOrThrow<IStringArrayResource>(original.get());
                auto* translations = vexa::interfaceCastOrThrow<IStringArrayResource>(translated.get());
                // Surplus default texts are allowed: 3 defaults with 2 translations gives 2
                // entries, while 2 defaults with 3 translations throws.
                if (originals->getCount() < translations->getCount())
                    throw inconsistent(id, "has fewer default texts than translations.");
                for (int32_t i = 0, n = translations->getCount(); i < n; ++i) {
                    IStringResource* element = translations->getAt(i);
                    IStringResource* elementOriginal = originals->getAt(i);
                    if (!element || !elementOriginal) throw inconsistent(id, "holds an element that is no text.");
                    add(elementOriginal, element);
                }
            }
        }
    }

    // Without a target map, every property below is set to an empty string.
    vexa::P<vexa::CVariantMap> properties = target ? target->getProperties() : vexa::createVariantMap();
    auto text = [&](const char* key) { return properties->getString(vexa::String(key), vexa::String()); };
    setComment(text(commentKey));
    setVersion(text(versionKey));
    setName(text(nameKey));
    setAuthor(text(authorKey));
    setMail(text(mailKey));
    setCreationTool(text(creationToolKey));
    setCreationToolVersion(text(creationToolVersionKey));
    setLanguageName(text(languageNameKey));
    setCountryName(text(countryNameKey));
    translations.swap(entries);
}

vexa::P<core::IProject> newOrvLangProject() {
    return vexa::makeObject<COrvLangProject>();
}

}  // namespace plv::formats::orvlang
