// Dispatch rules of the event bus: order, snapshots, duplicates, removal, exceptions, handler equality.
#include "core/framework/event_bus.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/errors.h"

namespace {

using Handler = EventManager::OnEventHandler;

// A plain object with member handlers; each logs its name and then runs an optional hook.
struct Recorder {
    // Not owned: it points at a vector that must outlive the recorder's handlers. Run uses it
    // without a null check, so it has to be set before a handler is called; SetUp does this for
    // the fixture's recorder.
    std::vector<std::string>* log = nullptr;
    // A hook left empty is skipped by Run, so a test fills in just the ones it needs. SetUp makes
    // a new recorder for each test, so hooks from one case do not reach the next.
    std::function<void()> onA, onB, onC;
    void A(const EventDesc<>&, const EventArgs&) { Run("A", onA); }
    void B(const EventDesc<>&, const EventArgs&) { Run("B", onB); }
    void C(const EventDesc<>&, const EventArgs&) { Run("C", onC); }
    // The name is logged before the hook runs, so a handler whose hook throws still shows in the
    // log. With onB throwing, the log reads A, B rather than just A.
    void Run(const char* name, const std::function<void()>& hook) {
        log->push_back(name);
        std::function<void()> run = hook;  // a hook may replace itself while it runs
        if (run) run();
    }
};

// The members are public because the lambdas stored in BusCase are not members of the fixture;
// they reach the bus, the descriptor and the recorder through an EventBusTest reference.
class EventBusTest : public ::testing::Test {
public:
    void SetUp() override {
        // The bus is shared by the whole process through Instance(), so registrations made by an
        // earlier test would otherwise run in this one.
        EventManager::ForgetInstance();
        rec = std::make_shared<Recorder>();
        rec->log = &log;
    }
    // Some tests register closures that capture locals of the test body by reference. Those locals
    // are gone by now, so the registrations must not stay behind for a later dispatch.
    void TearDown() override { EventManager::ForgetInstance(); }

    // Builds a new handler on each call. Passing a second A() to RemoveListener still finds the
    // first one, because handlers compare by target and function and not by the identity of the
    // handler object.
    Handler A() { return Handler(rec, &Recorder::A); }
    Handler B() { return Handler(rec, &Recorder::B); }
    Handler C() { return Handler(rec, &Recorder::C); }
    // Asks for the instance on each call, so no reference is kept across ForgetInstance.
    EventManager& bus() { return EventManager::Instance(); }

    // Dispatches once and returns what ran; `threw` tells whether the sender saw an exception.
    std::vector<std::string> Dispatch(bool* threw = nullptr) {
        // Clearing here makes the returned list cover this dispatch alone. The list is returned by
        // value, so a later dispatch does not change it.
        log.clear();
        bool caught = false;
        try {
            // The number has no effect on the results, since the recorder's handlers ignore the
            // argument array.
            desc.Broadcast(7);
        } catch (const std::runtime_error& e) {
            // Reached when a handler's exception passes through the bus. Another exception type is
            // not caught here and fails the test, and the text check ties the exception to the onB
            // hook.
            caught = true;
            EXPECT_STREQ(e.what(), "B failed");
        }
        // Written on both paths, so a caller that passes the same variable twice does not read the
        // result of the earlier dispatch.
        if (threw) *threw = caught;
        return log;
    }

    // It has an int32_t payload while the handlers take EventDesc<>, so a typed descriptor has to
    // be usable where the argument-less type is expected.
    const EventDesc<int32_t> desc{"test_event"};
    std::vector<std::string> log;
    std::shared_ptr<Recorder> rec;
};

using Log = std::vector<std::string>;

// One row of the rule table. Either function may be null, which means nothing to do at that point;
// `first` and `second` are the logs expected from the two dispatches.
struct BusCase {
    const char* name;
    std::function<void(EventBusTest&)> setup;    // registrations and hooks
    std::function<void(EventBusTest&)> between;  // runs between the two dispatches
    Log first, second;
    // One flag covers both dispatches, so a row cannot describe a case where just one of them
    // throws.
    bool throws = false;
    bool channelAfter = true;  // does the channel exist after `between`?
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BusCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const BusCase& c, std::ostream* os) {
    *os << c.name;
}

// Each row runs as a test of its own, with its own SetUp, recorder and empty bus, so rows cannot
// affect each other.
class EventBusCases : public EventBusTest, public ::testing::WithParamInterface<BusCase> {};

TEST_P(EventBusCases, DispatchTwice) {
    const BusCase& c = GetParam();
    // Calling an empty std::function throws std::bad_function_call, hence the check here and
    // before `between`.
    if (c.setup) c.setup(*this);
    bool threw = false;
    EXPECT_EQ(Dispatch(&threw), c.first);
    EXPECT_EQ(threw, c.throws);
    if (c.between) c.between(*this);
    // Checked before the second dispatch. In rows without a `between` step it shows what the first
    // dispatch left behind, such as no channel once the handlers have removed themselves.
    EXPECT_EQ(bus().HasChannel(desc), c.channelAfter);
    // The second run shows whether a change made during the first one lasted: a handler removed
    // halfway still runs in `first` and is missing from `second`.
    EXPECT_EQ(Dispatch(&threw), c.second);
    EXPECT_EQ(threw, c.throws);
}

// The lambda at the end turns the row's name into the test name. GoogleTest needs these to be
// unique and made of letters, digits and underscores, so new rows must keep to that.
INSTANTIATE_TEST_SUITE_P(Rules, EventBusCases,
                         ::testing::Values(BusCase{"UnknownChannelDoesNothing", nullptr, nullptr, {}, {}, false, false},
                                           BusCase{"RunsInRegistrationOrder",
                                                   [](EventBusTest& t) {
                                                       // Registered as C, A, B so that a bus which sorted
                                                       // its handlers by name would give A, B, C and fail.
                                                       t.bus().AddListener(t.desc, t.C());
                                                       t.bus().AddListener(t.desc, t.A());
                                                       t.bus().AddListener(t.desc, t.B());
                                                   },
                                                   nullptr,
                                                   {"C", "A", "B"},
                                                   {"C", "A", "B"}},
                                           // A, B, A: one removal takes the later A, so B is followed by nothing.
                                           BusCase{"DuplicateRunsTwiceAndOneRemovalTakesTheLater",
                                                   [](EventBusTest& t) {
                                                       t.bus().AddListener(t.desc, t.A());
                                                       t.bus().AddListener(t.desc, t.B());
                                                       t.bus().AddListener(t.desc, t.A());
                                                   },
                                                   [](EventBusTest& t) { t.bus().RemoveListener(t.desc, t.A()); },
                                                   {"A", "B", "A"},
                                                   {"A", "B"}},
                                           BusCase{"RemovingTheLastHandlerDeletesTheChannel",
                                                   [](EventBusTest& t) { t.bus().AddListener(t.desc, t.A()); },
                                                   [](EventBusTest& t) { t.bus().RemoveListener(t.desc, t.A()); },
                                                   {"A"},
                                                   {},
                                                   false,
                                                   false},
                                           BusCase{"RemovingAnUnregisteredHandlerChangesNothing",
                                                   [](EventBusTest& t) { t.bus().AddListener(t.desc, t.A()); },
                                                   [](EventBusTest& t) {
                                                       // Two kinds of miss on an existing channel: a member
                                                       // handler with the same target but another function,
                                                       // and a closure that equals nothing registered. A
                                                       // must stay registered and its channel must remain.
                                                       t.bus().RemoveListener(t.desc, t.B());
                                                       t.bus().RemoveListener(
                                                           t.desc, Handler::FromClosure(
                                                                       [](const EventDesc<>&, const EventArgs&) {}));
                                                   },
                                                   {"A"},
                                                   {"A"}},
                                           BusCase{"RemovalDuringDispatchTakesEffectNextTime",
                                                   [](EventBusTest& t) {
                                                       t.bus().AddListener(t.desc, t.A());
                                                       t.bus().AddListener(t.desc, t.B());
                                                       t.bus().AddListener(t.desc, t.C());
                                                       // A removes C before C's turn has come. C still runs
                                                       // in this dispatch, because the list of handlers was
                                                       // fixed when the dispatch began.
                                                       t.rec->onA = [&t] { t.bus().RemoveListener(t.desc, t.C()); };
                                                   },
                                                   [](EventBusTest& t) { t.rec->onA = nullptr; },
                                                   {"A", "B", "C"},
                                                   {"A", "B"}},
                                           BusCase{"RemovingEveryHandlerDuringDispatchStillRunsTheSnapshot",
                                                   [](EventBusTest& t) {
                                                       t.bus().AddListener(t.desc, t.A());
                                                       t.bus().AddListener(t.desc, t.B());
                                                       // The channel loses its last handler while A is
                                                       // still running, yet B has to follow. The hook stays
                                                       // set but is not reached again, since the second
                                                       // dispatch finds no handlers.
                                                       t.rec->onA = [&t] {
                                                           t.bus().RemoveListener(t.desc, t.A());
                                                           t.bus().RemoveListener(t.desc, t.B());
                                                       };
                                                   },
                                                   nullptr,
                                                   {"A", "B"},
                                                   {},
                                                   false,
                                                   false},
                                           BusCase{"AdditionDuringDispatchFirstRunsNextTime",
                                                   [](EventBusTest& t) {
                                                       t.bus().AddListener(t.desc, t.A());
                                                       t.bus().AddListener(t.desc, t.B());
                                                       t.rec->onA = [&t] {
                                                           t.bus().AddListener(t.desc, t.C());
                                                           // Makes the addition happen once; otherwise each
                                                           // later dispatch would register C again. The
                                                           // assignment destroys the stored closure while it is
                                                           // running, which works because Run executes a copy.
                                                           t.rec->onA = nullptr;
                                                       };
                                                   },
                                                   nullptr,
                                                   {"A", "B"},
                                                   {"A", "B", "C"}},
                                           BusCase{"SecondOfThreeThrowingStopsTheDispatchAndReachesTheSender",
                                                   [](EventBusTest& t) {
                                                       t.bus().AddListener(t.desc, t.A());
                                                       t.bus().AddListener(t.desc, t.B());
                                                       t.bus().AddListener(t.desc, t.C());
                                                       // Thrown after B has been logged, so the log is A, B
                                                       // and C is cut off. The hook stays in place and the
                                                       // handlers stay registered, so the second dispatch
                                                       // ends the same way.
                                                       t.rec->onB = [] { throw std::runtime_error("B failed"); };
                                                   },
                                                   nullptr,
                                                   {"A", "B"},
                                                   {"A", "B"},
                                                   true}),
                         [](const ::testing::TestParamInfo<BusCase>& info) { return std::string(info.param.name); });

// RemoveListener finds its entry through this equality, so the cases here decide which
// registrations a caller can take back.
TEST_F(EventBusTest, HandlerEqualityIsTargetAndFunction) {
    auto other = std::make_shared<Recorder>();
    other->log = &log;
    EXPECT_TRUE(A() == A()) << "made anew from the same object and function";
    EXPECT_FALSE(A() == B()) << "same object, other function";
    EXPECT_FALSE(A() == Handler(other, &Recorder::A)) << "same function, other object";

    auto closure = Handler::FromClosure([](const EventDesc<>&, const EventArgs&) {});
    Handler copy = closure;
    EXPECT_TRUE(closure == copy);
    // Two closures with the same text are still different handlers. Equality follows the one
    // FromClosure call, which a copy shares with its source.
    EXPECT_FALSE(closure == Handler::FromClosure([](const EventDesc<>&, const EventArgs&) {}));

    // A closure is removed only through a copy of itself.
    bus().AddListener(desc, closure);
    bus().RemoveListener(desc, Handler::FromClosure([](const EventDesc<>&, const EventArgs&) {}));
    // The count of 1 shows that the lookalike matched nothing. Code that wants to unsubscribe a
    // closure has to keep the handler, or a copy, from the time it registered.
    EXPECT_EQ(bus().ListenerCount(desc), 1u);
    bus().RemoveListener(desc, copy);
    EXPECT_FALSE(bus().HasChannel(desc));
}

// The comparison is tried with the empty handler on either side, so operator== has to cope with a
// missing target both on the left and on the right.
TEST_F(EventBusTest, AMovedFromHandlerIsEmptyAndNeverDereferenced) {
    Handler moved = A();
    Handler taken = std::move(moved);
    EXPECT_TRUE(taken == A());
    ASSERT_TRUE(moved.empty());
    EXPECT_FALSE(moved == A());
    EXPECT_FALSE(A() == moved);
    // The two misuses report different errors: calling an empty handler is an invalid operation,
    // registering one is a bad argument.
    EXPECT_THROW(moved(desc, {}), qf::InvalidOperationError);
    EXPECT_THROW(bus().AddListener(desc, moved), qf::ArgumentError);
    EXPECT_FALSE(bus().HasChannel(desc)) << "a refused handler leaves no channel behind";

    bus().AddListener(desc, taken);
    // Unlike AddListener, removal accepts an empty handler and does nothing with it. The
    // registered A stays and still runs below.
    bus().RemoveListener(desc, moved);
    EXPECT_EQ(bus().ListenerCount(desc), 1u) << "an empty handler matches no registration";
    EXPECT_EQ(Dispatch(), (Log{"A"}));
}

// The body is empty because the test registers and removes the function without dispatching to it.
void FreeHandler(const EventDesc<>&, const EventArgs&) {}

// The two handlers are made separately from one function pointer, and the second removes the
// first.
TEST_F(EventBusTest, FreeFunctionHandlersCompareByFunction) {
    bus().AddListener(desc, Handler(&FreeHandler));
    bus().RemoveListener(desc, Handler(&FreeHandler));
    EXPECT_FALSE(bus().HasChannel(desc));
}

// The channel is chosen by fullKey, not by the descriptor object. The handler is registered
// through `desc` and reached through `sameChannel`, and it must see the object that was used for
// sending.
TEST_F(EventBusTest, HandlerReceivesTheSendersDescriptorAndArray) {
    const EventDesc<int32_t> sameChannel{"test_event"};
    const EventDesc<> argless{"test_event"};
    const EventDesc<int32_t> otherKey{"test_event2"};
    EXPECT_EQ(desc.fullKey, sameChannel.fullKey);
    EXPECT_NE(desc.fullKey, argless.fullKey) << "the class and payload types are part of the channel";
    EXPECT_NE(desc.fullKey, otherKey.fullKey);

    const EventDesc<>* seenDesc = nullptr;
    const EventArgs* seenArgs = nullptr;
    bus().AddListener(desc, Handler::FromClosure([&](const EventDesc<>& d, const EventArgs& a) {
                          seenDesc = &d;
                          seenArgs = &a;
                      }));
    EventArgs args{BoxedValue(3)};
    bus().DispatchEvent(sameChannel, args);
    // Compared by address: a bus that copied the descriptor or the array on the way to the handler
    // would fail here.
    EXPECT_EQ(seenDesc, &sameChannel);
    EXPECT_EQ(seenArgs, &args);

    // Reset so that a null pointer after the next dispatch means the handler did not run.
    seenDesc = nullptr;
    bus().DispatchEvent(argless, args);
    EXPECT_EQ(seenDesc, nullptr) << "an argument-less descriptor with the same key is another channel";
}

TEST_F(EventBusTest, TypedBroadcastBuildsOneElementPerPayload) {
    const EventDesc<std::string, int64_t, std::string> three{"three"};
    EventArgs seen;
    // The array is copied, because the test reads it after Broadcast has returned.
    bus().AddListener(three, Handler::FromClosure([&](const EventDesc<>&, const EventArgs& a) { seen = a; }));
    three.Broadcast("id", int64_t{-5}, std::nullopt);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(three.GetArg1(seen), "id");
    EXPECT_EQ(three.GetArg2(seen), -5);
    // A missing text argument travels as a null element and reads back as nullopt, which is
    // distinct from an empty string.
    EXPECT_EQ(three.GetArg3(seen), std::nullopt);
}

}  // namespace
