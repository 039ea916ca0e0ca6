// The log: exact texts, sink isolation, re-entrant sinks and writers on several threads.
#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/errors.h"

namespace {

// Stands for a sink that fails on every line; the log has to swallow the exception, so callers
// never see it.
struct ThrowingSink : qf::LogSink {
    void Write(qf::LogLevel, std::string_view) override { throw std::runtime_error("sink broke"); }
};

struct EchoingSink : qf::LogSink {
    int writes = 0;
    void Write(qf::LogLevel, std::string_view text) override {
        ++writes;
        qf::Log::Warning("echo of " + std::string(text));  // would deadlock or recurse without a guard
    }
};

TEST(LogTest, TextsPassThroughByteForByte) {
    qf::ScopedLogCapture cap;
    // The length is passed explicitly because a constructor that reads a plain C string would stop
    // at the NUL and keep only "a".
    const std::string withNul("a\0b", 3);
    qf::Log::Info("读取错误. 文件路径:x");
    qf::Log::Error(withNul);
    auto lines = cap->lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "读取错误. 文件路径:x");
    EXPECT_EQ(lines[0].level, qf::LogLevel::Info);
    EXPECT_EQ(lines[1].text, withNul);
}

TEST(LogTest, AFailingOrLoggingSinkNeitherThrowsNorSilencesTheOthers) {
    auto thrower = std::make_shared<ThrowingSink>();
    auto echo = std::make_shared<EchoingSink>();
    // The sink list is shared by the whole process, so both sinks are removed again below, using
    // the same pointers; otherwise later tests would log into them.
    qf::Log::AddSink(thrower);
    qf::Log::AddSink(echo);
    qf::ScopedLogCapture cap;
    EXPECT_NO_THROW(qf::Log::Error("after a broken sink"));
    qf::Log::RemoveSink(thrower);
    qf::Log::RemoveSink(echo);
    // The one Error call gives one write. Had the echoed warning been delivered, the count would
    // go past 1 and the capture would hold a second text.
    EXPECT_EQ(echo->writes, 1) << "a line logged from inside a sink is dropped";
    EXPECT_EQ(cap->texts(), (std::vector<std::string>{"after a broken sink"}));
}

TEST(LogTest, WritersOnSeveralThreadsLoseNoLine) {
    qf::ScopedLogCapture cap;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 250; ++i) qf::Log::Info("thread " + std::to_string(t));
        });
    // All writers must be joined before the counts are read, and a std::thread destroyed while
    // still joinable ends the process. Four threads with 250 lines each make 1000.
    for (auto& th : threads) th.join();
    EXPECT_EQ(cap->lines().size(), 1000u);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(cap->Count("thread " + std::to_string(t)), 250u);
}

}  // namespace

namespace {

TEST(LogTest, TheExceptionBeingHandledReadsAsTypeAndMessage) {
    struct Case {
        std::function<void()> raise;
        const char* text;
    };
    // Standard exceptions are printed under the names OutOfRange and RuntimeError, without the std
    // prefix. The thrown int carries no message, so a fixed text takes its place.
    const Case cases[] = {
        {[] { throw qf::ArgumentError("bad layer"); }, "ArgumentError: bad layer"},
        {[] { throw std::out_of_range("index 9"); }, "OutOfRange: index 9"},
        {[] { throw std::runtime_error("boom"); }, "RuntimeError: boom"},
        {[] { throw 42; }, "Exception: unknown exception"},
    };
    qf::ScopedLogCapture log;
    for (const auto& c : cases) {
        try {
            c.raise();
        } catch (...) {
            // Both calls look at the exception in flight, so they work only inside the handler;
            // after it ends there is none left to describe.
            EXPECT_EQ(qf::CurrentExceptionText(), c.text);
            qf::LogCurrentException();
        }
        EXPECT_TRUE(log->Contains(qf::LogLevel::Error, c.text)) << c.text;
    }
    EXPECT_EQ(qf::CurrentExceptionText(), "Exception: no exception") << "outside a catch block";
}

}  // namespace
