// Small helpers: collider bounds, layer numbers, the text digest, the blob shadow, collision exclusion.
#include <gtest/gtest.h>

#include <string>

#include "combat/util/utils.h"
#include "engine/frame/testing.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/drawers.h"
#include "engine/world_modules.h"

namespace {

TEST(Utils, BoundsOfTriggerOnlyCollidersAreEmptyAtTheOrigin) {
    qf::TestWorld world;
    qf::InstallWorldModules();
    auto& o = qf::Object::Create("Probe");
    o.SetPosition({5, 5, 5});
    // A trigger is not solid, so with no other collider the bounds fall back to zero size at the
    // world origin, not at the probe's own (5, 5, 5).
    o.AddComponent<qf::BoxCollider>().SetTrigger(true);
    qf::Bounds b = DimensionUtils::GetBounds(o);
    EXPECT_EQ(b.center, qf::Vector3::zero());
    EXPECT_EQ(b.size(), qf::Vector3::zero());

    auto& child = qf::Object::Create("Solid", o);
    child.SetPosition({7, 5, 5});
    child.AddComponent<qf::BoxCollider>();
    // The centre is exactly the solid child's x of 7. Had the trigger at x 5 been merged in, two
    // equal boxes would centre at 6.
    b = DimensionUtils::GetBounds(o);
    EXPECT_EQ(b.center, qf::Vector3(7, 5, 5));
}

TEST(Utils, LayerNumbersFromMasks) {
    // Masks below 32 come back unchanged, so 5 gives 5. Larger ones give an exponent of two: 256
    // is 2^8 and gives 8. With bits 8 and 9 both set, 768 gives 10, above its highest set bit.
    struct Case {
        uint32_t mask;
        int layer;
    } cases[] = {{256, 8}, {5, 5}, {768, 10}, {0, 0}, {31, 31}, {1u << 31, 31}, {32, 5}};
    for (const Case& c : cases) EXPECT_EQ(LayerMaskUtils::GetValue(c.mask), c.layer) << c.mask;
}

TEST(Utils, Md5OfAsciiBytesWithAQuestionMarkPerOtherCharacter) {
    struct Case {
        std::string text, digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"中", "d1457b72c3fb323a2671125aef3eab5d"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"a中b", "e5a75bc6f1c3b8e26e6e9b1c3bd3e6d1"},
    };
    for (const Case& c : cases) {
        if (c.text == "a中b") {
            // The middle character takes three bytes in UTF-8 but must become a single question
            // mark, so the text digests like "a?b".
            EXPECT_EQ(MD5Tools::GenerateMD5(c.text), MD5Tools::GenerateMD5("a?b"));
            continue;
        }
        EXPECT_EQ(MD5Tools::GenerateMD5(c.text), c.digest) << c.text;
    }
}

TEST(Utils, ABlobShadowOverNothingHidesAndStays) {
    qf::TestWorld world;
    qf::InstallWorldModules();
    auto& target = qf::Object::Create("Target");
    target.SetPosition({0, 3, 0});
    auto& shadowObject = qf::Object::Create("Shadow");
    shadowObject.SetPosition({1, 2, 3});
    auto& drawer = shadowObject.AddComponent<qf::SpriteDrawer>();
    auto& cast = shadowObject.AddComponent<CastShadow>();
    cast.target = qf::Ref<qf::Object>(&target);
    cast.shadow = qf::Ref<qf::SpriteDrawer>(&drawer);
    cast.ground = ~0u;
    cast.offset = 0.05f;
    world.Frames(1);
    // Only the drawer is switched off. The component keeps running, which lets the next frame show
    // the shadow again once there is ground.
    EXPECT_FALSE(drawer.enabled());
    EXPECT_EQ(shadowObject.position(), qf::Vector3(1, 2, 3));

    auto& ground = qf::Object::Create("Ground");
    ground.SetPosition({0, -0.5f, 0});
    ground.AddComponent<qf::BoxCollider>().SetSize({10, 1, 10});
    world.Frames(1);
    EXPECT_TRUE(drawer.enabled());
    // The ground box is 1 high and centred at y -0.5, so its top is at 0 and the offset of 0.05
    // gives the expected height.
    EXPECT_NEAR(shadowObject.position().y, 0.05f, 1e-4);
}

TEST(Utils, IgnoredCollidersAndSelfHidingObjects) {
    qf::TestWorld world;
    qf::InstallWorldModules();
    auto& a = qf::Object::Create("A");
    auto& a1 = a.AddComponent<qf::BoxCollider>();
    auto& b = qf::Object::Create("B");
    auto& b1 = qf::Object::Create("B1", b).AddComponent<qf::SphereCollider>();
    ColliderIgnore::IgnoreColliders(a, b);
    // B carries no collider of its own, so the pair is found only if the children are searched
    // too.
    EXPECT_TRUE(qf::Physics::IsPairIgnored(a1, b1));
    auto& hidden = qf::Object::Create("Hidden");
    hidden.AddComponent<ActiveIfDefine>();
    // No frame runs after the component is added, so the object must be switched off during the
    // add itself.
    EXPECT_FALSE(hidden.activeOwn());
}

}  // namespace
