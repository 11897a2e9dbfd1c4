/*
 * Tests of the stream manager, which passes each open request to its registered factories in turn,
 * and of copyStream, which moves bytes from a source to a target in chunks. The fake factory
 * serves only its own scheme with streams tagged by name and counts how often it is asked, so a
 * test can see which factory answered and which were never reached. The copy tests use the
 * scripted source and collecting target, with a progress listener that records every position and
 * can be set to refuse after a number of answers.
 */
#include "framework/services/StreamManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/URI.h"
#include "framework/services/tests/TestStreams.h"
#include "framework/win32/tests/TempFiles.h"

using namespace vexa;
using namespace vexa::test;

namespace {

// Serves URIs of one scheme with a stream that remembers which factory made it.
class CTaggedStream : public CScriptedInStream {
public:
    explicit CTaggedStream(std::string tag) : tag(std::move(tag)) {}
    std::string tag;
};

// Only the plain input-stream method does anything; every other kind of stream is declined with
// null, so these tests cover the factory walk for input streams alone.
class CFakeFactory : public CStreamFactoryBase {
public:
    CFakeFactory(std::string tag, std::string scheme, bool fails = false)
        : tag(std::move(tag)), scheme(std::move(scheme)), fails(fails) {}

    std::string tag;
    std::string scheme;
    bool fails;
    int32_t asked = 0;
    // Runs at the start of each request, before the scheme is checked, so a test can change the
    // manager's factory list while the manager is walking it.
    std::function<void()> duringCall;

    P<IInStream> tryCreateInStream(IURI* uri, int32_t) override {
        ++asked;
        if (duringCall) duringCall();
        // A foreign scheme is declined with null, letting the manager move on; the fails flag is
        // checked only after this, so a failing factory still declines other schemes.
        if (!uri->isScheme(String::fromUTF8(scheme))) return nullptr;
        if (fails) throw CError(String("cannot open"), String(null));
        return makeObject<CTaggedStream>(tag);
    }
    P<IResetableInStream> tryCreateResetableInStream(IURI*, int32_t) override { return nullptr; }
    P<ISeekableInStream> tryCreateSeekableInStream(IURI*, int32_t) override { return nullptr; }
    P<IOutStream> tryCreateOutStream(IURI*, int32_t, int32_t, bool) override { return nullptr; }
    P<IResetableOutStream> tryCreateResetableOutStream(IURI*, int32_t, int32_t, bool) override { return nullptr; }
    P<ISeekableOutStream> tryCreateSeekableOutStream(IURI*, int32_t, int32_t, bool) override { return nullptr; }
    P<IIOStream> tryCreateIOStream(IURI*, int32_t, int32_t, bool) override { return nullptr; }
    P<IResetableIOStream> tryCreateResetableIOStream(IURI*, int32_t, int32_t, bool) override { return nullptr; }
    P<ISeekableIOStream> tryCreateSeekableIOStream(IURI*, int32_t, int32_t, bool) override { return nullptr; }
};

std::string tagOf(const P<IInStream>& stream) {
    auto* tagged = dynamic_cast<CTaggedStream*>(stream.get());
    return tagged ? tagged->tag : std::string("<none>");
}

class CRecordingProgress : public CObject, public virtual IFileProgressListener {
public:
    // With 1, the first call returns true (1 > 0) and every later call returns false, because the
    // post-decrement compares before it lowers the count.
    explicit CRecordingProgress(int32_t answersTrue = 1000) : left(answersTrue) {}
    std::vector<uint64_t> positions;
    uint64_t total = 0;
    int32_t left;
    bool onProgress(uint64_t done, uint64_t all) override {
        positions.push_back(done);
        total = all;
        return left-- > 0;
    }
};

P<IURI> uriOf(const char* text) {
    return createURIFromString(String(text));
}

}  // namespace

TEST(StreamManagerTest, WithoutFactoriesNothingOpens) {
    auto manager = makeObject<CStreamManager>();
    P<IURI> uri = uriOf("mem:a");
    // With no factory, the try methods give null instead of throwing; only the create method turns
    // that into a not-found error whose text names the URI.
    EXPECT_FALSE(manager->tryCreateInStream(uri.get(), 1));
    EXPECT_FALSE(manager->tryCreateOutStream(uri.get(), 0, 2, false));
    try {
        manager->createInStream(uri.get(), 1);
        ADD_FAILURE() << "no error";
    } catch (const CFileNotFoundError& error) {
        EXPECT_EQ(error.getName().toUTF8(), "FileNotFoundError");
        EXPECT_EQ(error.getMessage().toUTF8(), "The file 'mem:a' was not found.");
    }
}

TEST(StreamManagerTest, TheFirstFactoryToAnswerWins) {
    auto manager = makeObject<CStreamManager>();
    auto first = makeObject<CFakeFactory>("first", "mem");
    auto second = makeObject<CFakeFactory>("second", "mem");
    auto other = makeObject<CFakeFactory>("other", "zip");
    manager->addFactory(other.get());
    manager->addFactory(first.get());
    manager->addFactory(second.get());
    P<IURI> uri = uriOf("mem:a");
    EXPECT_EQ(tagOf(manager->createInStream(uri.get(), 1)), "first");
    // The zip factory, added first, declines; the first mem factory answers and the second is
    // never asked, so the order of adding decides and the walk stops at the first stream.
    EXPECT_EQ(second->asked, 0);

    manager->removeFactory(first.get());
    EXPECT_EQ(tagOf(manager->createInStream(uri.get(), 1)), "second");
    // Removing a factory that is not there changes nothing.
    manager->removeFactory(first.get());
    EXPECT_EQ(tagOf(manager->createInStream(uri.get(), 1)), "second");
    EXPECT_EQ(tagOf(manager->createInStream(uriOf("zip:b").get(), 1)), "other");
}

TEST(StreamManagerTest, AFactoryThatFailsStopsTheWalk) {
    auto manager = makeObject<CStreamManager>();
    auto failing = makeObject<CFakeFactory>("failing", "mem", true);
    auto later = makeObject<CFakeFactory>("later", "mem");
    manager->addFactory(failing.get());
    manager->addFactory(later.get());
    // A factory that throws ends the request with its error instead of being skipped as a decline,
    // and the later factory that could have served the URI is never asked.
    EXPECT_THROW(manager->tryCreateInStream(uriOf("mem:a").get(), 1), CError);
    EXPECT_EQ(later->asked, 0);
}

TEST(StreamManagerTest, AFactoryMayChangeTheListWhileItIsAsked) {
    auto manager = makeObject<CStreamManager>();
    auto changing = makeObject<CFakeFactory>("changing", "zip");
    auto serving = makeObject<CFakeFactory>("serving", "mem");
    changing->duringCall = [&] {
        manager->removeFactory(changing.get());
        // During its own call the factory removes itself and adds another mem factory; the walk
        // still goes on to the next entry, and the expected tag shows that the factory added
        // mid-walk does not answer first.
        manager->addFactory(makeObject<CFakeFactory>("added", "mem").get());
    };
    manager->addFactory(changing.get());
    manager->addFactory(serving.get());
    EXPECT_EQ(tagOf(manager->createInStream(uriOf("mem:a").get(), 1)), "serving");
}

namespace {
class StreamManagerFiles : public test::TempFilesTest {};
}  // namespace

TEST_F(StreamManagerFiles, TheProcessManagerOpensFilesThroughTheDiskFactory) {
    CPrivateObjFactoryScope scope;
    P<IURI> file = uriOf("a b.txt");
    // For a file that is not there yet, the process-wide manager's try method throws not-found,
    // unlike the empty manager above, while a URI whose scheme no factory handles still gives
    // null.
    EXPECT_THROW(get<IStreamManager>()->tryCreateInStream(file.get(), 1), CFileNotFoundError);
    EXPECT_FALSE(
        get<IStreamManager>()->tryCreateInStream(createURIFromString(String("http://example.org/a.txt")).get(), 1));

    P<IOutStream> out = openOutStream(file.get(), streamShareNone, streamCreateAlways, false);
    out->write("written", 7);
    out->close();
    P<IInStream> in = openInStream(file.get(), streamShareRead);
    char text[16] = {};
    EXPECT_EQ(in->read(text, 16), 7);
    EXPECT_STREQ(text, "written");
    EXPECT_EQ(contentOf("a b.txt"), "written");
}

TEST(StreamManagerTest, CopyStreamReportsEveryReadAndStopsWhenAsked) {
    auto source = makeObject<CScriptedInStream>();
    source->give("abcdef");
    source->declaredSize = 6;
    auto target = makeObject<CCollectingOutStream>();
    auto progress = makeObject<CRecordingProgress>();
    // A chunk size of 4 over six bytes gives reads of 4 and then 2; after each, the listener gets
    // the running total, 4 and then 6, with the declared size of 6 as the whole.
    EXPECT_TRUE(copyStream(source.get(), target.get(), progress.get(), 4));
    EXPECT_EQ(target->data, "abcdef");
    EXPECT_EQ(progress->positions, (std::vector<uint64_t>{4, 6}));
    EXPECT_EQ(progress->total, 6u);

    auto big = makeObject<CScriptedInStream>();
    big->give(std::string(100000, 'x'));
    auto sink = makeObject<CCollectingOutStream>();
    EXPECT_TRUE(copyStream(big.get(), sink.get(), nullptr, 0));
    // A chunk size of 0 makes the last read ask for 65536 bytes, so the 100000 bytes take more
    // than one read.
    EXPECT_EQ(big->lastAsked, 65536);
    EXPECT_EQ(sink->data.size(), 100000u);

    auto stopped = makeObject<CScriptedInStream>();
    stopped->give("abcdef");
    auto partial = makeObject<CCollectingOutStream>();
    auto once = makeObject<CRecordingProgress>(1);
    // The listener answers true for the first chunk and false for the second; the copy returns
    // false, and the expected "ab" shows that the refused chunk is not written.
    EXPECT_FALSE(copyStream(stopped.get(), partial.get(), once.get(), 2));
    EXPECT_EQ(partial->data, "ab");

    auto empty = makeObject<CScriptedInStream>();
    auto untouched = makeObject<CRecordingProgress>();
    EXPECT_TRUE(copyStream(empty.get(), target.get(), untouched.get(), 0));
    EXPECT_TRUE(untouched->positions.empty());
}

TEST(StreamManagerTest, CopyStreamFailsOnAFailingSource) {
    auto source = makeObject<CScriptedInStream>();
    source->give("ab");
    source->answer(-1);
    auto target = makeObject<CCollectingOutStream>();
    // The source gives two bytes and then a read result of -1; the copy throws, but the bytes
    // already written stay in the target.
    EXPECT_THROW(copyStream(source.get(), target.get(), nullptr, 0), CException);
    EXPECT_EQ(target->data, "ab");
}
