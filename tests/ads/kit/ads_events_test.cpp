// Ad event lists: duplicates, strangers, handlers added during a raise, a throwing handler; and lists changed from
// many threads while the main thread raises.
#include "ads/kit/ads_events.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(AdEventList, SubscriptionRules) {
    AdEvent<AdText> event;
    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0;
    auto fa = [&](const AdText& id) { calls.push_back("a:" + id.value_or("null")); };

    event.Raise("nobody listens");  // no subscribers: nothing happens

    // Duplicates run twice; one unsubscribe leaves one.
    event.Subscribe({&a, "A"}, fa);
    event.Subscribe({&a, "A"}, fa);
    event.Raise("1");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "a:1"}));
    event.Unsubscribe({&a, "A"});
    calls.clear();
    event.Raise(std::nullopt);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:null"}));

    // A stranger (other target, or same target and another operation) changes nothing.
    event.Unsubscribe({&b, "A"});
    event.Unsubscribe({&a, "B"});
    EXPECT_EQ(event.count(), 1u);

    // A handler added during a raise first runs at the next raise.
    calls.clear();
    event.Subscribe({&b, "adds"}, [&](const AdText&) {
        calls.push_back("adder");
        if (event.Count({&c, "C"}) == 0) event.Subscribe({&c, "C"}, [&](const AdText&) { calls.push_back("c"); });
    });
    event.Raise("2");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:2", "adder"}));
    calls.clear();
    event.Raise("3");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:3", "adder", "c"}));
}

TEST(AdEventList, AThrowingHandlerStopsTheRaiseAndReachesTheRaiser) {
    AdEvent<AdText, AdText> event;
    std::vector<std::string> calls;
    int x = 0;
    event.Subscribe({&x, "first"}, [&](const AdText&, const AdText&) { calls.push_back("first"); });
    event.Subscribe({&x, "second"}, [&](const AdText&, const AdText&) { throw std::runtime_error("second"); });
    event.Subscribe({&x, "third"}, [&](const AdText&, const AdText&) { calls.push_back("third"); });
    EXPECT_THROW(event.Raise("id", "extra"), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST(AdEventList, TheHubRaisesWithPayloadsInTheirOrder) {
    AdsEvents::ClearAll();
    std::vector<AdText> got;
    int key = 0;
    AdsEvents::OnRewardedVideoFailedToPlayEvent.Subscribe(
        {&key, "h"}, [&](const AdText& id, const AdText& error, const AdText& extra) {
            got = {id, error, extra};
        });
    AdsEvents::RaiseRewardedVideoFailedToPlayEvent("rv", std::nullopt, "3");
    EXPECT_EQ(got, (std::vector<AdText>{"rv", std::nullopt, "3"}));
    AdsEvents::ClearAll();
    EXPECT_EQ(AdsEvents::OnRewardedVideoFailedToPlayEvent.count(), 0u);
}

// Eight threads each subscribe and unsubscribe their own handlers while the main thread raises: no update is lost
// and every raise sees one whole list (each thread's handlers form a prefix of what it subscribed).
TEST(AdsEventsThreads, SubscribersOnManyThreadsWhileTheMainThreadRaises) {
    constexpr int kThreads = 8, kRounds = 150;
    AdEvent<AdText> event;
    int targets[kThreads] = {};
    std::atomic<int> done{0};
    std::atomic<long> raised{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int r = 0; r < kRounds; ++r) {
                event.Subscribe({&targets[t], "keep"}, [&](const AdText&) { raised.fetch_add(1); });
                event.Subscribe({&targets[t], "temp"}, [&](const AdText&) { raised.fetch_add(1); });
                event.Unsubscribe({&targets[t], "temp"});
            }
            done.fetch_add(1);
        });
    while (done.load() < kThreads) event.Raise("x");
    for (auto& th : threads) th.join();
    EXPECT_EQ(event.count(), size_t(kThreads) * kRounds);
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(event.Count({&targets[t], "keep"}), size_t(kRounds));
        EXPECT_EQ(event.Count({&targets[t], "temp"}), 0u);
    }
    raised = 0;
    event.Raise("x");
    EXPECT_EQ(raised.load(), long(kThreads) * kRounds);
}

}  // namespace
