// The string-keyed messenger: order, isolation, changes during a broadcast, reset.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/content/scene.h"
#include "engine/dispatch/messenger.h"
#include "engine/frame/testing.h"

namespace {

// A listener that throws is logged and the ones after it still run. The set of listeners for a
// broadcast is settled when it starts: one added meanwhile stays silent until the next, so late is
// 0 after the first broadcast and 1 after the second.
TEST(Messenger, ListenersRunInOrderIsolatedAndChangesTakeEffectFromTheNextBroadcast) {
    qf::TestWorld world;
    qf::ScopedLogCapture log;
    std::vector<std::string> calls;
    int late = 0;
    int second = 0;
    qf::Messenger::AddListener("Done", [&] { calls.push_back("a"); });
    qf::Messenger::AddListener("Done", [&] {
        calls.push_back("throws");
        throw std::runtime_error("listener fault");
    });
    second = qf::Messenger::AddListener("Done", [&] { calls.push_back("b"); });
    // Declared ahead of the listener because the lambda captures it by reference. The id is stored
    // once AddListener returns, well before the broadcast that reads it.
    int self = 0;
    self = qf::Messenger::AddListener("Done", [&] {
        calls.push_back("once");
        qf::Messenger::RemoveListener(self);  // removes itself while it runs
        qf::Messenger::AddListener("Done", [&] { ++late; });
    });
    qf::Messenger::AddListener("Other", [&] { calls.push_back("other"); });
    qf::Messenger::Broadcast("Done");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "throws", "b", "once"}));
    EXPECT_EQ(late, 0);
    EXPECT_TRUE(log->ContainsPart("listener fault"));

    calls.clear();
    qf::Messenger::RemoveListener(second);
    qf::Messenger::RemoveListener(second);  // unknown now: ignored
    qf::Messenger::Broadcast("Done");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "throws"}));
    EXPECT_EQ(late, 1);

    // Listeners are static state that the reset empties, so the broadcast below reaches nobody.
    qf::ResetWorld();
    EXPECT_EQ(qf::Messenger::listenerCount(), 0);
    calls.clear();
    qf::Messenger::Broadcast("Done");
    EXPECT_TRUE(calls.empty());
}

}  // namespace
