/*
 * Checks the ink pool's rules for paying, refilling and reporting changes. The flag canAutoFillInk
 * selects the payment rule, and FinishFillUp clears it and raises the stop event. Callbacks are
 * recorded as words in one shared list, so their order can be compared as well as their number.
 */
#include "battlefield/ink/ink_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/framework/event_dictionary.h"
#include "core/framework/quillfray_events.h"
#include "engine/base/log.h"
#include "support/fresh_process.h"

namespace {

struct InkPoolTest : ::testing::Test {
    ScopedFreshSingletons fresh;
    std::shared_ptr<InkPool> pool = std::make_shared<InkPool>();
    std::vector<std::string> calls;
    // Called by a test once its starting values are set, so the preparation leaves no entries in
    // the list.
    void Watch() {
        pool->AddPunchCallback([this] { calls.push_back("punch"); });
        pool->AddRefreshCallback([this] { calls.push_back("refresh"); });
    }
};

TEST_F(InkPoolTest, PaymentRuleDependsOnThePhase) {
    struct Case {
        bool refilling;
        float left, price;
        bool bought;
        float after;
    };
    // While refilling, the price must be covered in full: 5 does not pay 6, but 6 does and leaves
    // 0. Afterwards anything above zero buys, so 5 pays 6 and leaves -1, while 0 and -1 buy
    // nothing. A refused payment leaves the capacity untouched.
    for (const Case& c : {Case{true, 5, 6, false, 5}, Case{true, 6, 6, true, 0}, Case{false, 5, 6, true, -1},
                          Case{false, 0, 1, false, 0}, Case{false, -1, 1, false, -1}}) {
        SCOPED_TRACE(testing::Message() << c.refilling << " " << c.left << " " << c.price);
        pool->canAutoFillInk = c.refilling;
        pool->capacity = c.left;
        EXPECT_EQ(pool->Consume(c.price), c.bought);
        EXPECT_EQ(pool->capacity, c.after);
    }
    // After refilling: the unit that took the pool below zero is the last one.
    pool->canAutoFillInk = false;
    pool->capacity = 5;
    EXPECT_TRUE(pool->Consume(6));
    EXPECT_FALSE(pool->Consume(6));
    EXPECT_EQ(pool->capacity, -1);
}

TEST_F(InkPoolTest, CallbacksRunPunchBeforeRefreshOnlyOnADrop) {
    pool->SetInkPoolMax(100);
    pool->capacity = 50;
    Watch();
    pool->Consume(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"punch", "refresh"}));
    calls.clear();
    // The argument is a percentage of the maximum, here 5 % of 100, which takes 40 to 45.
    pool->FillInkByCapacityMax(5);
    EXPECT_EQ(pool->capacity, 45);
    EXPECT_EQ(calls, (std::vector<std::string>{"refresh"}));
    calls.clear();
    pool->FillUp();
    EXPECT_EQ(pool->capacity, 100);
    EXPECT_TRUE(calls.empty()) << "FillUp runs no callback";
    pool->FillInkByCapacityMax(5);
    EXPECT_TRUE(calls.empty()) << "a refill on a full pool changes nothing";
    EXPECT_TRUE(pool->GetCapacityIsCapacityMax());
}

TEST_F(InkPoolTest, WithoutARefreshCallbackNeitherKindRuns) {
    int punches = 0;
    int token = pool->AddPunchCallback([&] { ++punches; });
    pool->capacity = 10;
    // A drop from 10 to 3 would normally punch, but the missing refresh callback holds that back
    // as well.
    pool->SetInkPoolValue(3);
    EXPECT_EQ(punches, 0);
    int refresh = pool->AddRefreshCallback([] {});
    pool->SetInkPoolValue(1);
    EXPECT_EQ(punches, 1);
    pool->RemovePunchCallback(token);
    pool->RemoveRefreshCallback(refresh);
    // Another drop, from 1 to 0, with both callbacks removed by their tokens; the count must stay
    // at 1.
    pool->SetInkPoolValue(0);
    EXPECT_EQ(punches, 1);
}

TEST_F(InkPoolTest, RefillOutsideTheRangeIsLoggedAppliedAndCapped) {
    qf::ScopedLogCapture log;
    pool->SetInkPoolMax(100);
    pool->capacity = 10;
    // 10 plus 120 % of 100 would be 130, so the cap at the maximum applies.
    pool->FillInkByCapacityMax(120);
    EXPECT_TRUE(log->Contains(qf::LogLevel::Error, "填充墨水参数超出范围"));
    EXPECT_EQ(pool->capacity, 100);
    // Emptied so that the next check cannot be met by the first message.
    log->Clear();
    pool->FillInkByCapacityMax(-20);
    EXPECT_TRUE(log->Contains(qf::LogLevel::Error, "填充墨水参数超出范围"));
    EXPECT_EQ(pool->capacity, 80) << "applied after the log";
}

TEST_F(InkPoolTest, FinishFillUpRaisesTheStopEventWithThePool) {
    std::vector<std::shared_ptr<InkPool>> seen;
    EventManager::Instance().AddListener(
        EventDictionary::event_InkPoolStopFillUp,
        EventManager::OnEventHandler::FromClosure([&](const EventDesc<>&, const EventArgs& args) {
            seen.push_back(EventDictionary::event_InkPoolStopFillUp.GetArg1(args));
        }));
    // Set to true first, so that the false below can come from FinishFillUp alone.
    pool->canAutoFillInk = true;
    pool->FinishFillUp();
    EXPECT_FALSE(pool->GetCanAutoFillInk());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], pool);
}

}  // namespace
