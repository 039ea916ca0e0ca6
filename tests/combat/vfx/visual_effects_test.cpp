// Side materials, hit effects, blood decals, self-removing effects, shadows and spins.
#include "combat/vfx/visual_effects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/unit/character.h"
#include "combat/unit/register.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/frame/testing.h"
#include "engine/object/object.h"
#include "combat/vfx/side_config_fake.h"

namespace {

// The material takes its name from the last part of the path, so Mat("Red") is later recognised by
// the name "Red". Each call parses the text again, which is why the tests compare names and not
// pointers.
std::shared_ptr<const qf::Material> Mat(const std::string& name) {
    return std::dynamic_pointer_cast<const qf::Material>(
        qf::Resources::FromText(R"({"type": "Material", "shader": "unit"})", "Materials/" + name));
}

// The root needs a child because AutoDestroy waits for the children to go. The text lists no
// components, so an AutoDestroy found on a spawned effect was put there by the code under test.
std::shared_ptr<const qf::Template> EffectTemplate(const std::string& path) {
    return std::dynamic_pointer_cast<const qf::Template>(qf::Resources::FromText(
        R"({"type": "Template", "root": {"name": "Fx", "children": [{"name": "Spark"}]}})", path));
}

// Members are built in the order written, before the constructor body registers the components.
// They go in reverse, so the side configuration is uninstalled while the log capture and the world
// still exist.
class Visuals : public ::testing::Test {
protected:
    Visuals() { RegisterCombatComponents(); }
    qf::TestWorld world;
    qf::ScopedLogCapture log;
    ScopedSideConfig sides;

    // A unit root with two drawn parts; the template look is material "Own".
    qf::Object& Unit() {
        qf::Object& root = qf::Object::Create("Unit");
        for (const char* n : {"Body", "Head"})
            qf::Object::Create(n, root).AddComponent<qf::MeshDrawer>().SetMaterial(Mat("Own"));
        return root;
    }
    // The child must exist and carry a mesh drawer with a material; nothing is checked for null on
    // the way.
    static std::string MaterialOf(qf::Object& root, const char* child) {
        return root.Find(child)->Get<qf::MeshDrawer>()->material()->name();
    }
};

TEST_F(Visuals, EmptyOverridesTakeTheConfiguredSideMaterialOnEveryRenderer) {
    // The fixture has already installed this configuration. Filling its map now works because the
    // materials are looked up when ChangeMaterial runs.
    sides.config->materials = {{0, Mat("Blue")}, {1, Mat("Red")}};
    qf::Object& unit = Unit();
    auto& changer = unit.AddComponent<MaterialChanger>();
    changer.ChangeMaterial(1);
    EXPECT_EQ(MaterialOf(unit, "Body"), "Red");
    EXPECT_EQ(MaterialOf(unit, "Head"), "Red");
    changer.ChangeMaterial(0);
    EXPECT_EQ(MaterialOf(unit, "Body"), "Blue");
}

TEST_F(Visuals, MissingAndEmptySideMaterialsLogTheirTextsAndChangeNothing) {
    qf::Object& unit = Unit();
    auto& changer = unit.AddComponent<MaterialChanger>();
    // Both the override list and the configured map are empty here, so group 3 has no material
    // from either source and is logged as an error.
    changer.ChangeMaterial(3);
    EXPECT_TRUE(log->Contains(qf::LogLevel::Error, "can't find material for groupId: 3"));
    // A null entry inside the override list is a different case from no entry: index 1 exists but
    // is null and gives a warning, while index 2 lies past the two entries and gives an error.
    changer.overrides = {Mat("Blue"), nullptr};
    changer.ChangeMaterial(1);
    EXPECT_TRUE(log->Contains(qf::LogLevel::Warning, "null material for groupId: 1"));
    // A side past the override list is a side without a material, not a read past the list.
    changer.ChangeMaterial(2);
    EXPECT_TRUE(log->Contains(qf::LogLevel::Error, "can't find material for groupId: 2"));
    EXPECT_EQ(MaterialOf(unit, "Body"), "Own");
}

TEST_F(Visuals, IndividualActionsRestoreTheTemplateOrTakeTheListedGroup) {
    qf::Object& unit = Unit();
    for (const char* n : {"Body", "Head"}) {
        auto& action = unit.Find(n)->AddComponent<MaterialChangeAction>();
        // Each part lists its own material for group 1, so the names RedBody and RedHead show that
        // every drawer was changed by its own action and not by one shared material.
        action.materialGroup = {{1, {Mat(std::string("Red") + n)}}};
    }
    auto& changer = unit.AddComponent<MaterialChanger>();
    changer.useIndividualActions = true;
    changer.ChangeMaterial(1);
    EXPECT_EQ(MaterialOf(unit, "Body"), "RedBody");
    EXPECT_EQ(MaterialOf(unit, "Head"), "RedHead");
    changer.ChangeMaterial(2);
    EXPECT_EQ(MaterialOf(unit, "Body"), "RedBody") << "group id 2 with one listed group changes nothing";
    // Group 0 is not listed in either action. It brings back the material the drawer had before
    // the first change, so that one must be remembered before it is replaced.
    changer.ChangeMaterial(0);
    EXPECT_EQ(MaterialOf(unit, "Body"), "Own");
    EXPECT_EQ(MaterialOf(unit, "Head"), "Own");
}

TEST_F(Visuals, AutoDisabledHitVfxShowsOneUnitEffectAndUnitsFallBackToHitOther) {
    qf::Object& unitRoot = qf::Object::Create("Enemy");
    unitRoot.SetActive(false);  // only its Character is needed to tell a unit apart
    unitRoot.AddComponent<Character>();
    // The hit lands on a child, so the Character has to be looked for up the parents, and it must
    // be found although its object is inactive.
    qf::Object& body = qf::Object::Create("Body", unitRoot);
    qf::Object& wall = qf::Object::Create("Wall");

    qf::Object& bullet = qf::Object::Create("Bullet");
    auto& hit = bullet.AddComponent<HitVfx>();
    hit.hitCharacter = EffectTemplate("Fx/Unit");
    hit.hitOther = EffectTemplate("Fx/Wall");
    hit.autoDisable = true;
    // Both hits come before the next frame, yet a single effect may remain. The two templates have
    // the same content, so only the position (1, 2, 3) tells that the unit hit was the one shown.
    hit.OnHit(&body, {1, 2, 3});
    hit.OnHit(&wall, {4, 5, 6});
    world.Frames(1);
    auto effects = qf::FindAll<AutoDestroy>();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->object().position(), qf::Vector3(1, 2, 3));
    EXPECT_FALSE(hit.enabled());

    qf::Object& dart = qf::Object::Create("Dart");
    auto& other = dart.AddComponent<HitVfx>();
    other.hitOther = EffectTemplate("Fx/Wall");
    // No hitCharacter is set on this one, so the unit hit uses hitOther. Two more effects join the
    // one still alive from the bullet, which makes 3 without another frame being run.
    other.OnHit(&body, {7, 0, 0});
    other.OnHit(&wall, {8, 0, 0});
    EXPECT_EQ(qf::FindAll<AutoDestroy>().size(), 3u) << "without autoDisable every hit shows";
}

TEST_F(Visuals, BloodSplitPicksAColumnTintsAndGrowsInOnce) {
    // The seed makes the random column and size the same on every run; six decals give several
    // draws to check against the ranges.
    qf::ScopedRandomSeed seed(7);
    for (int i = 0; i < 6; ++i) {
        qf::Object& decal = qf::Object::Create("Blood");
        auto& d = decal.AddComponent<qf::MeshDrawer>();
        auto& blood = decal.AddComponent<BloodSplit>();
        blood.renderer = qf::Ref<qf::Drawer>(&d);
        blood.atlasColumns = 4;
        blood.color = qf::Color(0.5f, 0, 0, 1);
        world.Frames(1);
        EXPECT_EQ(decal.localScale().y, 0.0f) << "starts from nothing";
        // The growth has to be finished after 0.32 seconds: height is then exactly 1, while width
        // and depth share one random size between 0.7 and 1.2 that is also kept in the size field.
        world.Seconds(0.32);
        const qf::Vector3 s = decal.localScale();
        EXPECT_GE(s.x, 0.7f);
        EXPECT_LE(s.x, 1.2f);
        EXPECT_FLOAT_EQ(s.x, s.z);
        EXPECT_FLOAT_EQ(s.y, 1.0f);
        EXPECT_FLOAT_EQ(blood.size, s.x);
        auto st = d.overrides().GetFloatArray("_MainTex_ST");
        ASSERT_EQ(st.size(), 4u);
        // The first value is the column divided by the number of columns. With 4 columns it is 0,
        // 0.25, 0.5 or 0.75, so multiplying by 4 must give a whole number from 0 to 3.
        const float k = st[0] * 4;
        EXPECT_FLOAT_EQ(k, std::round(k));
        EXPECT_GE(k, 0.0f);
        EXPECT_LE(k, 3.0f);
        EXPECT_EQ(st[1], 0.0f);
        EXPECT_EQ(st[2], 1.0f);
        EXPECT_EQ(d.overrides().GetColor("_TintColor"), qf::Color(0.5f, 0, 0, 1));
        EXPECT_NEAR(decal.eulerAngles().x, 0.0f, 1e-3f);
    }
}

TEST_F(Visuals, AutoDestroyGoesWithinHalfASecondOfTheLastChild) {
    qf::Object& fx = qf::Object::Create("Fx");
    qf::Object& spark = qf::Object::Create("Spark", fx);
    // The object is expected to be destroyed, so its life is checked through a Ref; the plain
    // reference must not be used after that.
    qf::Ref<qf::Object> fxRef(&fx);
    fx.AddComponent<AutoDestroy>();
    qf::Object& keeper = qf::Object::Create("Keeper");
    qf::Object::Create("Child", keeper);
    qf::Ref<qf::Object> keeperRef(&keeper);
    keeper.AddComponent<AutoDestroy>();
    world.Seconds(0.3);
    qf::Destroy(spark);
    // One frame after the last child has gone the effect is still there, so children are not
    // looked at in every frame. It has to be gone half a second later.
    world.Frames(1);
    EXPECT_TRUE(fxRef.alive());
    world.Seconds(0.5);
    EXPECT_FALSE(fxRef.alive());
    world.Seconds(2);
    EXPECT_TRUE(keeperRef.alive());

    qf::Object& timed = qf::Object::Create("Timed");
    qf::Ref<qf::Object> timedRef(&timed);
    // The time is assigned after AddComponent has returned, so the component must not read it
    // while it is being added.
    timed.AddComponent<AutoDestroyByTime>().time = 0.2f;
    world.Seconds(0.1);
    EXPECT_TRUE(timedRef.alive());
    world.Seconds(0.2);
    EXPECT_FALSE(timedRef.alive());
}

TEST_F(Visuals, ShadowOverAGapStaysAndRotationTurnsPerFrame) {
    qf::Object& o = qf::Object::Create("Flyer");
    qf::Object& shadow = qf::Object::Create("Shadow");
    shadow.SetPosition({1, 0.1f, 1});
    auto& caster = o.AddComponent<ShadowCasting>();
    caster.shadow = qf::Ref<qf::Object>(&shadow);
    caster.target = ~0u;
    // No collider exists in this world, so the search below finds nothing whatever the layer mask
    // allows, and the shadow must keep its place.
    o.SetPosition({50, 10, 50});
    world.Frames(3);
    EXPECT_EQ(shadow.position(), qf::Vector3(1, 0.1f, 1));

    qf::Object& spinner = qf::Object::Create("Spinner");
    spinner.AddComponent<Rotation>();
    // One degree per frame: ten frames give 10, and ten more frames of 0.1 seconds each give 20. A
    // turn scaled by time would differ between the two runs.
    world.Frames(10);
    EXPECT_NEAR(spinner.localEulerAngles().y, 10.0f, 1e-3f);
    world.Frames(10, 0.1);
    EXPECT_NEAR(spinner.localEulerAngles().y, 20.0f, 1e-3f) << "per frame, whatever the frame time";
}

}  // namespace
