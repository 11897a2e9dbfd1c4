/*
 * Tests the base exception classes: the defaults CError substitutes for a null name and message,
 * how CObjectError builds its object description, the catalogue texts of argument, method and
 * state errors, cloning, and the lifetime of the text what() returns. Objects are described
 * through the local CThing, so the class name in each expected text is known.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "framework/core/Errors.h"
#include "framework/core/Exception.h"
#include "framework/core/StringClasses.h"

using namespace vexa;

namespace {
struct CThing : CObject {};
}  // namespace

TEST(Exception, ErrorDefaults) {
    // The first argument is the message and the second the name; only null falls back to a
    // default, while an empty name stays empty and non-null.
    CError defaults{String(null), String(null)};
    EXPECT_EQ(defaults.getName(), String("Error"));
    EXPECT_EQ(defaults.getMessage(), String("Unspecified error"));
    CError emptyName{String("text"), String("")};
    EXPECT_EQ(emptyName.getName(), String(""));
    EXPECT_FALSE(emptyName.getName()->isNull());
}

TEST(Exception, ObjectErrorDescriptions) {
    // With no object, no type and a null text, the message is the object description alone.
    CObjectError unknown(nullptr, nullptr, String(null));
    EXPECT_EQ(unknown.getMessage(), String("unknown object"));
    EXPECT_EQ(unknown.getName(), String("Object error"));

    P<CThing> thing = makeObject<CThing>();
    // %OBJECTDESC% is replaced by 'object: ' followed by the object's toString text.
    CObjectError withObject(thing.get(), nullptr, String("%OBJECTDESC% is broken"));
    EXPECT_EQ(withObject.getMessage(), String("object: class (anonymous namespace)::CThing object is broken"));

    CObjectError withType(nullptr, &typeid(CThing), String(null));
    EXPECT_EQ(withType.getObjectDescription(), String("object class: class (anonymous namespace)::CThing"));
}

TEST(Exception, CatalogueTexts) {
    CInvalidArgError arg{String(""), String("")};
    EXPECT_EQ(arg.getMessage(), String("An invalid argument was passed to method 'unspecified method' of 'unknown "
                                       "object': unspecified argument"));
    CMethodNotImplementedError method{String("IFileSystem::copyFile")};
    EXPECT_EQ(method.getMessage(), String("Method not implemented (unknown object): IFileSystem::copyFile."));
    CInvalidObjectStateError state{String("closed")};
    EXPECT_EQ(state.getMessage(), String("The object is in an invalid state (unknown object): closed."));
}

TEST(Exception, CloneKeepsTheClass) {
    P<CThing> thing = makeObject<CThing>();
    CCastError cast(thing.get(), typeid(IString));
    EXPECT_EQ(cast.getName(), String("Cast error"));
    EXPECT_EQ(cast.getObjectDescription().toUTF8().rfind("object: ", 0), 0u);
    P<CException> copy;
    cast.clone(copy);
    auto* asCast = dynamic_cast<CCastError*>(copy.get());
    ASSERT_NE(asCast, nullptr);
    EXPECT_EQ(asCast->getMessage(), cast.getMessage());
    // The clone is held only by copy, so its count is 1.
    EXPECT_EQ(copy->getRefCount(), 1);
    // make_exception_ptr stores a copy, and rethrowing it is still caught as CCastError.
    EXPECT_THROW(std::rethrow_exception(std::make_exception_ptr(*asCast)), CCastError);
}

TEST(Exception, WhatBelongsToEachException) {
    // A code-page message is handed out as it is stored.
    const char* literal = "stored as code page";
    CError cp{String(literal), String(null)};
    EXPECT_EQ(cp.what(), literal);

    // UTF-16 texts are converted into a buffer owned by each exception, so calling what() on a
    // second exception leaves the first pointer's text intact.
    CError first{String(u"first \u00e4"), String(null)};
    CError second{String(u"second"), String(null)};
    const char* a = first.what();
    const char* b = second.what();
    EXPECT_STREQ(a, "first \xe4");
    EXPECT_STREQ(b, "second");
    EXPECT_STREQ(first.what(), "first \xe4");  // not overwritten by the second
}
