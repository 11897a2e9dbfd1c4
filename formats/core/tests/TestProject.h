// A minimal format for the tests: entries in a vector, files of lines
// "id<TAB>translation", and a descriptor per extension.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "core/GuidConstant.h"
#include "formats/core/FileFormatBase.h"
#include "formats/core/ProjectBase.h"
#include "formats/core/ProjectExceptions.h"
#include "formats/core/TranslationBase.h"
#include "framework/services/URI.h"

namespace plv::core::test {

// The format GUID that every CTestProject reports through getFormatGuid.
inline constinit CGuidConstant testFormatGuid{"5A0C1E7E-0000-4000-8000-000000000001"};

// Turns a UTF-8 literal into the UTF-16 text that the translation setters take.
inline std::u16string u16(const char* utf8) {
    return vexa::String::fromUTF8(utf8).toU16();
}

// A translation without placeholders whose clone copies its state into a new entry of the same
// project.
class CTestTranslation : public CTranslationBase {
public:
    using CTranslationBase::CTranslationBase;

    PlaceholderList getPlaceholders() override { return {}; }
    vexa::P<ITranslation> clone() override {
        auto copy = vexa::makeObject<CTestTranslation>(getProject().get());
        copy->assign(this);
        return copy;
    }
    // Makes the base's setDefaultTextBefore callable through this type, so tests can give an entry
    // an earlier default text to compare with.
    void setDefaultTextBefore(const std::u16string& text) { CTranslationBase::setDefaultTextBefore(text); }
};

class CTestProject : public CProjectBase {
public:
    // Counts the call before opening, so failed loads are counted too. Each line adds an entry
    // after the existing ones, split at its first TAB: "k\tv" gives id k and translation v, and a
    // line "k" without a TAB gives id k and an empty translation. The creation tool is set last,
    // so a project that loaded shows it.
    void loadFromFile(const vexa::P<vexa::IURI>& uri) override {
        ++loads;
        std::ifstream in(localPathOf(uri.get()).toUTF8());
        if (!in) throw CExceptionErrorLoadingFile(uri.get());
        std::string line;
        while (std::getline(in, line)) {
            const size_t tab = line.find('\t');
            add(line.substr(0, tab).c_str(), tab == std::string::npos ? "" : line.substr(tab + 1).c_str());
        }
        setCreationTool(vexa::String("Recorded tool"));
    }
    void loadFromStream(const vexa::P<vexa::IInStream>&) override {
        throw CExceptionMethodNotSupported(vexa::String("CTestProject::loadFromStream"));
    }
    void saveToFile(const vexa::P<vexa::IURI>&) override {}
    void saveToStream(const vexa::P<vexa::IOutStream>&) override {
        throw CExceptionMethodNotSupported(vexa::String("CTestProject::saveToStream"));
    }
    vexa::P<vexa::IGUID> getFormatGuid() override { return testFormatGuid.get(); }
    int32_t getTranslationCount() override { return int32_t(entries.size()); }
    // at() throws std::out_of_range for an index past the end; a negative index converts to a huge
    // size_t and throws as well.
    vexa::P<ITranslation> getTranslationAt(int32_t index) override { return entries.at(size_t(index)); }
    vexa::String getDefaultFileName() override { return vexa::String(); }
    // Each entry is cloned and re-pointed at the copy, so the two projects share no translations.
    vexa::P<IProject> clone() override {
        auto copy = vexa::makeObject<CTestProject>();
        copy->CProjectBase::assign(this);
        for (const auto& entry : entries) {
            vexa::P<ITranslation> cloned = entry->clone();
            cloned->setProject(copy.get());
            copy->entries.push_back(cloned);
        }
        return copy;
    }
    // Drops only the entries; the project's properties stay.
    void clear() override { entries.clear(); }

    // Returns the entry so that a test can go on setting it up.
    vexa::P<CTestTranslation> add(const char* id, const char* translation = "", const char* defaultText = "") {
        auto entry = vexa::makeObject<CTestTranslation>(this);
        entry->setId(u16(id));
        entry->setTranslation(u16(translation));
        entry->setDefaultText(u16(defaultText));
        entries.push_back(entry);
        return entry;
    }

    std::vector<vexa::P<ITranslation>> entries;
    // The number of loadFromFile calls made on this object.
    int loads = 0;
};

// A descriptor of the test format for one extension; `failing` makes every
// load throw, `guid` lets two descriptors share or differ in their GUID.
class CTestFileFormat : public CFileFormatBase {
public:
    CTestFileFormat(const char* name, const char* extension, uint32_t flags, const CGuidConstant& guid,
                    bool failing = false)
        : CFileFormatBase(name, extension, flags, guid), failing(failing) {}

    // A failing descriptor hands out projects whose load throws.
    vexa::P<IProject> createProject() override {
        if (failing) return vexa::makeObject<CFailingProject>();
        return vexa::makeObject<CTestProject>();
    }

private:
    class CFailingProject : public CTestProject {
    public:
        // Throws without counting, so loads stays 0 on such a project.
        void loadFromFile(const vexa::P<vexa::IURI>& uri) override { throw CExceptionErrorLoadingFile(uri.get()); }
    };

    bool failing;
};

}  // namespace plv::core::test
