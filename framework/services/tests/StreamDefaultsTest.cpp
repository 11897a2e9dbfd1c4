/*
 * Checks the default copy loops of the stream interfaces, copyTo on an input stream and writeFrom
 * on an output stream. Scripted sources give set chunks, zero answers or -1 failures, and a
 * collecting target records each write. An empty answer makes the loop pause through the thread
 * manager and ask again. CCountingThreadManager counts those pauses, and CAbortAfter lets an abort
 * check stop the loop after a chosen number of questions.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/core/Errors.h"
#include "framework/core/Thread.h"
#include "framework/services/Stream.h"
#include "framework/services/StreamManager.h"
#include "framework/services/tests/TestStreams.h"

using namespace vexa;
using namespace vexa::test;

namespace {

class CAbortAfter : public CObject, public virtual IAbortCheck {
public:
    explicit CAbortAfter(int32_t questions) : left(questions) {}
    // Answers no to the first questions calls and yes after that; with 0 it aborts on the first
    // question.
    bool shouldAbort() override { return left-- <= 0; }
    int32_t left;
};

// Pauses cost nothing, so that a source that never gives shows its limit at once.
class CCountingThreadManager : public CObject, public virtual IThreadManager {
public:
    int32_t pauses = 0;
    P<IThread>& createThread(P<IThread>& out, const CThreadBody&) override { return out; }
    // The tests expect one counted pause per empty answer from the source.
    void yield(bool) override { ++pauses; }
    void sleep(int32_t) override {}
    uint64_t getCurrentThreadId() override { return 1; }
    bool isMainThread() override { return true; }
};

std::string messageOf(const CException& error) {
    return error.getMessage().toUTF8();
}

}  // namespace

TEST(StreamDefaultsTest, CopiesEverythingInBlocks) {
    auto source = makeObject<CScriptedInStream>();
    source->give("hello ");
    source->give("world");
    auto target = makeObject<CCollectingOutStream>();
    // The block size of 4 caps each read request, as lastAsked shows.
    source->copyTo(target.get(), nullptr, 4, nullptr);
    EXPECT_EQ(target->data, "hello world");
    EXPECT_EQ(source->lastAsked, 4);

    auto again = makeObject<CScriptedInStream>();
    again->give("abc");
    auto sink = makeObject<CCollectingOutStream>();
    uint8_t buffer[2];
    // With a caller buffer of 2 bytes, "abc" needs more than one read.
    sink->writeFrom(again.get(), buffer, 2, nullptr);
    EXPECT_EQ(sink->data, "abc");
}

TEST(StreamDefaultsTest, AnEmptySourceOrAnEarlyStopWritesNothing) {
    auto empty = makeObject<CScriptedInStream>();
    auto target = makeObject<CCollectingOutStream>();
    empty->copyTo(target.get(), nullptr, 1024, nullptr);
    EXPECT_EQ(target->writes, 0);
    EXPECT_EQ(empty->reads, 0);

    auto source = makeObject<CScriptedInStream>();
    source->give("data");
    auto stop = makeObject<CAbortAfter>(0);
    // An abort check that says yes at once stops both copies before any read or write.
    source->copyTo(target.get(), nullptr, 1024, stop.get());
    target->writeFrom(source.get(), nullptr, 1024, stop.get());
    EXPECT_EQ(target->writes, 0);
    EXPECT_EQ(source->reads, 0);
}

TEST(StreamDefaultsTest, WaitsForASourceThatHasNothingYet) {
    CPrivateObjFactoryScope scope;
    auto threads = makeObject<CCountingThreadManager>();
    // Installs the counting manager so that pauses take no time and can be counted.
    get<IThreadManager>() = threads;
    auto source = makeObject<CScriptedInStream>();
    source->answer(0);
    source->answer(0);
    source->give("late");
    auto target = makeObject<CCollectingOutStream>();
    target->writeFrom(source.get(), nullptr, 1024, nullptr);
    EXPECT_EQ(target->data, "late");
    // Two empty answers give two pauses, and then one write carries all the data.
    EXPECT_EQ(threads->pauses, 2);
    EXPECT_EQ(target->writes, 1);
}

TEST(StreamDefaultsTest, AFailingSourceEndsTheCopyWithAReadError) {
    for (bool copyTo : {true, false}) {
        SCOPED_TRACE(copyTo ? "copyTo" : "writeFrom");
        auto source = makeObject<CScriptedInStream>();
        source->give("ok");
        // -1 marks a failed read: the copy stops with a read error, keeps the "ok" already written
        // and never reads "never".
        source->answer(-1);
        source->give("never");
        auto target = makeObject<CCollectingOutStream>();
        try {
            if (copyTo)
                source->copyTo(target.get(), nullptr, 1024, nullptr);
            else
                target->writeFrom(source.get(), nullptr, 1024, nullptr);
            ADD_FAILURE() << "the failure was taken for success";
        } catch (const CException& error) {
            EXPECT_EQ(messageOf(error), "Input stream read error");
            // The error carries a message but an empty name.
            EXPECT_EQ(error.getName().toUTF8(), "");
        }
        EXPECT_EQ(target->data, "ok");
    }
}

TEST(StreamDefaultsTest, ASourceThatNeverGivesIsGivenUpOrAborted) {
    CPrivateObjFactoryScope scope;
    auto threads = makeObject<CCountingThreadManager>();
    get<IThreadManager>() = threads;
    auto silent = makeObject<CScriptedInStream>();
    silent->endless = true;
    auto target = makeObject<CCollectingOutStream>();
    try {
        target->writeFrom(silent.get(), nullptr, 1024, nullptr);
        ADD_FAILURE() << "the copy waited without end";
    } catch (const CException& error) {
        EXPECT_EQ(messageOf(error), "Input stream read error");
    }
    // With no abort check, a source that keeps giving nothing is abandoned with a read error after
    // more than 1000 pauses rather than waited on forever.
    EXPECT_GT(threads->pauses, 1000);
    EXPECT_EQ(target->writes, 0);

    // An abort check ends the wait quietly.
    threads->pauses = 0;
    auto stop = makeObject<CAbortAfter>(5);
    silent->copyTo(target.get(), nullptr, 1024, stop.get());
    // The check says yes on its sixth question, so the loop stops after at most 5 pauses and
    // throws nothing.
    EXPECT_LE(threads->pauses, 5);
    EXPECT_EQ(target->writes, 0);
}

TEST(StreamDefaultsTest, RefusesMissingPartners) {
    auto source = makeObject<CScriptedInStream>();
    source->give("x");
    auto target = makeObject<CCollectingOutStream>();
    EXPECT_THROW(source->copyTo(nullptr, nullptr, 1024, nullptr), CInvalidArgError);
    EXPECT_THROW(target->writeFrom(nullptr, nullptr, 1024, nullptr), CInvalidArgError);
    // A block size of 0 is refused, just like a null target or source.
    EXPECT_THROW(source->copyTo(target.get(), nullptr, 0, nullptr), CInvalidArgError);
}
