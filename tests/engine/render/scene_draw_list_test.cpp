// The backend-free scene draw list: which cameras draw in what order, how materials and overrides resolve, and the
// geometry built on the CPU for lines, particles and skinned meshes.
#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "engine/frame/testing.h"
#include "engine/object/object.h"
#include "engine/render/camera.h"
#include "engine/render/drawers.h"
#include "engine/render/effects.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/render/scene_draw_list.h"
#include "engine/render/texture.h"

namespace {

// Gives a null pointer when the text parses to a resource that is not a material.
std::shared_ptr<const qf::Material> Mat(const char* json, const char* path) {
    return std::dynamic_pointer_cast<const qf::Material>(qf::Resources::FromText(json, path));
}

std::shared_ptr<qf::Mesh> Triangle() {
    auto m = std::make_shared<qf::Mesh>();
    m->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    m->SetSubMeshCount(1);
    m->SetIndices(0, {0, 1, 2});
    return m;
}

class SceneDrawListTest : public ::testing::Test {
protected:
    // The world is a member and therefore already constructed when SetUp runs. Googletest builds a
    // new fixture for each test, so each one starts with its own world and a fresh install.
    void SetUp() override { qf::InstallRenderData(); }
    qf::TestWorld world;
};

TEST_F(SceneDrawListTest, TargetCamerasComeFirstThenOrderThenCreationAndDisabledOnesAreLeftOut) {
    auto cam = [](const char* name, int order, bool target) -> qf::Camera& {
        auto& c = qf::Object::Create(name).AddComponent<qf::Camera>();
        c.order = order;
        if (target) c.target = std::make_shared<qf::RenderTarget>(32, 16);
        return c;
    };
    // The cameras are created out of drawing order on purpose. "portrait" has the highest order,
    // 9, and can only come first because it draws to a target.
    cam("ui", 5, false);
    cam("main", -1, false);
    cam("portrait", 9, true);
    cam("off", 0, false).SetEnabled(false);
    cam("second", 5, false);
    auto& released = cam("released", 0, true);
    // The camera still holds its target pointer but the target has been released, and such a
    // camera is left out just like a disabled one.
    released.target->Release();

    auto list = qf::BuildSceneDrawList();
    std::vector<std::string> names;
    for (const auto& c : list.cameras) names.push_back(c.camera->object().name());
    // After the target camera come order -1 and then the two with order 5. That tie is settled by
    // creation, so "ui" precedes "second".
    EXPECT_EQ(names, (std::vector<std::string>{"portrait", "main", "ui", "second"}));
    EXPECT_EQ(list.cameras[0].width, 32);
    EXPECT_EQ(list.cameras[0].height, 16);
    EXPECT_NE(list.cameras[0].target, nullptr);
}

TEST_F(SceneDrawListTest, ShadersComeFromTheMaterialNameAndOverridesWinOverTheMaterial) {
    qf::Object::Create("cam").AddComponent<qf::Camera>();
    auto& o = qf::Object::Create("unit");
    o.SetPosition({0, 0, 5});
    o.AddComponent<qf::MeshHolder>().SetMesh(Triangle());
    auto& d = o.AddComponent<qf::MeshDrawer>();
    d.SetMaterial(Mat(R"({"type": "Material", "shader": "Materials/Gray", "colors": {"_Color": [1, 0, 0, 1]},
                          "vectors": {"_MainTex_ST": [2, 2, 0, 0]}})",
                      "Materials/GrayRed"));
    auto tex = std::make_shared<qf::Texture>(2, 2);
    // Each call builds the list again, so changes made to the drawer between calls show up. at(0)
    // throws if the camera or the item is missing.
    auto item = [] { return qf::BuildSceneDrawList().cameras.at(0).items.at(0); };

    auto plain = item();
    EXPECT_EQ(plain.shader, qf::ShaderKind::Gray);
    EXPECT_EQ(plain.color.r, 1);
    EXPECT_EQ(plain.mainTexST.x, 2);
    EXPECT_FALSE(plain.transparent);
    EXPECT_EQ(plain.model.GetPosition().z, 5);

    d.overrides().SetColor("_Color", qf::Color(0, 1, 0, 1));
    d.overrides().SetFloat("_Alpha", 0.5f);
    d.overrides().SetFloatArray("_MainTex_ST", {1, 1, 0.5f, 0});
    d.overrides().SetTexture("_MainTex", tex);
    auto over = item();
    EXPECT_EQ(over.color.g, 1);
    EXPECT_EQ(over.color.r, 0);
    // The colour override has alpha 1, so the 0.5 comes from _Alpha. It also turns the item
    // transparent, although the same shader was opaque before.
    EXPECT_EQ(over.color.a, 0.5f);
    EXPECT_TRUE(over.transparent) << "alpha below one blends";
    // The material gives _MainTex_ST as a vector and the override gives it as a float array, yet
    // both reach mainTexST. Here z goes from 0 to 0.5.
    EXPECT_EQ(over.mainTexST.z, 0.5f);
    EXPECT_EQ(over.texture, tex);

    // An unknown shader name draws the way the drawer's kind does (meshes lit).
    d.SetMaterial(Mat(R"({"type": "Material", "shader": "custom/thing"})", "Materials/Custom"));
    EXPECT_EQ(item().shader, qf::ShaderKind::Lit);
}

TEST_F(SceneDrawListTest, LinesAndParticlesBecomeCameraFacingQuadsAndTransparentsSortFarToNear) {
    auto& camObj = qf::Object::Create("cam");
    camObj.AddComponent<qf::Camera>();
    auto& line = qf::Object::Create("line").AddComponent<qf::LineDrawer>();
    line.SetPositions({{-1, 0, 3}, {0, 0, 3}, {1, 0, 3}});
    line.startWidth = line.endWidth = 0.5f;
    auto& fx = qf::Object::Create("fx");
    fx.SetPosition({0, 0, 9});
    auto& e = fx.AddComponent<qf::ParticleEmitter>();
    // No steady emission and no speed: only the burst of four at time 0 makes particles, and they
    // stay at the emitter's depth of 9.
    e.rate = 0;
    e.bursts = {{0, 4}};
    e.startSpeed = 0;
    e.Play();
    // The emitter needs frames to run its burst, so the list is built only after these.
    world.Frames(2);
    ASSERT_EQ(e.particles().size(), 4u);

    auto list = qf::BuildSceneDrawList();
    const auto& items = list.cameras.at(0).items;
    ASSERT_EQ(items.size(), 2u);
    // The particles lie at z = 9 and the line at z = 3, with the camera left where it was created.
    // Blending needs what is behind to be drawn first.
    EXPECT_EQ(items[0].shader, qf::ShaderKind::Particle) << "farther first";
    // Each of the 4 particles becomes a quad with 4 corners. The line's 3 points make 2 segments,
    // so 8 vertices.
    EXPECT_EQ(items[0].vertices.size(), 16u);
    EXPECT_EQ(items[1].shader, qf::ShaderKind::Line);
    EXPECT_EQ(items[1].vertices.size(), 8u) << "two segments";
    // The ribbon is as wide as asked, across the view (the camera looks down +z, the line runs along x).
    EXPECT_NEAR(std::abs(items[1].vertices[0].position.y - items[1].vertices[3].position.y), 0.5f, 1e-5f);
}

TEST_F(SceneDrawListTest, SkinnedMeshesFollowTheirBonesOnTheCpu) {
    qf::Object::Create("cam").AddComponent<qf::Camera>();
    auto& bone = qf::Object::Create("bone");
    auto& body = qf::Object::Create("body");
    auto mesh = Triangle();
    // All three vertices follow bone 0 with full weight. With the identity bind pose set below, a
    // skinned position is simply the vertex moved by the bone.
    mesh->SetBoneWeights(std::vector<qf::BoneWeight>(3, qf::BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}}));
    mesh->SetBindPoses({qf::Matrix4x4::identity()});
    auto& d = body.AddComponent<qf::SkinnedMeshDrawer>();
    d.mesh = mesh;
    d.bones = {qf::Ref<qf::Object>(bone)};
    bone.SetPosition({0, 2, 0});
    auto list = qf::BuildSceneDrawList();
    const auto& item = list.cameras.at(0).items.at(0);
    ASSERT_EQ(item.vertices.size(), 3u);
    // The skinned vertices are carried in the item itself, so it refers to no shared mesh.
    EXPECT_EQ(item.mesh, nullptr);
    EXPECT_FLOAT_EQ(item.vertices[1].position.x, 1);
    // Vertex 1 starts at (1, 0, 0), and the bone's move by (0, 2, 0) takes it to (1, 2, 0).
    EXPECT_FLOAT_EQ(item.vertices[1].position.y, 2);
    EXPECT_EQ(item.indices, (std::vector<uint32_t>{0, 1, 2}));
}

}  // namespace
