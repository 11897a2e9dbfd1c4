/*
 * Checks the name and message that a range of framework errors report, throwing each one and
 * catching it through its CException root, and checks that user texts come from the
 * IStringLocalizer singleton with %DESC% filled in while names stay fixed. Each test opens a
 * CPrivateObjFactoryScope so texts set here do not reach other tests. Copy construction and clone
 * are checked to keep the dynamic class and the stored fields.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/core/Errors.h"
#include "framework/services/StringLocalizer.h"

using namespace vexa;

namespace {

// One table case: a label printed on failure, a lambda that throws, and the expected name and
// message.
struct Row {
    const char* what;
    std::function<void()> raise;
    const char* name;
    const char* message;
};

// Name and message of the error that `raise` throws, caught by its root.
std::pair<std::string, std::string> caught(const std::function<void()>& raise) {
    try {
        raise();
    } catch (const CException& e) {
        return {e.getName().toUTF8(), e.getMessage().toUTF8()};
    }
    // Reached only when raise returns normally; the marker name makes the failing row readable in
    // the comparison.
    return {"(nothing thrown)", ""};
}

TEST(Errors, NamesAndMessages) {
    CPrivateObjFactoryScope scope;
    // Empty or null inputs show the fallbacks: an empty method, object or argument becomes a
    // placeholder, and a null text becomes 'Unspecified error'. The names fall into a few shared
    // groups such as 'Object error' and 'Error'.
    const Row rows[] = {
        {"invalid argument, nothing given", [] { throw CInvalidArgError(String(""), String("")); }, "Object error",
         "An invalid argument was passed to method 'unspecified method' of 'unknown object': unspecified argument"},
        {"invalid state", [] { throw CInvalidObjectStateError(String("no file open")); }, "Object error",
         "The object is in an invalid state (unknown object): no file open."},
        {"end of enumeration", [] { throw CEndOfEnumError(); }, "Object error",
         "The object is in an invalid state (unknown object): end of enumeration already reached."},
        {"method not implemented", [] { throw CMethodNotImplementedError(String("IFileSystem::copyFile")); },
         "Object error", "Method not implemented (unknown object): IFileSystem::copyFile."},
        {"method not implemented, no name", [] { throw CMethodNotImplementedError(String()); }, "Object error",
         "Method not implemented (unknown object): unspecified method."},
        {"volume id", [] { throw CInvalidVolumeIDError(String("osfs:Q")); }, "Invalid Volume ID Error",
         "Invalid volume id: osfs:Q"},
        {"no such object", [] { throw CNoSuchObjectError(); }, "Error", "No such object."},
        {"no such object, with text", [] { throw CNoSuchObjectError(String("No sub system of type X was found.")); },
         "Error", "No sub system of type X was found."},
        {"parse", [] { throw CParseError(String("'1x' is not a number")); }, "Parse error", "'1x' is not a number"},
        {"parse, null text", [] { throw CParseError(String(null)); }, "Parse error", "Unspecified error"},
        {"read-only", [] { throw CReadOnlyError(String("desktop")); }, "Error",
         "The object (desktop) is read-only and cannot be changed."},
        {"out of memory", [] { throw COutOfmemoryException(String("Not enought memory for 'X'"), 15000); },
         "OutOfMemory", "Not enought memory for 'X'"},
        {"out of memory, null text", [] { throw COutOfmemoryException(String(null)); }, "OutOfMemory",
         "Unspecified error"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(caught(row.raise), std::make_pair(std::string(row.name), std::string(row.message))) << row.what;
}

TEST(Errors, LocalisedTextsComeFromTheLocaliserWithPlaceholdersFilled) {
    CPrivateObjFactoryScope scope;
    P<IStringLocalizer>& texts = get<IStringLocalizer>();
    // %DESC% appears twice and both occurrences are replaced, as the expected 'C: ... (C:).'
    // shows.
    texts->set(String("vexa.readOnlyErrorObjectDesc"), String("%DESC% ist schreibgesch\xfctzt (%DESC%)."));
    texts->set(String("vexa.CEndOfEnumError.desc"), String("Ende der Aufz\xe4hlung"));
    texts->set(String("vexa.CNoSuchObjectError.desc"), String("Kein solches Objekt."));
    EXPECT_EQ(CReadOnlyError(String("C:")).getMessage(), String("C: ist schreibgesch\xfctzt (C:)."));
    // Only the end-of-enumeration part is looked up; the surrounding invalid-state frame stays
    // English.
    EXPECT_EQ(CEndOfEnumError().getMessage(),
              String("The object is in an invalid state (unknown object): Ende der Aufz\xe4hlung."));
    EXPECT_EQ(CNoSuchObjectError().getMessage(), String("Kein solches Objekt."));
    // Developer texts and the names are never localised.
    EXPECT_EQ(CReadOnlyError(String("C:")).getName(), String("Error"));
}

TEST(Errors, CopiesAndClonesKeepClassAndFields) {
    CPrivateObjFactoryScope scope;
    struct CThing : CObject {};
    P<CThing> thing = makeObject<CThing>();
    try {
        // Thrown with an object, the error describes it with the 'object: ' prefix, and a catch
        // through the invalid-state base still clones the derived CEndOfEnumError.
        throw CEndOfEnumError(thing.get());
    } catch (const CInvalidObjectStateError& e) {
        EXPECT_TRUE(e.getObjectDescription()->startsWith("object: "));
        P<CException> copy;
        e.clone(copy);
        EXPECT_NE(dynamic_cast<CEndOfEnumError*>(copy.get()), nullptr);
        EXPECT_EQ(copy->getMessage(), e.getMessage());
    }
    // The copy constructors carry the description, the size of 42 and the volume id over.
    CReadOnlyError readOnly(String("desktop"));
    CReadOnlyError copied(readOnly);
    EXPECT_EQ(copied.getDescription(), String("desktop"));
    EXPECT_EQ(copied.getMessage(), readOnly.getMessage());
    COutOfmemoryException memory(String("m"), 42);
    EXPECT_EQ(COutOfmemoryException(memory).getSize(), 42u);
    EXPECT_EQ(CInvalidVolumeIDError(CInvalidVolumeIDError(String("v"))).getVolumeID(), String("v"));
}

}  // namespace
