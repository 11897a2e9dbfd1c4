// The documents behind the golden files in tests/data: a translation into
// German and a file in the source language. The golden files were written
// from them and checked by hand against the file layout.
#pragma once

#include "formats/orvlang/tests/OrvLangTestSupport.h"

namespace parlavo::format::orvlang::test {

// The target locale is set before the maps are added. The German map's properties are the file
// properties; OTHER_KEY lacks the ORV_LANG_ prefix and does not appear when the golden file is
// read back.
inline vexa::P<IFormat> translatedDocument() {
    vexa::P<IFormat> document = newOrvLangFormat();
    document->getResources()->setTargetLocale(CLocale::fromString(vexa::String("de-DE")).get());
    vexa::P<CResourceMap> english = addMap(document.get(), "en-US");
    vexa::P<CResourceMap> german = addMap(document.get(), "de-DE");

    vexa::P<vexa::CVariantMap> file = german->getProperties();
    file->setString(vexa::String(languageNameProperty), vexa::String("German"));
    file->setString(vexa::String(countryNameProperty), vexa::String("Germany"));
    file->setString(vexa::String(applicationNameProperty), vexa::String("Orvantis Writer"));
    file->setString(vexa::String(applicationVersionProperty), vexa::String("3.1"));
    file->setString(vexa::String(commentProperty), vexa::String(u"Für die Oberfläche"));
    file->setString(vexa::String("ORV_LANG_MAIL"), vexa::String("anais@example.org"));
    file->setString(vexa::String("ORV_LANG_AUTHOR"), vexa::String(u"Anaïs"));
    file->setString(vexa::String("ORV_LANG_CREATION_TOOL"), vexa::String("Parlavo"));
    file->setString(vexa::String("OTHER_KEY"), vexa::String("not written"));

    addText(english.get(), u"menu.open", u"Open", u"File menu");
    addText(german.get(), u"menu.open", u"Öffnen", u"File menu");
    // The hidden and revisit flags are set on the English resources only; read back from the
    // golden file, both maps carry them.
    vexa::P<IStringResource> quit = addText(english.get(), u"menu.quit", u"Quit");
    quit->getProperties()->setBoolean(vexa::String(resource::visibleProperty), false);
    addText(german.get(), u"menu.quit", u"Beenden");
    vexa::P<IStringResource> saved = addText(english.get(), u"msg.saved", u"Saved %1 files");
    saved->getProperties()->setBoolean(vexa::String(resource::revisitProperty), true);
    // An empty German text: the language pack reader sees it as no text at all.
    addText(german.get(), u"msg.saved", u"");
    addText(english.get(), u"msg.smile", u"Smile \U0001F600");
    addText(german.get(), u"msg.smile", u"Lächeln \U0001F600");
    // No German resource for this id: read back, the German map has the entry with an empty text.
    addText(english.get(), u"only.source", u"Only here");

    addArray(english.get(), u"days", {{u"day.0", u"Monday"}, {u"day.1", u"Tuesday"}}, u"weekdays");
    addArray(german.get(), u"days", {{u"day.0", u"Montag"}, {u"day.1", u"Dienstag"}}, u"weekdays");
    // An array with no German counterpart: read back, the German map holds one empty element that
    // keeps the comment first.
    addArray(english.get(), u"months", {{u"month.0", u"January", u"first"}});
    return document;
}

// Source and target are both en-US, so one map holds the texts and the file properties of this
// single-language file.
inline vexa::P<IFormat> sourceDocument() {
    vexa::P<IFormat> document = newOrvLangFormat();
    document->getResources()->setTargetLocale(CLocale::fromString(vexa::String("en-US")).get());
    vexa::P<CResourceMap> english = addMap(document.get(), "en-US");
    english->getProperties()->setString(vexa::String(languageNameProperty), vexa::String("English"));
    english->getProperties()->setString(vexa::String(countryNameProperty), vexa::String("United States"));
    english->getProperties()->setString(vexa::String("ORV_LANG_AUTHOR"), vexa::String("Orvantis"));
    addText(english.get(), u"menu.open", u"Open", u"File menu");
    addText(english.get(), u"menu.quit", u"Quit");
    addArray(english.get(), u"days", {{u"day.0", u"Monday"}});
    return document;
}

}  // namespace parlavo::format::orvlang::test
