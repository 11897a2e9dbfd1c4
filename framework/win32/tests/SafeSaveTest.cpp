/*
 * Tests saveFile, saveFileResetable and createPrivateFile against real files in a temporary folder
 * that the TempFilesTest base supplies through its put, at, uriOf and contentOf helpers. Each test
 * saves through the fixture's save helper or its own writer callback. It then checks the target's
 * bytes and its mode, read with lstat. It also counts the folder's entries, so a temporary file
 * left behind shows up as an extra entry. Failures are checked by the error class thrown and by
 * the target staying as it was.
 */
#include "framework/win32/SafeSave.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "framework/core/URIErrors.h"
#include "framework/win32/DiskStream.h"
#include "framework/win32/tests/TempFiles.h"

using namespace vexa;
using namespace vexa::win32;
namespace fs = std::filesystem;

namespace {

class SafeSaveTest : public test::TempFilesTest {
protected:
    // The whole content goes out in one write, and saveFile decides how the target is replaced.
    void save(const std::string& name, const std::string& content) {
        saveFile(uriOf(name).get(), [&](IOutStream& out) { out.write(content.data(), int32_t(content.size())); });
    }
    mode_t modeOf(const std::string& name) {
        struct stat info {};
        EXPECT_EQ(::lstat(at(name).c_str(), &info), 0);
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits, so a regular file set to 0640 compares equal to 0640u; lstat describes a
        // link itself, not the file it points to.
        return info.st_mode & 07777;
    }
    // Names in the folder other than the ones the test made.
    size_t entriesIn(const fs::path& path) {
        size_t n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(path)) ++n;
        return n;
    }
};

}  // namespace

TEST_F(SafeSaveTest, ReplacesTheFileAndKeepsItsPermissions) {
    // The old content is longer than the new, so any of its bytes left past "new" would show in
    // contentOf.
    put("settings.xml", "old content that is longer");
    fs::permissions(at("settings.xml"), fs::perms(0640));
    save("settings.xml", "new");
    EXPECT_EQ(contentOf("settings.xml"), "new");
    EXPECT_EQ(modeOf("settings.xml"), 0640u);
    // One entry means the temporary file used for the save is gone.
    EXPECT_EQ(entriesIn(at("")), 1u);
}

TEST_F(SafeSaveTest, ANewFileGetsThePermissionsOfTheUsersMask) {
    // umask can only be read by setting it, so it is set to 0 and then put back; with a mask of
    // 022 the new file is expected at 0666 & ~022 = 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    save("fresh.json", "{}");
    EXPECT_EQ(contentOf("fresh.json"), "{}");
    EXPECT_EQ(modeOf("fresh.json"), 0666u & ~mask);
}

// A chunk writer fills in sizes after the data: going back must land the
// bytes in place, before, inside and after the blocks the stream gathers.
TEST_F(SafeSaveTest, AWriterCanGoBackToFillInWhatItLearnsLater) {
    // 700 KiB is large enough that the markers fall before, inside and after the blocks the stream
    // gathers.
    const std::string large(700 * 1024, 'x');
    saveFileResetable(uriOf("chunks.bin").get(), [&](IResetableOutStream& out) {
        IResetableOutStream* resettable = &out;
        out.write("size", 4);
        P<IStreamMarker> size = resettable->createMarker();
        out.write("????", 4);
        out.write(large.data(), int32_t(large.size()));
        P<IStreamMarker> middle = resettable->createMarker();
        out.write("tail", 4);
        P<IStreamMarker> end = resettable->createMarker();
        // Layout before the resets: "size", then 4 placeholder bytes at the size marker, 716800
        // data bytes, then "tail" with the middle marker at its start; the end marker sits at
        // 716812.
        resettable->reset(size.get());
        out.write("LEN!", 4);
        resettable->reset(middle.get());
        out.write("T", 1);
        resettable->reset(end.get());
        out.write("end", 3);
        // Writing "end" at the end marker extends the stream to 716812 + 3 = large.size() + 15, so
        // position reports the furthest byte written.
        EXPECT_EQ(out.position(), int64_t(large.size()) + 15);
        out.close();
    });
    // "T" overwrote the first letter of "tail", which gives "Tail"; "LEN!" replaced the
    // placeholder.
    EXPECT_EQ(contentOf("chunks.bin"), "sizeLEN!" + large + "Tailend");
    EXPECT_EQ(entriesIn(at("")), 1u);
}

TEST_F(SafeSaveTest, AFailingWriterLeavesTheTargetAndNoTemporaryFile) {
    put("settings.xml", "keep me");
    // The writer's own error must come out of saveFile unchanged, after part of the data was
    // written.
    EXPECT_THROW(saveFile(uriOf("settings.xml").get(),
                          [](IOutStream& out) {
                              out.write("partial", 7);
                              throw CStreamError(String("disk gone"));
                          }),
                 CStreamError);
    EXPECT_EQ(contentOf("settings.xml"), "keep me");
    EXPECT_EQ(entriesIn(at("")), 1u);
}

TEST_F(SafeSaveTest, ALinkStaysALinkAndItsFileIsReplaced) {
    put("real/settings.xml", "old");
    // The link points into a subfolder, so replacing the file must happen in the link target's
    // folder.
    fs::create_symlink(at("real/settings.xml"), at("link.xml"));
    save("link.xml", "new");
    EXPECT_TRUE(fs::is_symlink(at("link.xml")));
    EXPECT_EQ(contentOf("real/settings.xml"), "new");
}

TEST_F(SafeSaveTest, RefusesWhatCannotBeWritten) {
    // A missing folder, a target that is a folder and a URI that is not a file each give their own
    // error class.
    EXPECT_THROW(save("missing/folder/settings.xml", "x"), CFileNotFoundError);
    fs::create_directories(at("folder.xml"));
    EXPECT_THROW(save("folder.xml", "x"), CFileAccessDeniedError);
    P<IURI> foreign = createURIFromString(String("http://example.org/settings.xml"));
    EXPECT_THROW(saveFile(foreign.get(), [](IOutStream&) {}), CFileNotFoundError);
}

TEST_F(SafeSaveTest, HonoursTheProgramsOwnHandles) {
    put("locked.xml", "locked");
    {
        // Read and shared for reading only: nobody may write meanwhile.
        P<CDiskInStream> reader = createDiskInStream(uriOf("locked.xml").get(), 1);
        // Any error class derived from CError passes here; the content check below shows the
        // target was left alone.
        EXPECT_THROW(save("locked.xml", "x"), CError);
        EXPECT_EQ(contentOf("locked.xml"), "locked");
    }
    // Once the reader's scope ends its handle is released and the same save succeeds.
    save("locked.xml", "free");
    EXPECT_EQ(contentOf("locked.xml"), "free");
}

TEST_F(SafeSaveTest, PrivateFilesAreNewAndForTheOwnerOnly) {
    put("app.log", "an old log");
    // An existing file is emptied, and its mode becomes 0600 whatever it was before.
    createPrivateFile(uriOf("app.log").get());
    EXPECT_EQ(contentOf("app.log"), "");
    EXPECT_EQ(modeOf("app.log"), 0600u);

    createPrivateFile(uriOf("new.log").get());
    EXPECT_EQ(modeOf("new.log"), 0600u);
}

TEST_F(SafeSaveTest, APlantedLinkIsRemovedNotFollowed) {
    put("victim.txt", "precious");
    fs::create_symlink(at("victim.txt"), at("app.log"));
    createPrivateFile(uriOf("app.log").get());
    // The link itself is removed and a new owner-only file takes its name; the file it pointed to
    // keeps its content.
    EXPECT_FALSE(fs::is_symlink(at("app.log")));
    EXPECT_EQ(contentOf("victim.txt"), "precious");
    EXPECT_EQ(modeOf("app.log"), 0600u);
}
