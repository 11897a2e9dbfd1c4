/*
 * Checks how CExceptionLanguageIDNotRecognized builds its text from a URI, and that the text
 * survives cloning and throwing. The message embeds the URI's string form in quotes, and the name
 * stays empty.
 */
#include "core/ExceptionBase.h"

#include <gtest/gtest.h>

#include "framework/services/URI.h"

using namespace plv::core;
using vexa::P;
using vexa::String;

namespace {

TEST(ExceptionBaseTest, AnUnrecognisedLanguageNamesTheFileAndKeepsItsClassWhenCloned) {
    P<vexa::IURI> uri = vexa::createURIFromString(String("file:///home/t/setup.xml"));
    CExceptionLanguageIDNotRecognized error(uri.get());
    EXPECT_EQ(error.getMessage().toUTF8(),
              "There was no language-ID recognized from the file 'file:///home/t/setup.xml'");
    EXPECT_EQ(error.getName().toUTF8(), "");
    EXPECT_STREQ(error.what(), "There was no language-ID recognized from the file 'file:///home/t/setup.xml'");

    P<vexa::CException> copy;
    // clone fills a framework pointer. The dynamic_cast checks that the copy is still the derived
    // class and not only a CException.
    error.clone(copy);
    ASSERT_NE(dynamic_cast<CExceptionLanguageIDNotRecognized*>(copy.get()), nullptr);
    EXPECT_EQ(copy->getMessage().toUTF8(), error.getMessage().toUTF8());

    try {
        // The exception is thrown by value and caught as CExceptionBase, so the message must
        // survive the copy made by the throw.
        throw error;
    } catch (const CExceptionBase& caught) {
        EXPECT_EQ(caught.getMessage().toUTF8(), error.getMessage().toUTF8());
    }
}

TEST(ExceptionBaseTest, ATextWithPercentSignsIsTakenAsItIs) {
    P<vexa::IURI> uri = vexa::createURIFromString(String("file:///t/a%25s.xml"));
    String text;
    // The expected text is built from the URI's own string form, so the message must repeat that
    // text exactly, with its percent sign, however the URI renders the escape.
    uri->toString(text);
    CExceptionLanguageIDNotRecognized error(uri.get());
    EXPECT_EQ(error.getMessage().toUTF8(), "There was no language-ID recognized from the file '" + text.toUTF8() + "'");
}

}  // namespace
