// Per-drawer materials and overrides, atlas packing and CPU mesh merging.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/frame/testing.h"
#include "engine/render/drawers.h"
#include "engine/render/effects.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/render/texture_packer.h"

namespace {

// The text is parsed from memory, so no asset file is needed. The cast gives a null pointer if the
// text parses to another resource type, and the last segment of the path, "Blood", is the name the
// drawer test expects on the copy.
std::shared_ptr<const qf::Material> BloodMaterial() {
    return std::dynamic_pointer_cast<const qf::Material>(qf::Resources::FromText(
        R"({"type": "Material", "shader": "fx/blood", "floats": {"_Cutoff": 0.5}, "colors": {"_TintColor": [1, 0, 0, 1]}})",
        "Materials/Blood"));
}

TEST(DrawerMaterials, OwnCopyIsMadeOnceKeepsTheNameAndLeavesTheSharedOneAlone) {
    qf::TestWorld world;
    auto shared = BloodMaterial();
    auto& d = qf::Object::Create("Decal").AddComponent<qf::MeshDrawer>();
    d.SetMaterial(shared);
    EXPECT_EQ(d.material(), shared);

    // The first call makes the copy, so the write to _Cutoff lands in this drawer alone: its copy
    // holds 0.9 while the shared material still reads 0.5.
    qf::Material& own = d.OwnMaterial();
    own.SetFloat("_Cutoff", 0.9f);
    EXPECT_EQ(&d.OwnMaterial(), &own) << "the second call returns the same copy";
    EXPECT_EQ(own.name(), "Blood");
    EXPECT_EQ(own.shader(), "fx/blood");
    EXPECT_EQ(own.GetColor("_TintColor"), qf::Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(shared->GetFloat("_Cutoff"), 0.5f);
    // Once a copy exists, material() hands out the copy, so code that reads the drawer sees the
    // changed values and not the shared ones.
    EXPECT_EQ(d.material().get(), &own);

    // Assigning shares again and drops the copy; the next OwnMaterial copies the new material afresh.
    d.SetMaterial(shared);
    // The copy that own refers to has been dropped by the assignment, so nothing below may read
    // through own. The 0.9 went with it, which is why a fresh copy reads 0.5.
    EXPECT_FALSE(d.HasOwnMaterial());
    EXPECT_EQ(d.material(), shared);
    EXPECT_FLOAT_EQ(d.OwnMaterial().GetFloat("_Cutoff"), 0.5f);

    // A copied object gets a copy of the own material, not the same one.
    auto& copy = *qf::Instantiate(d.object()).Get<qf::MeshDrawer>();
    // The OwnMaterial call before the Instantiate left d with a copy of its own, which is the
    // state this step needs. If both drawers held one material, the 0.1 written here would also
    // show up in d.
    copy.OwnMaterial().SetFloat("_Cutoff", 0.1f);
    EXPECT_FLOAT_EQ(d.OwnMaterial().GetFloat("_Cutoff"), 0.5f);
}

TEST(DrawerMaterials, OverridesReadBackByIdAndByName) {
    qf::TestWorld world;
    auto& d = qf::Object::Create("Splash").AddComponent<qf::MeshDrawer>();
    const int32_t st = qf::ShaderProps::Id("_MainTex_ST");
    qf::PropertyOverrides block;
    d.GetPropertyOverrides(block);
    // One property is written by id and the other by name, and each is read back below through the
    // opposite key. Both checks pass only if an id and its name lead to the same entry.
    block.SetFloatArray(st, {0.25f, 0, 1, 1});
    block.SetColor("_TintColor", qf::Color(0.5f, 0.2f, 0.1f, 1));
    d.SetPropertyOverrides(block);

    EXPECT_EQ(d.overrides().GetFloatArray("_MainTex_ST"), (std::vector<float>{0.25f, 0, 1, 1}));
    EXPECT_EQ(d.overrides().GetColor(qf::ShaderProps::Id("_TintColor")), qf::Color(0.5f, 0.2f, 0.1f, 1));
    EXPECT_EQ(qf::ShaderProps::Name(st), "_MainTex_ST");
    EXPECT_EQ(qf::ShaderProps::Id("_MainTex_ST"), st) << "ids are stable";
    // A value of another kind reads as the neutral value.
    EXPECT_FLOAT_EQ(d.overrides().GetFloat("_TintColor"), 0.0f);
    // Has is the way to tell an absent property from a present one, because a getter can return a
    // neutral value even for a property that is set, as GetFloat just did for the colour.
    EXPECT_FALSE(d.overrides().Has("_Radius"));
}

// ---- packing ----

std::shared_ptr<qf::Texture> Solid(int w, int h, uint8_t v) {
    auto t = std::make_shared<qf::Texture>(w, h);
    // Red, green and blue get the same level, so reading a single channel of one pixel is enough
    // to tell which input landed there.
    t->Fill({v, v, v, 255});
    return t;
}

// The comparisons are strict, so rects that only share an edge do not overlap. With a spanning 0
// to 0.5 and b spanning 0.5 to 1, b.x < a.xMax() is 0.5 < 0.5, which is false. Packing without
// padding relies on this.
bool Overlap(qf::Rect a, qf::Rect b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

TEST(TexturePacking, TwoSquaresKeepTheAtlasSizeWithPaddingBetweenThem) {
    qf::Texture atlas(1024, 1024);
    auto a = Solid(256, 256, 10), b = Solid(256, 256, 20);
    auto rects = qf::TexturePacker::Pack(atlas, {a.get(), b.get()}, 10, 1024);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(atlas.width(), 1024);
    for (auto& r : rects) {
        // Rects are fractions of the atlas and not pixels: 256 / 1024 = 0.25.
        EXPECT_FLOAT_EQ(r.width, 0.25f);
        EXPECT_FLOAT_EQ(r.height, 0.25f);
    }
    // No overlap even when each rect is grown by the padding.
    const float pad = 10.0f / 1024.0f;
    // Padding is given in pixels but the rects are fractions, so 10 pixels become 10 / 1024, about
    // 0.0098, before they are added.
    qf::Rect grown(rects[0].x, rects[0].y, rects[0].width + pad, rects[0].height + pad);
    EXPECT_FALSE(Overlap(grown, rects[1]));
    // Input order: the first rect holds the first texture's pixels.
    auto px = [&](const qf::Rect& r) { return atlas.GetPixel(int(r.x * 1024) + 1, int(r.y * 1024) + 1).r; };
    // The sample is taken one pixel inside the rect's corner. A rect at x = 0.25 reads column 0.25
    // * 1024 + 1 = 257.
    EXPECT_EQ(px(rects[0]), 10);
    EXPECT_EQ(px(rects[1]), 20);
}

TEST(TexturePacking, ExactFitAndOversizeInputs) {
    {
        qf::Texture atlas(128, 64);
        auto t = Solid(64, 32, 1);
        auto rects = qf::TexturePacker::Pack(atlas, {t.get()}, 0);
        // Each axis is divided by its own atlas size: 64 / 128 and 32 / 64 both give 0.5, although
        // neither the atlas nor the texture is square.
        EXPECT_EQ(rects[0], qf::Rect(0, 0, 0.5f, 0.5f));
    }
    {
        // The capture has to exist before Pack runs, or the warning counted at the end of this
        // block would not be in it.
        qf::ScopedLogCapture log;
        qf::Texture atlas(256, 256);
        auto a = Solid(256, 256, 1), b = Solid(256, 256, 2);
        auto rects = qf::TexturePacker::Pack(atlas, {a.get(), b.get()}, 0);
        // Two full-size inputs cannot share the atlas: both are halved.
        EXPECT_FLOAT_EQ(rects[0].width, 0.5f);
        EXPECT_FLOAT_EQ(rects[1].width, 0.5f);
        EXPECT_FALSE(Overlap(rects[0], rects[1]));
        // Shrinking is reported once for the whole call, not once for each of the two textures.
        EXPECT_EQ(log->CountLevel(qf::LogLevel::Warning), 1u);
    }
}

// ---- merging ----

std::shared_ptr<qf::Mesh> Quad(float u) {
    auto m = std::make_shared<qf::Mesh>();
    m->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    m->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    // The UVs cover a strip a quarter wide that starts at u, so Quad(0.25f) spans 0.25 to 0.5.
    // Parts with different u stay recognisable after a merge, although their positions are the
    // same.
    m->SetUVs({{u, 0}, {u + 0.25f, 0}, {u + 0.25f, 1}, {u, 1}});
    // Two triangles share the diagonal from corner 0 to corner 2, giving 6 indices over 4
    // vertices. The counts and offsets in the merge tests are built on these two numbers.
    m->SetIndices(0, {0, 1, 2, 0, 2, 3});
    return m;
}

TEST(MeshMerge, ThreePartsOffsetsSubMeshesAndMatrices) {
    auto a = Quad(0), b = Quad(0.25f), c = Quad(0.5f);
    const auto move = qf::Matrix4x4::Translate({10, 0, 0});
    const auto turn = qf::Matrix4x4::Rotate(qf::Quaternion::Euler(0, 90, 0));
    std::vector<qf::Mesh::Part> parts{{a, 0, {}}, {b, 0, move}, {c, 0, turn}};

    // With both flags on, the parts end up in one sub-mesh and their matrices are applied. The
    // call further down with both flags off keeps the parts as separate sub-meshes and leaves the
    // vertices where they were.
    auto one = qf::Mesh::Merge(parts, true, true);
    EXPECT_EQ(one->vertexCount(), 12);
    ASSERT_EQ(one->subMeshCount(), 1);
    EXPECT_EQ(one->GetIndices(0).size(), 18u);
    EXPECT_EQ(one->GetIndices(0)[6], 4) << "the second part's indices are offset by the first's vertices";
    // Vertex 5 is corner 1 of the second part, since 5 - 4 = 1. Its (1, 0, 0) moved by 10 along x
    // gives (11, 0, 0). Vertex 8 below is likewise corner 0 of the third part, whose normal (0, 0,
    // -1) turns to (-1, 0, 0).
    EXPECT_EQ(one->vertices()[5], qf::Vector3(11, 0, 0));
    EXPECT_NEAR(one->normals()[8].x, -1.0f, 1e-5f) << "normals turn with the part";
    EXPECT_EQ(one->uv()[4], qf::Vector2(0.25f, 0)) << "UVs are copied per part";

    // Two sub-meshes: the first two parts as one, the third apart.
    auto ab = qf::Mesh::Merge({parts[0], parts[1]}, true, true);
    // The first two parts were merged beforehand so that they enter this call as a single part
    // with 12 indices. That is how some parts can be joined while another stays apart.
    auto two = qf::Mesh::Merge({{ab, 0, {}}, {c, 0, {}}}, false, false);
    ASSERT_EQ(two->subMeshCount(), 2);
    EXPECT_EQ(two->GetIndices(0).size(), 12u);
    // Sub-meshes share one vertex array, so indices are offset even when the parts are kept apart:
    // 0, 1, 2, 0, 2, 3 plus the 8 vertices before them.
    EXPECT_EQ(two->GetIndices(1), (std::vector<int32_t>{8, 9, 10, 8, 10, 11}));
    EXPECT_EQ(two->uv()[8], qf::Vector2(0.5f, 0));
    EXPECT_EQ(two->vertices()[8], qf::Vector3(0, 0, 0)) << "no matrices applied when not asked";
}

TEST(MeshMerge, PartsWithoutUVsAreRefusedAsAMismatch) {
    qf::ScopedLogCapture log;
    auto bare = std::make_shared<qf::Mesh>();
    bare->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    bare->SetIndices(0, {0, 1, 2});
    auto merged = qf::Mesh::Merge({{Quad(0), 0, {}}, {bare, 0, {}}}, true, false);
    // The merge still returns all 4 + 3 vertices. The UVs are left empty as a whole and are not
    // padded for the part that had none.
    EXPECT_EQ(merged->vertexCount(), 7);
    EXPECT_TRUE(merged->uv().empty()) << "4 UVs for 7 vertices would misdraw";
    EXPECT_TRUE(log->ContainsPart("the UV array has 4 entries for 7 vertices"));

    auto m = Quad(0);
    // A refused array is reported by the return value and changes nothing: one UV cannot serve
    // four vertices, so the four set by Quad remain.
    EXPECT_FALSE(m->SetUVs({{0, 0}}));
    EXPECT_EQ(m->uv().size(), 4u) << "the old UVs are kept";
}

TEST(MeshMerge, BoneWeightsKeptAndFirstBindPosesTaken) {
    auto skinned = Quad(0);
    skinned->SetBoneWeights(std::vector<qf::BoneWeight>(4, qf::BoneWeight{{1, 0, 0, 0}, {1, 0, 0, 0}}));
    skinned->SetBindPoses({qf::Matrix4x4::Translate({0, -1, 0}), qf::Matrix4x4{}});
    auto other = Quad(0);
    other->SetBoneWeights(std::vector<qf::BoneWeight>(4, qf::BoneWeight{{2, 0, 0, 0}, {1, 0, 0, 0}}));
    // This pose differs from both poses of the first mesh, so the checks below can tell which mesh
    // the merged poses came from.
    other->SetBindPoses({qf::Matrix4x4::Scale({2, 2, 2})});
    auto merged = qf::Mesh::Merge({{skinned, 0, {}}, {other, 0, {}}}, true, false);
    ASSERT_EQ(merged->boneWeights().size(), 8u);
    EXPECT_EQ(merged->boneWeights()[0].bones[0], 1);
    // Vertex 4 is the first one of the second mesh and keeps bone 2. Since the bind poses come
    // from the first part alone, parts must be skinned against the same bone list for a merge to
    // make sense.
    EXPECT_EQ(merged->boneWeights()[4].bones[0], 2) << "bone indices are not remapped";
    ASSERT_EQ(merged->bindPoses().size(), 2u);
    EXPECT_EQ(merged->bindPoses()[0], qf::Matrix4x4::Translate({0, -1, 0}));
}

TEST(Textures, ReadableCopyAndResize) {
    qf::Texture t(4, 2);
    t.SetPixel(0, 0, {200, 0, 0, 255});
    t.SetPixel(1, 0, {100, 0, 0, 255});
    auto copy = t.ReadableCopy();
    EXPECT_EQ(copy->width(), 4);
    EXPECT_EQ(copy->pixels(), t.pixels());
    auto half = t.Resized(2, 1);
    // Halving both sides averages blocks of 2 x 2 pixels. The block at the origin holds 200, 100
    // and two pixels that were not set and count as 0, so the result is 300 / 4 = 75.
    EXPECT_EQ(half->GetPixel(0, 0).r, (200 + 100 + 0 + 0) / 4);
    EXPECT_EQ(t.GetPixel(9, 9), qf::Color32{}) << "outside reads clear";
}

}  // namespace

namespace {

TEST(MeshAssets, ReadAndRefused) {
    qf::TestWorld world;
    qf::InstallRenderData();
    auto mesh = std::dynamic_pointer_cast<const qf::Mesh>(qf::Resources::FromText(
        R"({"type": "Mesh", "vertices": [[0,0,0], [1,0,0], [0,1,0]], "uv": [[0,0], [1,0], [0,1]],
            "subMeshes": [[0, 1, 2]], "boneWeights": [{"bones": [0], "weights": [1]}, {"bones": [0, 1], "weights": [0.5, 0.5]},
            {"bones": [1], "weights": [1]}], "bindPoses": [[1,0,0,0, 0,1,0,-1, 0,0,1,0, 0,0,0,1]]})",
        "Meshes/Tri"));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->name(), "Tri");
    EXPECT_EQ(mesh->GetIndices(0), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(mesh->boneWeights()[1].bones[1], 1);
    // The 16 numbers are read row by row: -1 is the eighth, which is the last entry of the second
    // row and so the y translation.
    EXPECT_EQ(mesh->bindPoses()[0].GetPosition(), qf::Vector3(0, -1, 0));
    // The mesh has one sub-mesh, so index 1 is just past the end. Asking for it throws and does
    // not return an empty list.
    EXPECT_THROW(mesh->GetIndices(1), qf::ArgumentError);

    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"type": "Mesh", "vertices": [[0,0,0]], "uv": [[0,0], [1,1]]})", "Meshes/Bad.uv: has 2 entries for 1 vertices"},
        {R"({"type": "Mesh", "vertices": [[0,0,0]], "subMeshes": [[0, 1]]})",
         "Meshes/Bad.subMeshes[0]: indices must name vertices 0..0"},
        {R"({"type": "Mesh", "vertices": [[0,0]]})", "Meshes/Bad.vertices[0]: expected an array of 3 numbers"},
    };
    for (const Case& c : cases) {
        try {
            qf::Resources::FromText(c.text, "Meshes/Bad");
            // Reached only when FromText does not throw. The failure is not fatal, so the
            // remaining cases still run, and the expected message shows which case it was.
            ADD_FAILURE() << c.message;
        } catch (const qf::JsonError& e) {
            // The whole text is compared, so the path, the field and the element index in front of
            // the reason are part of what callers can rely on.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace

namespace {

TEST(TextureFiles, PngsDecodeBottomRowFirstAndUnsafePathsAreRefused) {
    qf::TestWorld world;
    std::string pattern = (std::filesystem::temp_directory_path() / "qf_tex_XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so the string must be writable and
    // root can only be taken from it afterwards.
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "Textures");
    // Top row red, bottom row blue, as an image file stores them.
    const unsigned char px[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    // The last argument is the length of a row in bytes: 2 pixels of 4 channels make 8.
    ASSERT_TRUE(stbi_write_png((root / "Textures/Flag.png").string().c_str(), 2, 2, 4, px, 8));
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before anything tries to load it.
    std::ofstream(root / "Textures/Broken.png") << "not a png";
    qf::Resources::SetRoot(root.string());

    auto t = qf::Texture::Load("Textures/Flag.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name(), "Flag");
    EXPECT_EQ(t->GetPixel(0, 0), (qf::Color32{0, 0, 255, 255})) << "row 0 is the bottom";
    EXPECT_EQ(t->GetPixel(1, 1), (qf::Color32{255, 0, 0, 255}));
    EXPECT_EQ(qf::Texture::Load("Textures/Flag.png"), t) << "cached";
    {
        qf::ScopedLogCapture log;
        EXPECT_FALSE(qf::Texture::Load("../Flag.png"));
        EXPECT_FALSE(qf::Texture::Load("Textures/None.png"));
        EXPECT_FALSE(qf::Texture::Load("Textures/Broken.png"));
        // A path that leaves the root, a missing file and a file that does not decode each return
        // null and log one error, which makes three.
        EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 3u);
    }
    // A material's path slot resolves through the render layer's loader.
    qf::InstallRenderData();
    qf::Material m;
    m.SetTexture("_MainTex", "Textures/Flag.png");
    EXPECT_EQ(m.GetTextureObject("_MainTex"), t);
    // The root is static and outlives this test, so it is pointed away from the temporary folder
    // before that folder is deleted.
    qf::Resources::SetRoot("assets");
    std::filesystem::remove_all(root);
}

}  // namespace
