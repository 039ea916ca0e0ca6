// The generated placeholder meshes: every file loads as a mesh, its faces point outward (lit from the right side),
// and the families differ in size so units, bosses, bases, traps and projectiles read apart on the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "engine/content/resources.h"
#include "engine/frame/testing.h"
#include "engine/render/effects.h"
#include "engine/render/mesh.h"

namespace fs = std::filesystem;

namespace {

// Size of a mesh along y and x in its own units; the depth along z is not measured.
struct Extent {
    float height = 0, width = 0;
};

// The bounds start at plus and minus 1e9 so that the first vertex replaces them. A mesh without
// vertices would give -2e9 for both sizes, which is why the test checks vertexCount() before it
// measures.
Extent Measure(const qf::Mesh& m) {
    float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
    for (const auto& v : m.vertices()) {
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    return {maxY - minY, maxX - minX};
}

}  // namespace

TEST(PlaceholderMeshes, LoadFaceOutwardAndTellTheirFamiliesApart) {
    qf::TestWorld world;
    qf::InstallRenderData();
    const std::string root = QF_SOURCE_DIR "/assets";
    qf::Resources::SetRoot(root);
    std::map<std::string, Extent> sizes;
    for (const auto& entry : fs::recursive_directory_iterator(root + "/Meshes")) {
        if (entry.path().extension() != ".json") continue;
        // The resource path is relative to the root and has no extension:
        // Meshes/Units/Infantry.json is loaded as "Meshes/Units/Infantry".
        std::string path = fs::relative(entry.path(), root).replace_extension().string();
        SCOPED_TRACE(path);
        auto mesh = qf::Resources::Load<qf::Mesh>(path);
        ASSERT_NE(mesh, nullptr);
        ASSERT_GT(mesh->vertexCount(), 0);
        // The normals are read below with vertex indices, so both arrays must have the same
        // length.
        ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
        // Each triangle's normal leans away from the mesh's centre: faces are lit from outside.
        qf::Vector3 centre;
        for (const auto& v : mesh->vertices()) centre = centre + v;
        centre = centre / static_cast<float>(mesh->vertexCount());
        const auto& idx = mesh->GetIndices(0);
        int inward = 0;
        // Writing i + 2 < size() keeps the whole triple in range and avoids an unsigned
        // wrap-around on a short index list.
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            const auto& v = mesh->vertices();
            const qf::Vector3 mid = (v[idx[i]] + v[idx[i + 1]] + v[idx[i + 2]]) / 3.0f;
            // The normal of the first corner stands for the whole face. The small negative limit
            // keeps faces that are edge-on to the centre from counting as inward through rounding.
            if (qf::Vector3::Dot(mesh->normals()[idx[i]], mid - centre) < -1e-4f) ++inward;
        }
        // At most a quarter of the faces may lean inward, which leaves room for concave shapes: of
        // 12 triangles 3 may (12 <= 12), 4 may not (16 > 12).
        EXPECT_LE(inward * 4, static_cast<int>(idx.size() / 3)) << "most faces point outward";
        sizes[path.substr(path.find('/') + 1)] = Measure(*mesh);
    }
    // Adding or removing a mesh file means changing this number.
    ASSERT_EQ(sizes.size(), 25u);
    const float soldier = sizes.at("Units/Infantry").height;
    // Heights are compared with the infantry unit, not with fixed numbers, so all meshes can be
    // rescaled together.
    EXPECT_GT(sizes.at("Units/TempBoss").height, 1.8f * soldier);
    EXPECT_GT(sizes.at("Bases/BasePurple1").height, sizes.at("Units/TempBoss").height);
    EXPECT_GT(sizes.at("Heroes/Brannoc").height, soldier);
    EXPECT_LT(sizes.at("Traps/Saw").height, 0.5f * soldier);
    EXPECT_GT(sizes.at("Traps/Saw").width, 2 * sizes.at("Units/Infantry").width);
    EXPECT_LT(sizes.at("Projectiles/Stone").height, 0.5f * soldier);
    qf::Resources::SetRoot("assets");
}
