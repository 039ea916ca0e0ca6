// Run-time mesh merging: skinned parts per material and per side, atlases and UVs, the obstacle block merge.
#include "combat/mesh/combine_mesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/vfx/visual_effects.h"
#include "engine/base/log.h"
#include "engine/frame/testing.h"
#include "engine/object/object.h"
#include "engine/render/texture.h"

namespace {

// Builds small skinned units and obstacle blocks, merges their parts and inspects the resulting
// meshes, materials and atlases. NamedMaterial and Quad supply the inputs: materials told apart by
// name, and four-vertex meshes whose UVs a test can choose. SkinnedMerge calls CombinGroups and
// reads the Skin_ children it adds to the unit, while BlockMerge calls Combining and reads the
// single mesh placed on the block itself. The two merges differ on atlases: the skinned one sizes
// them from the textures and clamps UVs, the block one shows a 1024 atlas and maps UVs linearly.
std::shared_ptr<qf::Material> NamedMaterial(const std::string& name, std::shared_ptr<qf::Texture> tex = nullptr) {
    auto base = std::dynamic_pointer_cast<const qf::Material>(
        qf::Resources::FromText(R"({"type": "Material", "shader": "unit/skin"})", "Materials/" + name));
    // The loaded material is const, so the texture goes on a copy. The copy keeps its name, and
    // the tests rely on that to find the Skin_ child. Two calls with one name give two separate
    // materials.
    auto m = base->Copy();
    if (tex) m->SetTexture("_MainTex", std::shared_ptr<const qf::Texture>(tex));
    return m;
}

// A quad of four vertices with the given UVs, one sub-mesh.
std::shared_ptr<qf::Mesh> Quad(std::vector<qf::Vector2> uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
    auto m = std::make_shared<qf::Mesh>();
    m->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    m->SetUVs(std::move(uv));
    m->SetSubMeshCount(1);
    // Two triangles that share the diagonal between vertices 1 and 2.
    m->SetIndices(0, {0, 1, 2, 2, 1, 3});
    return m;
}

class SkinnedMerge : public ::testing::Test {
protected:
    // The initialisers below run in declaration order: the world has to exist before any object is
    // created, and the unit before its skeleton and merger.
    qf::TestWorld world;
    qf::ScopedLogCapture log;
    qf::Object& unit = qf::Object::Create("Unit");
    qf::Object& skeleton = qf::Object::Create("Hips", unit);
    qf::Object& spine = qf::Object::Create("Spine", skeleton);
    CombineSkinnedMeshRoot& merger = unit.AddComponent<CombineSkinnedMeshRoot>();

    // Adds one skinned part under the unit. The default mesh is built anew on each call, so parts
    // do not share one by accident.
    qf::SkinnedMeshDrawer& Part(const std::string& name, std::shared_ptr<const qf::Material> m,
                                std::shared_ptr<qf::Mesh> mesh = Quad()) {
        qf::Object& o = qf::Object::Create(name, unit);
        auto& d = o.AddComponent<qf::SkinnedMeshDrawer>();
        d.mesh = std::move(mesh);
        d.SetMaterial(std::move(m));
        // Listed child first, against the hierarchy, so that a test can see the merge put the
        // bones into hierarchy order.
        d.bones = {qf::Ref<qf::Object>(&spine), qf::Ref<qf::Object>(&skeleton)};
        return d;
    }
    static std::shared_ptr<qf::Texture> Tex(int w, int h) { return std::make_shared<qf::Texture>(w, h); }
};

TEST_F(SkinnedMerge, PartsGroupByMaterialIntoSkinChildrenAndTheSourcesGoDark) {
    auto a = NamedMaterial("A", Tex(64, 64));
    auto b = NamedMaterial("B", Tex(64, 64));
    auto& p1 = Part("Body", a);
    auto& p2 = Part("Arm", a);
    auto& p3 = Part("Hat", b);
    merger.CombinGroups();

    qf::Object* skinA = unit.Find("Skin_A");
    qf::Object* skinB = unit.Find("Skin_B");
    ASSERT_NE(skinA, nullptr);
    ASSERT_NE(skinB, nullptr);
    auto* da = skinA->Get<qf::SkinnedMeshDrawer>();
    auto* db = skinB->Get<qf::SkinnedMeshDrawer>();
    EXPECT_EQ(da->mesh->vertexCount(), 8) << "two parts merged";
    EXPECT_EQ(da->mesh->subMeshCount(), 1);
    EXPECT_EQ(db->mesh->vertexCount(), 4);
    for (auto* p : {&p1, &p2, &p3}) EXPECT_FALSE(p->object().activeOwn()) << p->object().name();
    EXPECT_TRUE(skinA->activeOwn());
    // Bones follow the hierarchy order, one entry per name match, per part.
    ASSERT_EQ(da->bones.size(), 4u);
    EXPECT_EQ(da->bones[0].get(), &skeleton);
    EXPECT_EQ(da->bones[1].get(), &spine);
    // The drawer draws a copy of the group's first material carrying the atlas.
    EXPECT_EQ(da->material()->name(), "A");
    EXPECT_NE(da->material().get(), a.get());
    auto atlas = da->material()->GetTextureObject("_MainTex");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->width(), 256) << "Get2Pow(64 + 64)";
    EXPECT_EQ(a->GetTextureObject("_MainTex")->width(), 64) << "the source material is untouched";
}

// The result is strictly above the input, so an exact power moves up: 8 gives 16 and 64 gives 128.
// Inputs below 2, negative ones included, give 2, and from 512 upwards the cap of 1024 holds.
TEST(Get2Pow, SmallestPowerOfTwoAboveCappedAt1024) {
    const std::pair<int, int> cases[] = {{-3, 2}, {0, 2}, {1, 2}, {2, 4}, {5, 8}, {8, 16}, {512, 1024},
                                         {1023, 1024}, {1024, 1024}, {5000, 1024}};
    for (auto [in, out] : cases) EXPECT_EQ(CombineSkinnedMeshRoot::Get2Pow(in), out) << in;
}

TEST_F(SkinnedMerge, AtlasSizeComesFromTheSummedTextureSides) {
    // The two A materials are separate objects with one name and still form one group, so grouping
    // goes by name and not by identity.
    Part("A1", NamedMaterial("A", Tex(256, 256)));
    Part("A2", NamedMaterial("A", Tex(256, 256)));
    Part("B1", NamedMaterial("B", Tex(64, 32)));
    merger.CombinGroups();
    auto atlasA = unit.Find("Skin_A")->Get<qf::SkinnedMeshDrawer>()->material()->GetTextureObject("_MainTex");
    auto atlasB = unit.Find("Skin_B")->Get<qf::SkinnedMeshDrawer>()->material()->GetTextureObject("_MainTex");
    // The sides of A add up to 256 + 256 = 512, and the next power above that is 1024. B is sized
    // on its own, each side apart: 64 gives 128 and 32 gives 64.
    EXPECT_EQ(atlasA->width(), 1024);
    EXPECT_EQ(atlasA->height(), 1024);
    EXPECT_EQ(atlasB->width(), 128);
    EXPECT_EQ(atlasB->height(), 64);
}

TEST_F(SkinnedMerge, UVsAreClampedIntoThePartsRectangle) {
    Part("Body", NamedMaterial("A", Tex(64, 32)), Quad({{0, 0}, {1.5f, 0}, {0, 1}, {0.5f, 0.5f}}));
    merger.CombinGroups();
    const auto& uv = unit.Find("Skin_A")->Get<qf::SkinnedMeshDrawer>()->mesh->uv();
    ASSERT_EQ(uv.size(), 4u);
    // The one texture sits at the atlas's bottom-left corner: 64 of 128 wide, 32 of 64 high.
    EXPECT_FLOAT_EQ(uv[1].x, 0.5f) << "1.5 lands on the right edge";
    EXPECT_FLOAT_EQ(uv[3].x, 0.25f);
    // The height scales in the same way: 0.5 x 32 / 64 = 0.25.
    EXPECT_FLOAT_EQ(uv[3].y, 0.25f);
}

TEST_F(SkinnedMerge, APartWithoutTextureAddsVerticesAndBonesButNoUVs) {
    Part("Body", NamedMaterial("A", Tex(64, 64)));
    // The same material name puts the belt into the body's group, although it has no texture to
    // pack.
    Part("Belt", NamedMaterial("A"));
    merger.CombinGroups();
    auto* d = unit.Find("Skin_A")->Get<qf::SkinnedMeshDrawer>();
    EXPECT_EQ(d->mesh->vertexCount(), 8);
    EXPECT_EQ(d->bones.size(), 4u);
    EXPECT_EQ(d->material()->GetTextureObject("_MainTex")->width(), 128) << "only the textured part is packed";
    // The gap between UVs and vertices is reported in the log, while the merge still goes through
    // with all eight vertices.
    EXPECT_TRUE(log->ContainsPart("4 atlas UVs for 8 vertices"));
}

TEST_F(SkinnedMerge, AUnitRespawnedForAlternatingSidesKeepsOneSetPerSide) {
    auto player = NamedMaterial("Player", Tex(32, 32));
    auto enemy = NamedMaterial("Enemy", Tex(32, 32));
    Part("Body", player);
    Part("Arm", player);
    auto& changer = unit.AddComponent<MaterialChanger>();
    // The index is the side: 0 takes the player material and 1 the enemy one.
    changer.overrides = {player, enemy};
    for (int spawn = 0; spawn < 5; ++spawn) {
        const int side = spawn % 2;
        // The material has to change before the merge, because the merged child takes its name and
        // material from what the parts carry at that moment.
        changer.ChangeMaterial(side);
        merger.CombinGroups(side);
        world.Frames(1);
        auto shown = merger.mergedFor(side);
        // The other side's set is looked up on each spawn so that a skin left showing from the
        // previous spawn is caught. The sides run 0, 1, 0, 1, 0, so both get reused.
        auto hidden = merger.mergedFor(1 - side);
        ASSERT_EQ(shown.size(), 1u) << spawn;
        EXPECT_TRUE(shown[0]->activeOwn());
        EXPECT_EQ(shown[0]->name(), side == 0 ? "Skin_Player" : "Skin_Enemy");
        EXPECT_EQ(shown[0]->Get<qf::SkinnedMeshDrawer>()->material()->name(), side == 0 ? "Player" : "Enemy");
        for (auto* h : hidden) EXPECT_FALSE(h->activeOwn());
    }
    int skins = 0;
    // Searching backwards from position 0 can match only at the start of the name, which makes
    // this a prefix test.
    for (auto* c : unit.children()) skins += c->name().rfind("Skin_", 0) == 0 ? 1 : 0;
    EXPECT_EQ(skins, 2) << "the unit does not grow with respawns";
}

// ---------------------------------------------------------------- obstacle block

class BlockMerge : public ::testing::Test {
protected:
    qf::TestWorld world;
    qf::ScopedLogCapture log;
    qf::Object& block = qf::Object::Create("Block");

    // Adds a part with a mesh; the two flags leave out the renderer or the texture to make an
    // incomplete part.
    qf::Object& Child(const std::string& name, qf::Vector3 at, bool renderer = true, bool texture = true,
                      std::vector<qf::Vector2> uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        qf::Object& o = qf::Object::Create(name, block);
        o.SetLocalPosition(at);
        o.AddComponent<qf::MeshHolder>().SetMesh(Quad(std::move(uv)));
        if (renderer) {
            auto m = NamedMaterial("Stone", texture ? std::make_shared<qf::Texture>(64, 64) : nullptr);
            o.AddComponent<qf::MeshDrawer>().SetMaterial(m);
        }
        return o;
    }
    // Brings vertices into world space, so that meshes living on different objects can be
    // compared.
    static std::vector<qf::Vector3> WorldVertices(const qf::Object& o, const qf::Mesh& m) {
        std::vector<qf::Vector3> out;
        for (auto v : m.vertices()) out.push_back(o.TransformPoint(v));
        return out;
    }
};

TEST_F(BlockMerge, FourChildrenBecomeOneMeshOnTheBlock) {
    for (int i = 0; i < 4; ++i) Child("Rock" + std::to_string(i), {static_cast<float>(i) * 2, 0, 0});
    auto& c = block.AddComponent<CombineMeshesRoot>();
    c.Combining();
    world.Frames(1);
    auto* holder = block.Get<qf::MeshHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(c.rootMeshFilter.get(), holder);
    EXPECT_EQ(holder->mesh->vertexCount(), 16);
    EXPECT_EQ(holder->mesh->subMeshCount(), 1);
    auto tex = block.Get<qf::MeshDrawer>()->material()->GetTextureObject("_MainTex");
    // Four textures 64 wide add up to 256, for which the skinned merge's rule would give 512; the
    // block's atlas is 1024 here all the same.
    EXPECT_EQ(tex->width(), 1024);
    EXPECT_EQ(tex->height(), 1024);
    for (int i = 0; i < 4; ++i) {
        qf::Object* rock = block.Find("Rock" + std::to_string(i));
        ASSERT_NE(rock, nullptr);
        // The rocks stay as objects in their old places and lose only their mesh holder and
        // drawer.
        EXPECT_EQ(rock->localPosition(), qf::Vector3(static_cast<float>(i) * 2, 0, 0));
        EXPECT_EQ(rock->Get<qf::MeshHolder>(), nullptr);
        EXPECT_EQ(rock->Get<qf::MeshDrawer>(), nullptr);
    }
}

TEST_F(BlockMerge, ATurnedAndScaledBlockShowsItsPartsWhereTheyWere) {
    // The merged mesh is drawn through the block's own transform, so the parts must be stored
    // relative to the block. Stored in world space, they would be moved, turned and scaled twice;
    // a block at the origin would not show that.
    block.SetPosition({5, 1, -3});
    block.SetRotation(qf::Quaternion::Euler(0, 90, 0));
    block.SetLocalScale({2, 2, 2});
    qf::Object& a = Child("A", {1, 0, 0});
    qf::Object& b = Child("B", {0, 0, 3});
    b.SetLocalEulerAngles({0, 45, 0});
    // Taken before the merge, which removes the children's mesh holders.
    std::vector<qf::Vector3> before = WorldVertices(a, *a.Get<qf::MeshHolder>()->mesh);
    auto more = WorldVertices(b, *b.Get<qf::MeshHolder>()->mesh);
    // A's vertices come before B's, as the children were created; the comparison by index needs
    // the merge to keep that order.
    before.insert(before.end(), more.begin(), more.end());
    block.AddComponent<CombineMeshesRoot>().Combining();
    auto after = WorldVertices(block, *block.Get<qf::MeshHolder>()->mesh);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after[i].x, before[i].x, 1e-4f) << i;
        EXPECT_NEAR(after[i].y, before[i].y, 1e-4f) << i;
        EXPECT_NEAR(after[i].z, before[i].z, 1e-4f) << i;
    }
}

TEST_F(BlockMerge, UVsMapLinearlyAndAPartWithoutRendererDoesNotShiftTheOthers) {
    // The incomplete part comes first so that counting it by mistake would give the rock the wrong
    // atlas rectangle.
    qf::Object& bare = Child("Bare", {0, 0, 0}, false);
    Child("Rock", {1, 0, 0}, true, true, {{0, 0}, {1.5f, 0}, {0, 1}, {1, 1}});
    qf::Object& plain = Child("Plain", {2, 0, 0}, true, false);
    block.AddComponent<CombineMeshesRoot>().Combining();
    world.Frames(1);
    const auto& mesh = *block.Get<qf::MeshHolder>()->mesh;
    ASSERT_EQ(mesh.vertexCount(), 4) << "only the complete part is merged";
    // The 64 x 64 texture sits at the atlas corner: 64 / 1024 = 0.0625 per unit of u.
    EXPECT_FLOAT_EQ(mesh.uv()[3].x, 0.0625f);
    // The value is 1.5 x 0.0625 = 0.09375; the skinned merge would have cut it to 0.0625.
    EXPECT_FLOAT_EQ(mesh.uv()[1].x, 1.5f * 0.0625f) << "mapped past the rectangle, not clamped";
    EXPECT_NE(bare.Get<qf::MeshHolder>(), nullptr) << "an incomplete part keeps its components";
    EXPECT_NE(plain.Get<qf::MeshDrawer>(), nullptr);
}

}  // namespace
