/*
 * Tests CMimeType built from text: a leading dot makes the text a file extension looked up
 * regardless of case, and other texts are split at a single slash into type and subtype. Texts
 * that cannot be completed throw with an 'Incomplete Mimetype' message.
 */
#include <gtest/gtest.h>

#include "framework/core/Exception.h"
#include "framework/core/MimeType.h"

using namespace vexa;

TEST(MimeType, FromTextOrExtension) {
    struct Row {
        const char16_t* text;
        const char* type;
        const char* subtype;
    };
    for (const Row& row : {Row{u".PNG", "image", "png"}, Row{u"application/zip", "application", "zip"},
                           Row{u".dvr-ms", "video", "mpeg"}, Row{u".vp8", "video", "webm"},
                           Row{u".nsc", "application", "x-conference"}, Row{u".xhtml", "application", "xhtml+xml"}}) {
        CMimeType mime{String(row.text)};
        EXPECT_EQ(mime.getType(), String(row.type)) << String(row.text);
        EXPECT_EQ(mime.getSubtype(), String(row.subtype)) << String(row.text);
    }
    // An empty part before the slash leaves the type null instead of failing, while an empty
    // subtype is rejected below.
    CMimeType noType{String(u"/plain")};
    EXPECT_TRUE(noType.getType()->isNull());
    CMimeType copy(noType);
    copy = CMimeType(String(u"text/plain"));
    String text;
    EXPECT_EQ(copy.toString(text), String("text/plain"));
}

TEST(MimeType, IncompleteTextsAreRejected) {
    struct Row {
        const char16_t* text;
        const char* message;
    };
    // For an unknown extension the message ends after the colon without the text; the other
    // rejections echo the whole input.
    for (const Row& row : {Row{u".abc", "Incomplete Mimetype: "}, Row{u"image", "Incomplete Mimetype: image"},
                           Row{u"", "Incomplete Mimetype: "}, Row{u"a/b/c", "Incomplete Mimetype: a/b/c"},
                           Row{u"text/", "Incomplete Mimetype: text/"}}) {
        try {
            CMimeType mime{String(row.text)};
            ADD_FAILURE() << String(row.text);
        } catch (const CException& error) {
            EXPECT_EQ(error.getMessage(), String(row.message));
        }
    }
}
