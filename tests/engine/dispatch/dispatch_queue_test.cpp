// The dispatch queue: order, errors that do not stop a drain, posts during a drain, closing; and many producers.
#include "engine/dispatch/dispatch_queue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Drain returns how many actions it took from the queue, counting one that threw: 3 here, though
// only "a" and "c" were recorded. It handles what was waiting when it began, so an action that
// posts again cannot keep one drain going for ever.
TEST(DispatchQueue, DrainRunsInOrderSurvivesThrowsAndDefersPostsMadeDuringIt) {
    qf::DispatchQueue q;
    std::vector<std::string> ran, errors;
    auto onError = [&](const std::exception& e) { errors.push_back(e.what()); };
    EXPECT_EQ(q.Drain(onError), 0u);  // idle

    q.Post([&] { ran.push_back("a"); });
    q.Post([&] { throw std::runtime_error("b failed"); });
    q.Post([&] {
        ran.push_back("c");
        q.Post([&] { ran.push_back("posted during the drain"); });
    });
    EXPECT_EQ(q.Drain(onError), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(errors, (std::vector<std::string>{"b failed"}));

    EXPECT_EQ(q.Drain(onError), 1u);  // the failed action is not run again
    EXPECT_EQ(ran.back(), "posted during the drain");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(q.Drain(onError), 0u);
}

// Closing affects later posts only. Post returns false for the two that come after it and both are
// counted, while the one accepted earlier still runs.
TEST(DispatchQueue, AClosedQueueDropsAndCountsLaterPostsAndStillRunsWhatWaits) {
    qf::DispatchQueue q;
    int ran = 0;
    EXPECT_TRUE(q.Post([&] { ++ran; }));
    q.Close();
    EXPECT_FALSE(q.Post([&] { ++ran; }));
    EXPECT_FALSE(q.Post([&] { ++ran; }));
    EXPECT_EQ(q.droppedCount(), 2u);
    q.Drain({});
    EXPECT_EQ(ran, 1);
}

// The exception thrown by the handler must not leave Drain, or the test would fail at that line.
// The second drain then shows that the action had left the queue before the handler was called.
TEST(DispatchQueue, AThrowingErrorHandlerDoesNotRunAnActionTwice) {
    qf::DispatchQueue q;
    int ran = 0;
    q.Post([&] {
        ++ran;
        throw std::runtime_error("x");
    });
    q.Drain([](const std::exception&) { throw std::logic_error("handler"); });
    q.Drain({});
    EXPECT_EQ(ran, 1);
}

// Eight producers post while the main thread drains: every action runs once, each producer's in its order.
TEST(DispatchQueueThreads, EightProducersAgainstADrainingMainThread) {
    constexpr int kProducers = 8, kEach = 10000;
    qf::DispatchQueue q;
    // One list per producer, created before the threads start. The lists are filled by the
    // actions, which run on the draining thread, so they need no lock.
    std::vector<std::vector<int>> seen(kProducers);
    std::vector<std::thread> producers;
    // p is captured by value because the loop changes it while earlier threads are already
    // running.
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            for (int i = 0; i < kEach; ++i) q.Post([&seen, p, i] { seen[p].push_back(i); });
        });
    // Counts up to 8 * 10000 = 80000 actions. A drain that finds nothing adds 0 and the loop
    // simply tries again.
    size_t total = 0;
    while (total < size_t(kProducers) * kEach) total += q.Drain({});
    for (auto& t : producers) t.join();
    // With the producers joined no more posts can come, so anything still waiting would be an
    // action too many.
    EXPECT_EQ(q.Drain({}), 0u);
    for (int p = 0; p < kProducers; ++p) {
        ASSERT_EQ(seen[p].size(), size_t(kEach));
        // Finding 0 to 9999 in place shows at once that nothing was lost, repeated or reordered
        // within a producer.
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[p][i], i);
    }
}

}  // namespace
