// Handlers bound to scene components, and component handles as payloads.
#include <gtest/gtest.h>

#include <string_view>

#include "core/framework/event_bus.h"
#include "engine/content/scene.h"
#include "engine/frame/engine.h"
#include "engine/object/object.h"

namespace {

using Handler = EventManager::OnEventHandler;

class Listener : public qf::Component {
public:
    int calls = 0;
    bool touchObject = false;
    void OnEvent(const EventDesc<>&, const EventArgs&) {
        ++calls;
        if (touchObject) (void)object().name();  // an engine call: throws once the component is destroyed
    }
};

class Unit : public qf::Component {};

}  // namespace

QF_TYPE_NAME(Unit, "Unit");
QF_EVENT_COMPONENT_PAYLOAD(Unit);
QF_TYPE_NAME(Listener, "Listener");
QF_EVENT_COMPONENT_PAYLOAD(Listener);

namespace {

class ComponentHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        qf::ResetWorld();
        EventManager::ForgetInstance();
    }
    void TearDown() override {
        EventManager::ForgetInstance();
        qf::ResetWorld();
    }
    const EventDesc<> desc{"component_event"};
};

TEST_F(ComponentHandlerTest, HandlerOfADestroyedComponentStaysAndIsStillCalled) {
    Listener& first = qf::Object::Create("first").AddComponent<Listener>();
    Listener& second = qf::Object::Create("second").AddComponent<Listener>();
    qf::Ref<Listener> firstRef(first), secondRef(second);
    EventManager::Instance().AddListener(desc, Handler(&first, &Listener::OnEvent));
    EventManager::Instance().AddListener(desc, Handler(&second, &Listener::OnEvent));
    EXPECT_TRUE(Handler(&first, &Listener::OnEvent) == Handler(&first, &Listener::OnEvent));
    EXPECT_FALSE(Handler(&first, &Listener::OnEvent) == Handler(&second, &Listener::OnEvent));

    first.touchObject = true;
    Listener* firstMemory = &first;
    qf::DestroyNow(first.object());
    ASSERT_FALSE(firstRef.alive());

    // Still registered and called; its memory is kept alive by the handler, so this is no use after free.
    EXPECT_THROW(desc.Broadcast(), qf::MissingReferenceError)
        << "the engine call on the dead target reaches the sender";
    EXPECT_EQ(firstMemory->calls, 1);
    EXPECT_EQ(secondRef->calls, 0) << "the exception ended the dispatch";
    EXPECT_EQ(EventManager::Instance().ListenerCount(desc), 2u);

    // Without the engine call the dead handler runs quietly and the rest follow.
    firstMemory->touchObject = false;
    desc.Broadcast();
    EXPECT_EQ(firstMemory->calls, 2);
    EXPECT_EQ(secondRef->calls, 1);

    // Its owner can still unsubscribe it through the same (target, function).
    EventManager::Instance().RemoveListener(desc, Handler(firstMemory, &Listener::OnEvent));
    EXPECT_EQ(EventManager::Instance().ListenerCount(desc), 1u);
}

TEST_F(ComponentHandlerTest, ComponentPayloadsTravelAsLivenessCheckedHandles) {
    const EventDesc<Unit> unitEvent{"unit_event"};
    Unit& unit = qf::Object::Create("unit").AddComponent<Unit>();
    qf::Ref<Unit> received;
    EventManager::Instance().AddListener(unitEvent, Handler::FromClosure([&](const EventDesc<>& d, const EventArgs& a) {
                                             received = static_cast<const EventDesc<Unit>&>(d).GetArg1(a);
                                         }));
    unitEvent.Broadcast(qf::Ref<Unit>(unit));
    ASSERT_TRUE(received.alive());
    EXPECT_EQ(received.get(), &unit);

    // A handle of another component type is an invalid cast; an empty one reads as empty.
    Listener& listener = qf::Object::Create("listener").AddComponent<Listener>();
    EXPECT_THROW(unitEvent.GetArg1({BoxedValue::Handle<Listener>(qf::Ref<Listener>(listener), false)}),
                 qf::InvalidCastError);
    EXPECT_TRUE(unitEvent.GetArg1({EventPayload<Unit>::Box(qf::Ref<Unit>())}).empty());
    // Stored as some other handle type for the same component type: refused, never read as a qf::Ref.
    EXPECT_THROW(unitEvent.GetArg1({BoxedValue::Handle<Unit>(char{1}, false)}), qf::InvalidCastError);

    // A handle to a unit destroyed since is delivered as a dead handle, not as a dangling pointer.
    qf::DestroyNow(unit.object());
    unitEvent.Broadcast(received);
    EXPECT_FALSE(received.alive());
    EXPECT_FALSE(received.empty());
    EXPECT_THROW(received.get(), qf::MissingReferenceError);
}

}  // namespace
