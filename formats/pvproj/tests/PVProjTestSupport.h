// A small language-file format for the project-file tests (lines
// "id<TAB>text", saved through the saving helper) and a fixture with a
// private object factory, a registry with both formats and a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "formats/core/FileFormatBase.h"
#include "formats/core/FileFormatFactory.h"
#include "formats/core/ProjectBase.h"
#include "formats/core/ProjectExceptions.h"
#include "formats/core/ProjectFactory.h"
#include "formats/core/TranslationBase.h"
#include "formats/pvproj/PVProjFileFormat.h"
#include "formats/pvproj/PVProject.h"
#include "framework/core/Errors.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/services/URI.h"
#include "framework/win32/Pathes.h"
#include "framework/win32/SafeSave.h"
#include "wxutil/src/wxutil/tests/RegistryTestFolder.h"

namespace plv::formats::pvproj::test {

namespace fs = std::filesystem;

// Both CTestLangFormat and CTestLangProject::getFormatGuid use this GUID. A project file that
// embeds a project of this format writes it as the pluginguid attribute, as the assign test
// checks.
inline constinit core::CGuidConstant testLangGuid{"5A0C1E7E-0000-4000-8000-0000000000A1"};

// Test literals are UTF-8, while the translation API takes UTF-16 text. Both helpers convert
// through vexa::String so the tests can compare with plain std::string.
inline std::u16string u16(const std::string& utf8) {
    return vexa::String::fromUTF8(utf8).toU16();
}
inline std::string utf8(const std::u16string& text) {
    return vexa::String::fromU16(text).toUTF8();
}

// Its clone builds a new entry on the same project and copies the fields through assign. A caller
// that clones into another project must call setProject afterwards, as CTestLangProject::clone
// does.
class CTestLangTranslation : public core::CTranslationBase {
public:
    using CTranslationBase::CTranslationBase;
    core::PlaceholderList getPlaceholders() override { return {}; }
    vexa::P<core::ITranslation> clone() override {
        auto copy = vexa::makeObject<CTestLangTranslation>(getProject().get());
        copy->assign(this);
        return copy;
    }
};

// Saves are counted per file path; `failingSaves` makes every save raise.
struct TestLangLog {
    // Keyed by local path. Because std::map iterates in sorted order, the save test can compare
    // the saved file names as an ordered list. Both members are static and outlive a test, so the
    // fixture constructor resets them.
    static inline std::map<std::string, int> saves;
    static inline bool failingSaves = false;
};

class CTestLangProject : public core::CProjectBase {
public:
    // Each line becomes one entry. The text before the first tab is the id, and the rest is the
    // translation. For a line without a tab, substr(0, npos) takes the whole line as the id and
    // the translation stays empty. Entries are appended without clearing, and no default text or
    // flags are read.
    void loadFromFile(const vexa::P<vexa::IURI>& uri) override {
        std::ifstream in(core::localPathOf(uri.get()).toUTF8());
        if (!in) throw core::CExceptionErrorLoadingFile(uri.get());
        std::string line;
        while (std::getline(in, line)) {
            const size_t tab = line.find('\t');
            auto entry = vexa::makeObject<CTestLangTranslation>(this);
            entry->setId(u16(line.substr(0, tab)));
            if (tab != std::string::npos) entry->setTranslation(u16(line.substr(tab + 1)));
            entries.push_back(entry);
        }
    }
    // Only file paths work for this format. A project file that includes such a language file has
    // to go through loadFromFile and saveToFile.
    void loadFromStream(const vexa::P<vexa::IInStream>&) override {
        throw core::CExceptionMethodNotSupported(vexa::String("CTestLangProject::loadFromStream"));
    }
    void saveToFile(const vexa::P<vexa::IURI>& uri) override {
        // This is checked before anything is built or written. A forced failure therefore leaves
        // the file on disk untouched, which the failed-save test relies on.
        if (TestLangLog::failingSaves) throw vexa::CError(vexa::String("disk full"), vexa::String());
        std::string text;
        // Only the id and translation are kept. That is why expectSameContent compares comments
        // and flags only for the project file's own entries.
        for (const auto& entry : entries) text += utf8(entry->getId()) + "\t" + utf8(entry->getTranslation()) + "\n";
        vexa::win32::saveFile(uri.get(), [&](vexa::IOutStream& out) { out.write(text.data(), int32_t(text.size())); });
        // The count is raised only after saveFile returns, so a save that throws is never counted.
        ++TestLangLog::saves[core::localPathOf(uri.get()).toUTF8()];
    }
    void saveToStream(const vexa::P<vexa::IOutStream>&) override {
        throw core::CExceptionMethodNotSupported(vexa::String("CTestLangProject::saveToStream"));
    }
    vexa::P<vexa::IGUID> getFormatGuid() override { return testLangGuid.get(); }
    int32_t getTranslationCount() override { return int32_t(entries.size()); }
    vexa::P<core::ITranslation> getTranslationAt(int32_t index) override { return entries.at(size_t(index)); }
    vexa::String getDefaultFileName() override { return vexa::String(); }
    // The base assign copies the project-level fields. Each entry is then cloned and pointed at
    // the copy, so edits to the copy never reach this project's entries.
    vexa::P<core::IProject> clone() override {
        auto copy = vexa::makeObject<CTestLangProject>();
        copy->CProjectBase::assign(this);
        for (const auto& entry : entries) {
            vexa::P<core::ITranslation> cloned = entry->clone();
            cloned->setProject(copy.get());
            copy->entries.push_back(cloned);
        }
        return copy;
    }
    void clear() override { entries.clear(); }

    std::vector<vexa::P<core::ITranslation>> entries;
};

class CTestLangFormat : public core::CFileFormatBase {
public:
    // The flags let the format be opened, saved and treated as a translation file. Files with
    // other extensions, such as the project file itself, do not match this format's extension.
    CTestLangFormat()
        : CFileFormatBase("Test language file", ".tlang", core::FF_OPEN | core::FF_SAVE | core::FF_TRANSLATION_FILE,
                          testLangGuid) {}
    vexa::P<core::IProject> createProject() override { return vexa::makeObject<CTestLangProject>(); }
};

class PVProjTest : public ::testing::Test {
protected:
    // The folder name carries the process id and the test name, so parallel runs and different
    // tests never share files. Any leftover folder is removed first. The registrations run after
    // the registry and scope members are constructed, because members are initialised before the
    // constructor body.
    PVProjTest() {
        folder = fs::temp_directory_path() / ("plv-pvproj-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "lang");
        registerPVProjFileFormat();
        core::getFileFormatFactory()->registerFormat(vexa::makeObject<CTestLangFormat>());
        TestLangLog::saves.clear();
        TestLangLog::failingSaves = false;
    }
    // The destructor body runs before the members are destroyed, so the folder goes while the
    // private factory scope still exists.
    ~PVProjTest() override { fs::remove_all(folder); }

    // Parent folders are created on demand. Binary mode writes the bytes exactly as given, with no
    // newline translation.
    static void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Relative files in a project file are resolved against URIs, so every path handed to the code
    // under test goes through pathToUri first.
    static vexa::P<vexa::IURI> uriOf(const fs::path& path) {
        vexa::P<vexa::IURI> uri;
        vexa::pathToUri(uri, vexa::String::fromUTF8(path.string()));
        return uri;
    }
    vexa::P<core::IProject> open(const fs::path& path) {
        // Opens through the project factory rather than building a CPVProject directly, so the
        // tests also cover choosing the format for a file.
        return vexa::get<core::CProjectFactory>()->openProject(uriOf(path));
    }
    // Every file below the scratch folder with its bytes.
    std::map<std::string, std::string> snapshot() const {
        // The recursive walk covers lang/ and any project file. Comparing two snapshots shows
        // whether an operation wrote, created or deleted anything.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) files[entry.path().string()] = read(entry.path());
        return files;
    }
    // Two pairs of language files below lang/: a (3 entries) and b (2 entries).
    void writeLanguageFiles() {
        // The de-DE files lack a.2 and b.2, so those merged entries have an empty translation. The
        // b-de-DE file holds non-ASCII text.
        write(folder / "lang" / "a-en-US.tlang", "a.1\tOne\na.2\tTwo\na.3\tThree\n");
        write(folder / "lang" / "a-de-DE.tlang", "a.1\tEins\na.3\tDrei\n");
        write(folder / "lang" / "b-en-US.tlang", "b.1\tOpen\nb.2\tClose\n");
        write(folder / "lang" / "b-de-DE.tlang", "b.1\tÖffnen\n");
    }

    wxutil::test::RegistryTestFolder registry;
    vexa::CPrivateObjFactoryScope scope;
    fs::path folder;
};

}  // namespace plv::formats::pvproj::test
