// One open language file (or project file): its properties, languages,
// ordered entries and filter tree.
#pragma once

#include <cstdint>
#include <vector>

#include "core/TranslationFilter.h"
#include "formats/core/ITranslation.h"
#include "framework/core/GUID.h"
#include "framework/core/String.h"
#include "orv_lang/src/orv_lang_manager/LanguageID.h"

namespace vexa {
class IURI;
class IInStream;
class IOutStream;
}  // namespace vexa

namespace plv::core {

// A project owns its entries through counted pointers; entries point back to
// it without a reference. Setters store a copy and do not mark the project
// modified: that is the caller's decision.
class IProject : public virtual vexa::IBase {
public:
    // Errors are thrown; formats that work on files only throw
    // CExceptionMethodNotSupported from the stream operations.
    virtual void loadFromFile(const vexa::P<vexa::IURI>& uri) = 0;
    virtual void loadFromStream(const vexa::P<vexa::IInStream>& stream) = 0;
    virtual void saveToFile(const vexa::P<vexa::IURI>& uri) = 0;
    virtual void saveToStream(const vexa::P<vexa::IOutStream>& stream) = 0;
    // The key of the format registry's getFormatByGuid.
    virtual vexa::P<vexa::IGUID> getFormatGuid() = 0;
    virtual int32_t getTranslationCount() = 0;
    // 0 <= index < getTranslationCount(), in the project's own order.
    virtual vexa::P<ITranslation> getTranslationAt(int32_t index) = 0;
    // Without folder; empty when the format derives none.
    virtual vexa::String getDefaultFileName() = 0;
    // False also clears the modified flag of every entry.
    virtual void setModified(bool modified) = 0;
    // The project's own flag or any entry's.
    virtual bool isModified() = 0;
    // A new tree on every call; the caller owns it.
    virtual std::vector<vexa::P<ITranslationFilter>> getFilters() = 0;
    // Copies the other project's properties (each format says what more).
    virtual void assign(const vexa::P<IProject>& other) = 0;
    virtual vexa::P<IProject> clone() = 0;
    // Releases and removes every entry.
    virtual void clear() = 0;
    virtual void resetTranslations() = 0;
    // True when every entry is untranslated (and for a project without entries).
    virtual bool isUntranslated() = 0;

    virtual void setAuthor(const vexa::String& text) = 0;
    virtual vexa::String getAuthor() = 0;
    virtual void setMail(const vexa::String& text) = 0;
    virtual vexa::String getMail() = 0;
    virtual void setName(const vexa::String& text) = 0;
    virtual vexa::String getName() = 0;
    virtual void setVersion(const vexa::String& text) = 0;
    virtual vexa::String getVersion() = 0;
    virtual void setSourceLanguage(const orv_lang::CLanguageID& language) = 0;
    virtual orv_lang::CLanguageID getSourceLanguage() = 0;
    virtual void setTargetLanguage(const orv_lang::CLanguageID& language) = 0;
    virtual orv_lang::CLanguageID getTargetLanguage() = 0;
    // Display names of the target language and country as the file stores them.
    virtual void setLanguageName(const vexa::String& text) = 0;
    virtual vexa::String getLanguageName() = 0;
    virtual void setCountryName(const vexa::String& text) = 0;
    virtual vexa::String getCountryName() = 0;
    virtual void setComment(const vexa::String& text) = 0;
    virtual vexa::String getComment() = 0;
    // The program that wrote the file and its version.
    virtual void setCreationTool(const vexa::String& text) = 0;
    virtual vexa::String getCreationTool() = 0;
    virtual void setCreationToolVersion(const vexa::String& text) = 0;
    virtual vexa::String getCreationToolVersion() = 0;
};

}  // namespace plv::core
