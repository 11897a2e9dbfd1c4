// Streams with scripted behaviour for the tests of the copy loops and the manager.
#pragma once

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

#include <gtest/gtest.h>

#include "framework/services/Stream.h"
#include "framework/services/URI.h"

namespace vexa::test {

// A source whose reads follow a script: each entry is either a block of data
// or a bare count (0 for "nothing yet", -1 for a failure). It ends when the
// script is used up, unless it is told never to end.
class CScriptedInStream : public CObject, public virtual IInStream {
public:
    struct Step {
        std::string data;
        int32_t count;
    };
    std::deque<Step> script;
    bool endless = false;
    int32_t reads = 0;
    int32_t lastAsked = 0;
    int64_t consumed = 0;

    void give(const std::string& data) { script.push_back({data, int32_t(data.size())}); }
    void answer(int32_t count) { script.push_back({std::string(), count}); }

    int64_t position() override { return consumed; }
    int64_t declaredSize = -1;
    int64_t size() override { return declaredSize; }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> uri() override { return nullptr; }
    void readExact(void*, int32_t) override {}
    int32_t read(void* buffer, int32_t count) override {
        ++reads;
        lastAsked = count;
        if (script.empty()) return 0;
        Step step = script.front();
        script.pop_front();
        if (step.count <= 0) return step.count;
        int32_t n = std::min<int32_t>(count, int32_t(step.data.size()));
        std::memcpy(buffer, step.data.data(), size_t(n));
        if (n < int32_t(step.data.size()))
            script.push_front({step.data.substr(size_t(n)), int32_t(step.data.size()) - n});
        consumed += n;
        return n;
    }
    int32_t readSome(void* buffer, int32_t count) override { return read(buffer, count); }
    void skipExact(int64_t) override {}
    int64_t skip(int64_t) override { return 0; }
    int64_t skipSome(int64_t) override { return 0; }
    bool isEnd() override { return !endless && script.empty(); }
};

class CCollectingOutStream : public CObject, public virtual IOutStream {
public:
    std::string data;
    int32_t writes = 0;

    int64_t position() override { return int64_t(data.size()); }
    int64_t size() override { return int64_t(data.size()); }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> uri() override { return nullptr; }
    void write(const void* bytes, int32_t count) override {
        ++writes;
        ASSERT_GE(count, 0);
        data.append(static_cast<const char*>(bytes), size_t(count));
    }
    int32_t writeSome(const void* bytes, int32_t count) override {
        write(bytes, count);
        return count;
    }
    void flush() override {}
};

}  // namespace vexa::test
