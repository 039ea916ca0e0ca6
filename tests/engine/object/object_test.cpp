// Objects: hierarchy, transform, lookups, handles, instantiate with remapped references.
#include "engine/object/object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/scene.h"
#include "engine/frame/testing.h"
#include "engine/base/text.h"
#include "support/recorder.h"

using qf::test::AddRecorder;
using qf::test::Journal;
using Strings = std::vector<std::string>;

namespace {

// Not derived from Component, so finding it on an object needs a cast across the class hierarchy.
struct IDamageable {
    virtual ~IDamageable() = default;
    virtual int Armor() const = 0;
};

struct Attack : qf::Component {};
// Has both a component base and an interface base, so the tests can reach the same instance by
// either.
struct Melee : Attack, IDamageable {
    int Armor() const override { return 3; }
};
struct Ranged : Attack {};

// A component with handle fields declared through its field list, so copies get them remapped.
struct Linker : qf::Component {
    qf::Ref<qf::Object> target;
    // A handle to a component: in a copied tree it has to lead to the matching component on the
    // matching object.
    qf::Ref<Linker> peer;
    std::vector<qf::Ref<qf::Object>> list;
    int value = 0;
    template <class V>
    void Describe(V& v) {
        v("target", target);
        v("peer", peer);
        v("list", list);
        v("value", value);
    }
};

// A single component of this type makes Instantiate refuse the whole object.
struct NoCopy : qf::Component {
    static constexpr bool kCopyable = false;
};

// Compares each axis by itself. Angles read back from a rotation get a wider tolerance at the
// call.
void ExpectNear(qf::Vector3 a, qf::Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class Objects : public ::testing::Test {
protected:
    // The journal is shared between tests, so entries of an earlier one are removed first.
    void SetUp() override { Journal().clear(); }
    qf::TestWorld world;
    qf::ScopedLogCapture log;
};

TEST_F(Objects, FindFollowsPathsThroughDirectChildrenIncludingInactiveOnes) {
    auto& root = qf::Object::Create("Panel");
    auto& container = qf::Object::Create("Container", root);
    auto& buttons = qf::Object::Create("Buttons", container);
    auto& second = qf::Object::Create("Buttons", container);  // same name later in sibling order
    qf::Object::Create("经验展示", root);
    // Neither the inactive container nor its children may be hidden from Find by this.
    container.SetActive(false);
    struct Case {
        const char* path;
        qf::Object* expected;
    } cases[] = {
        {"Container/Buttons", &buttons},
        {"Container", &container},
        {"经验展示", root.Find("经验展示")},
        {"Buttons", nullptr},     // not a direct child
        {"Container/", nullptr},  // empty segment
        {"Container/Buttons/X", nullptr},
        {"", nullptr},
        {"container/Buttons", nullptr},  // exact case
    };
    for (auto& c : cases) EXPECT_EQ(root.Find(c.path), c.expected) << c.path;
    // The table row for this name takes its expected value from Find itself, so this line is what
    // proves that the name is found.
    EXPECT_NE(root.Find("经验展示"), nullptr);
    EXPECT_NE(&second, &buttons);
}

TEST_F(Objects, SiblingOrderAndReparenting) {
    auto& p = qf::Object::Create("P");
    auto& a = qf::Object::Create("a", p);
    auto& b = qf::Object::Create("b", p);
    auto& c = qf::Object::Create("c", p);
    // The order of the children is c a b after this, c b a after a.MoveToLast, and c a b again
    // once index 99 is clamped to the last place.
    c.MoveToFirst();
    EXPECT_EQ(&p.GetChild(0), &c);
    EXPECT_EQ(a.siblingIndex(), 1);
    a.MoveToLast();
    EXPECT_EQ(&p.GetChild(2), &a);
    b.SetSiblingIndex(99);
    EXPECT_EQ(b.siblingIndex(), 2);
    EXPECT_THROW(p.GetChild(3), qf::ArgumentError);
    // The parent would become a child of its own child, cutting both off from any root.
    EXPECT_THROW(p.SetParent(&a), qf::ArgumentError) << "no cycles";
    a.SetParent(nullptr);
    EXPECT_EQ(p.childCount(), 2);
    EXPECT_EQ(a.parent(), nullptr);
}

TEST_F(Objects, TransformChainsAndConversions) {
    auto& parent = qf::Object::Create("P");
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    auto& child = qf::Object::Create("C", parent);
    child.SetLocalPosition({0, 0, 1});
    // Forward of a 90-degree yaw is +x; the parent's scale doubles the offset.
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(parent.TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(parent.InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // Directions only rotate, so the length stays 1. Vectors also take the scale, which gives 2
    // below, and points take the position as well, which gives 12 above.
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});

    // Reparent keeping world placement, then without.
    auto& other = qf::Object::Create("O");
    other.SetPosition({0, 5, 0});
    child.SetParent(&other, true);
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});  // the world scale is kept too
    // Under the object at (0, 5, 0) the world position (12, 0, 0) had become local (12, -5, 0).
    // With false those local numbers are carried over unchanged, and the world position moves
    // instead.
    child.SetParent(&parent, false);
    ExpectNear(child.localPosition(), {12, -5, 0});

    // Euler angles read back in [0, 360).
    auto& r = qf::Object::Create("R");
    r.SetEulerAngles({-30, -45, 370});
    // Each angle is wrapped by a full turn: -30 + 360 = 330, -45 + 360 = 315, 370 - 360 = 10.
    ExpectNear(r.eulerAngles(), {330, 315, 10}, 1e-3f);
    r.SetLocalRotation(qf::Quaternion::Euler(0, 90, 0) * qf::Quaternion::Euler(0, 180, 0));
    ExpectNear(r.eulerAngles(), {0, 270, 0}, 1e-3f);

    // LookAt and RotateAround.
    auto& eye = qf::Object::Create("Eye");
    // The target lies exactly opposite the unrotated forward of +z. There the cross product of the
    // two directions is zero and gives no axis to turn about.
    eye.LookAt(qf::Vector3(0, 0, -5));
    ExpectNear(eye.forward(), {0, 0, -1});
    auto& orbit = qf::Object::Create("Orbit");
    orbit.SetPosition({1, 0, 0});
    orbit.RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    // Positive yaw takes +z to +x, and so +x to -z.
    ExpectNear(orbit.position(), {0, 0, -1});

    // Non-finite values are refused with a warning.
    orbit.SetPosition({NAN, 0, 0});
    // z is still -1 although the refused vector had 0 there: the whole vector is dropped, not just
    // its NaN part.
    ExpectNear(orbit.position(), {0, 0, -1});
    EXPECT_TRUE(log->Contains(qf::LogLevel::Warning, "object \"Orbit\": non-finite position ignored"));
}

TEST_F(Objects, LookupsByBaseClassInterfaceExactTypeAndHierarchyOrder) {
    auto& root = qf::Object::Create("Root");
    auto& ranged = root.AddComponent<Ranged>();
    auto& melee = root.AddComponent<Melee>();
    EXPECT_EQ(root.Get<Attack>(), &ranged) << "first in component order";
    EXPECT_EQ(root.GetAll<Attack>(), (std::vector<Attack*>{&ranged, &melee}));
    ASSERT_NE(root.Get<IDamageable>(), nullptr);
    EXPECT_EQ(root.Get<IDamageable>()->Armor(), 3);
    // The lookups accept a base class, IsExactly does not.
    EXPECT_TRUE(melee.IsExactly<Melee>());
    EXPECT_FALSE(melee.IsExactly<Attack>());
    // The name comes without a namespace, although the type is declared inside an unnamed one.
    EXPECT_EQ(melee.typeName(), "Melee");

    // Hierarchy: root, a (inactive) with a1, b.
    auto& a = qf::Object::Create("a", root);
    auto& a1 = qf::Object::Create("a1", a);
    auto& b = qf::Object::Create("b", root);
    auto& ma = a.AddComponent<Melee>();
    auto& ma1 = a1.AddComponent<Melee>();
    auto& mb = b.AddComponent<Melee>();
    a.SetActive(false);
    // a1 is active by its own flag but drops out with its inactive parent. The search starts with
    // the components of root itself.
    EXPECT_EQ(root.FindAllInChildren<Melee>(), (std::vector<Melee*>{&melee, &mb}));
    // Depth first: the whole branch of a, down to a1, comes before its sibling b.
    EXPECT_EQ(root.FindAllInChildren<Melee>(true), (std::vector<Melee*>{&melee, &ma, &ma1, &mb}));
    EXPECT_EQ(b.FindInParents<Ranged>(), &ranged);
    // The search upwards begins at the object itself, and true lets it accept inactive ones.
    EXPECT_EQ(a1.FindInParents<Melee>(true), &ma1);
    EXPECT_EQ(a1.FindInParents<Ranged>(false), &ranged) << "inactive a and a1 are skipped";

    // World lookups: active objects only, creation order.
    auto& later = qf::Object::Create("Later");
    auto& ml = later.AddComponent<Melee>();
    EXPECT_EQ(qf::FindAll<Melee>(), (std::vector<Melee*>{&melee, &mb, &ml}));
    later.SetTag("Player");
    EXPECT_EQ(qf::Object::FindWithTag("Player"), &later);
    EXPECT_EQ(qf::FindFirst<Ranged>(), &ranged);
}

TEST_F(Objects, HandlesTestAsGoneAfterDestructionAndNeverSeeReusedSlots) {
    qf::Ref<qf::Object> dead;
    qf::Ref<Melee> deadComp;
    {
        auto& o = qf::Object::Create("Temp");
        // The handles are declared outside the block because the plain references dangle after
        // DestroyNow, and only a handle can still be asked about the object.
        deadComp = &o.AddComponent<Melee>();
        dead = &o;
        qf::Ref<Attack> up = deadComp;  // upcast keeps identity
        EXPECT_TRUE(up == deadComp);
        EXPECT_TRUE(dead.alive());
        qf::DestroyNow(o);
    }
    EXPECT_FALSE(dead.alive());
    EXPECT_FALSE(deadComp.alive());
    // Empty means that the handle refers to nothing, which is different from a target that is
    // gone. Both make get throw the same error, while tryGet returns null for the dead one.
    EXPECT_FALSE(dead.empty());
    EXPECT_EQ(dead.tryGet(), nullptr);
    EXPECT_THROW(dead.get(), qf::MissingReferenceError);
    // The arrow operator checks like get, so a dead component is reported before the call can
    // touch freed memory.
    EXPECT_THROW(deadComp->Armor(), qf::MissingReferenceError);
    // New objects may reuse the slot; the old handle stays dead.
    for (int i = 0; i < 8; ++i) qf::Object::Create("New");
    EXPECT_FALSE(dead.alive());
    qf::Ref<qf::Object> empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_THROW(empty.get(), qf::MissingReferenceError);
    // Cross-cast from an interface handle.
    auto& o2 = qf::Object::Create("X");
    qf::Ref<IDamageable> dmg(o2.AddComponent<Melee>());
    EXPECT_TRUE(dmg.alive());
    EXPECT_NE(dmg.As<Melee>().tryGet(), nullptr);
    // A handle cast to a type that the target does not have yields null instead of throwing.
    EXPECT_EQ(dmg.As<Ranged>().tryGet(), nullptr);
}

TEST_F(Objects, ASlotWhoseGenerationWouldWrapIsRetired) {
    auto& first = qf::Object::Create("First");
    qf::Ref<qf::Object> old(first);
    // The index is kept as a plain number, to recognise the slot after its object is gone.
    const uint32_t slot = old.index();
    qf::DestroyNow(first);
    // Fast-forward the slot to its last generation, as 2^32 lifetimes would.
    qf::detail::SlotTable()[slot].generation = UINT32_MAX;
    auto& last = qf::Object::Create("Last");
    // The rest of the test means nothing unless the freed slot was reused, so this one stops it.
    ASSERT_EQ(qf::Ref<qf::Object>(last).index(), slot);
    // One more generation would wrap the counter, and a handle from an early lifetime could then
    // match a new object. The slot is given up instead.
    qf::DestroyNow(last);
    for (int i = 0; i < 4; ++i) {
        qf::Ref<qf::Object> fresh(qf::Object::Create("Fresh"));
        EXPECT_NE(fresh.index(), slot) << "the wrapped slot is never handed out again";
    }
    EXPECT_FALSE(old.alive());
}

TEST_F(Objects, ACopyThatFailsHalfWayLeavesNothingBehind) {
    // Its copy constructor throws on demand, after the base and the flag have already been copied.
    struct Fragile : qf::Component {
        bool failCopy = false;
        // Declaring a copy constructor removes the implicit default one, which AddComponent needs
        // here.
        Fragile() = default;
        Fragile(const Fragile& o) : qf::Component(o), failCopy(o.failCopy) {
            if (o.failCopy) throw std::runtime_error("copy failed");
        }
    };
    auto& tpl = qf::Object::Create("Tpl");
    tpl.SetTag("Probe");
    auto& child = qf::Object::Create("Child", tpl);
    child.SetTag("Probe");
    // The failure sits on the child, so it comes from below the root of the copied tree.
    child.AddComponent<Fragile>().failCopy = true;
    EXPECT_THROW(qf::Instantiate(tpl), std::runtime_error);
    // The overload with a placement has to clean up in the same way.
    EXPECT_THROW(qf::Instantiate(tpl, qf::Vector3{1, 2, 3}, qf::Quaternion()), std::runtime_error);
    // Both originals carry the tag, and a copy would carry it too, so anything left behind raises
    // the count above 2.
    EXPECT_EQ(qf::Object::FindAllWithTag("Probe").size(), 2u) << "only the original's two objects remain";
}

TEST_F(Objects, ObjectsPrintTheirNameInFormats) {
    auto& gate = qf::Object::Create("关卡门");
    const qf::Object* none = nullptr;
    EXPECT_EQ(qf::Format("Trigger: {0}", gate), "Trigger: 关卡门");
    // A pointer prints like the object itself, and a null pointer prints as nothing.
    EXPECT_EQ(qf::Format("Trigger: {0}|{1}", &gate, none), "Trigger: 关卡门|");
}

TEST_F(Objects, ComponentOnlyDestroyKeepsTheObject) {
    auto& o = qf::Object::Create("Host");
    auto& r = AddRecorder(o, "R");
    auto& m = o.AddComponent<Melee>();
    qf::Ref<qf::test::Recorder> ref(r);
    // Only marks the component; it is removed when the frame runs. After that r dangles, so the
    // handle is asked instead.
    qf::Destroy(r);
    EXPECT_TRUE(r.pendingDestroy());
    EXPECT_EQ(o.Get<qf::test::Recorder>(), &r) << "still found until the pass";
    qf::RunFrames(1);
    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(o.Get<qf::test::Recorder>(), nullptr);
    EXPECT_EQ(o.Get<Melee>(), &m);
    EXPECT_EQ(o.componentCount(), 1);
}

TEST_F(Objects, InstantiateDeepCopiesAndRemapsInternalReferences) {
    auto& outside = qf::Object::Create("Outside");
    auto& tpl = qf::Object::Create("Unit");
    auto& body = qf::Object::Create("Body", tpl);
    auto& hidden = qf::Object::Create("Hidden", tpl);
    hidden.SetActive(false);
    auto& rootLink = tpl.AddComponent<Linker>();
    auto& bodyLink = body.AddComponent<Linker>();
    AddRecorder(body, "B");
    AddRecorder(hidden, "H");
    rootLink.target = &body;
    rootLink.peer = &bodyLink;
    // One reference into the tree and one out of it, so remapping has to decide for each element
    // of the list.
    rootLink.list = {&hidden, &outside};
    rootLink.value = 7;
    bodyLink.target = &outside;
    bodyLink.SetEnabled(false);
    tpl.SetPosition({1, 2, 3});
    // Adding the recorders has already made entries; only those of the copy are wanted below.
    Journal().clear();

    auto& copy = qf::Instantiate(tpl, qf::Vector3(5, 0, 0), qf::Quaternion::identity());
    EXPECT_EQ(copy.name(), "Unit(Clone)");
    EXPECT_EQ(Journal(), (Strings{"B.create", "B.enable"})) << "the inactive copy waits for its activation";
    ExpectNear(copy.position(), {5, 0, 0});
    auto* cl = copy.Get<Linker>();
    ASSERT_NE(cl, nullptr);
    // Only the root of a copy gets the "(Clone)" suffix, so its children are still found by their
    // old names.
    qf::Object* cbody = copy.Find("Body");
    qf::Object* chidden = copy.Find("Hidden");
    ASSERT_TRUE(cbody && chidden);
    // The copy takes over the object's own active flag, and further down the enabled flag of a
    // component.
    EXPECT_FALSE(chidden->activeOwn());
    EXPECT_EQ(cl->value, 7);
    EXPECT_EQ(cl->target.get(), cbody) << "a reference inside the tree points into the copy";
    EXPECT_EQ(cl->peer.get(), cbody->Get<Linker>());
    EXPECT_EQ(cl->list[0].get(), chidden);
    EXPECT_EQ(cl->list[1].get(), &outside) << "a reference outside the tree is kept";
    EXPECT_EQ(cbody->Get<Linker>()->target.get(), &outside);
    EXPECT_FALSE(cbody->Get<Linker>()->enabled());
    EXPECT_EQ(rootLink.target.get(), &body) << "the original is untouched";

    // Copy of a component returns the copy's matching component; non-copyable types are refused.
    Linker& again = qf::Instantiate(bodyLink);
    // Copying a component copies the object it sits on.
    EXPECT_EQ(again.object().name(), "Body(Clone)");
    // Added last, because the original cannot be instantiated from here on.
    tpl.AddComponent<NoCopy>();
    EXPECT_THROW(qf::Instantiate(tpl), qf::InvalidOperationError);
}

TEST_F(Objects, InstantiateUnderAParentKeepingOrNotTheWorldPlacement) {
    auto& tpl = qf::Object::Create("Icon");
    tpl.SetPosition({3, 0, 0});
    auto& parent = qf::Object::Create("Parent");
    parent.SetPosition({10, 0, 0});
    // The local position is kept: (3, 0, 0) under a parent at x = 10 puts the copy at world x =
    // 13.
    auto& local = qf::Instantiate(tpl, &parent, false);
    ExpectNear(local.localPosition(), {3, 0, 0});
    // The world position is kept instead, which needs a local x of 3 - 10 = -7.
    auto& world = qf::Instantiate(tpl, &parent, true);
    ExpectNear(world.position(), {3, 0, 0});
    EXPECT_EQ(parent.childCount(), 2);
}

TEST_F(Objects, LayersAndMasks) {
    qf::Layers::SetName(8, "Obstacle");
    qf::Layers::SetName(9, "Dead");
    EXPECT_EQ(qf::Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(qf::Layers::NameToLayer("Dead"), 9);
    EXPECT_EQ(qf::Layers::NameToLayer("Nope"), -1);
    // The unknown name adds no bit. Its lookup result of -1 must not be used as a shift count.
    uint32_t mask = qf::Layers::Mask({"Obstacle", "Dead", "Nope"});
    EXPECT_EQ(mask, (1u << 8) | (1u << 9));
    EXPECT_TRUE(qf::Layers::Contains(mask, 9));
    EXPECT_FALSE(qf::Layers::Contains(mask, 0));
    auto& o = qf::Object::Create("L");
    // 31 is the highest layer that has a bit in a 32-bit mask. The refused values below leave it
    // unchanged.
    o.SetLayer(31);
    EXPECT_THROW(o.SetLayer(32), qf::ArgumentError);
    EXPECT_THROW(o.SetLayer(-1), qf::ArgumentError);
    EXPECT_EQ(o.layer(), 31);
    // The names are global, so they are removed before another test can see them.
    qf::Layers::ResetNames();
    EXPECT_EQ(qf::Layers::NameToLayer("Dead"), -1);
}

TEST_F(Objects, NamedMessagesReachEveryReceiverOnTheOneObject) {
    // Receives events by implementing an interface next to Component. The tag tells in the journal
    // which receiver was reached.
    struct Receiver : qf::Component, qf::IAnimatorEventReceiver {
        std::string tag;
        explicit Receiver(std::string t) : tag(std::move(t)) {}
        void OnAnimatorEvent(std::string_view name) override {
            // An exception from one receiver is logged and must not keep the event from the later
            // ones.
            if (tag == "bad") throw std::runtime_error("receiver failed");
            Journal().push_back(tag + ":" + std::string(name));
        }
    };
    auto& o = qf::Object::Create("Model");
    o.AddComponent<Receiver>("first");
    o.AddComponent<Receiver>("bad");
    o.AddComponent<Receiver>("off").SetEnabled(false);
    qf::Object::Create("Child", o).AddComponent<Receiver>("child");
    qf::SendNamed(o, "OnAnimatorEvent", "Hit");
    // The disabled receiver is reached too, the one on the child object is not.
    EXPECT_EQ(Journal(), (Strings{"first:Hit", "off:Hit"}));
    EXPECT_TRUE(log->Contains("RuntimeError: receiver failed"));
    auto& silent = qf::Object::Create("Silent");
    EXPECT_NO_THROW(qf::SendNamed(silent, "OnAnimatorEvent", "Hit"));
    // A known message without receivers is fine; a message name the engine does not know is an
    // error.
    EXPECT_THROW(qf::SendNamed(silent, "OnSomethingElse", "x"), qf::ArgumentError);
}

TEST_F(Objects, ResetWorldDestroysSurvivorsAndRunsResetHooks) {
    int resets = 0;
    qf::AddResetHook("objects-test", [&] { ++resets; });
    auto& s = qf::Object::Create("Survivor");
    AddRecorder(s, "S");
    // The mark protects an object when scenes are loaded, but not from a reset of the world.
    qf::MarkSurviveLoads(s);
    qf::Ref<qf::Object> ref(s);
    qf::ResetWorld();
    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(Journal(), (Strings{"S.create", "S.enable", "S.disable", "S.destroyed"}));
    // Registers an empty hook under the same name, as the first one refers to the local counter,
    // which ends with this test.
    qf::AddResetHook("objects-test", [] {});
}

// Stamps grow with every change up the chain; the cached world pose follows them.
TEST_F(Objects, TransformStampsGrowUpTheChainAndKeepTheCachedPoseCurrent) {
    auto& root = qf::Object::Create("Root");
    auto& mid = qf::Object::Create("Mid", root);
    auto& leaf = qf::Object::Create("Leaf", mid);
    leaf.SetLocalPosition({1, 0, 0});
    auto s0 = qf::detail::TransformStamp(leaf);
    EXPECT_EQ(qf::detail::TransformStamp(leaf), s0);  // reads do not stamp
    ExpectNear(leaf.position(), {1, 0, 0});
    root.SetPosition({0, 5, 0});
    auto s1 = qf::detail::TransformStamp(leaf);
    // Only the root moved, yet the stamp of the leaf two levels down has grown.
    EXPECT_GT(s1, s0);
    ExpectNear(leaf.position(), {1, 5, 0});
    mid.SetLocalRotation(qf::Quaternion::Euler(0, 90, 0));
    // The yaw turns the leaf's offset from +x to -z, and the root adds 5 to y.
    ExpectNear(leaf.position(), {0, 5, -1});
    ExpectNear(leaf.rotation().eulerAngles(), {0, 90, 0});
    root.SetLocalScale({2, 2, 2});
    ExpectNear(leaf.lossyScale(), {2, 2, 2});
    // The root's scale doubles the offset below it from -1 to -2; the root's own position is not
    // scaled.
    ExpectNear(leaf.position(), {0, 5, -2});
    auto s2 = qf::detail::TransformStamp(leaf);
    // A layer change raises the stamp too, even though the pose stays the same.
    leaf.SetLayer(3);
    EXPECT_GT(qf::detail::TransformStamp(leaf), s2);
    auto s3 = qf::detail::TransformStamp(leaf);
    leaf.SetParent(nullptr);
    EXPECT_GT(qf::detail::TransformStamp(leaf), s3);
    // SetParent without a second argument keeps the world position.
    ExpectNear(leaf.position(), {0, 5, -2});
    // Components have a stamp of their own, which grows both when one is added and when one is
    // removed.
    auto c0 = qf::detail::ComponentStamp(leaf);
    auto& comp = leaf.AddComponent<Ranged>();
    EXPECT_GT(qf::detail::ComponentStamp(leaf), c0);
    auto c1 = qf::detail::ComponentStamp(leaf);
    qf::DestroyNow(comp);
    EXPECT_GT(qf::detail::ComponentStamp(leaf), c1);
}

}  // namespace
