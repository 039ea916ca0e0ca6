// The generated sprite sheets: every shipped atlas finds its texture, each sprite lies inside it and shows
// something, and no two sprites of a sheet look alike (a player tells the cards and items apart).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/content/resources.h"
#include "engine/frame/testing.h"
#include "engine/render/effects.h"
#include "engine/render/texture.h"

namespace fs = std::filesystem;

TEST(PlaceholderSpriteSheets, EveryAtlasHasItsTextureAndItsSpritesDiffer) {
    qf::TestWorld world;
    qf::InstallRenderData();
    const std::string root = QF_SOURCE_DIR "/assets";
    qf::Resources::SetRoot(root);
    int atlases = 0;
    for (const auto& entry : fs::directory_iterator(root + "/Atlases")) {
        if (entry.path().extension() != ".json") continue;
        const std::string path = "Atlases/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        // The guide's sheet is drawn by its own generator: outlines and frames, mostly see-through by design.
        const bool placeholder = path != "Atlases/Guide";
        auto atlas = qf::Resources::Load<qf::SpriteAtlas>(path);
        ASSERT_NE(atlas, nullptr);
        auto texture = qf::Texture::Load(atlas->texture());
        ASSERT_NE(texture, nullptr) << atlas->texture();
        ++atlases;
        std::set<std::vector<uint8_t>> looks;
        for (const qf::Sprite& s : atlas->sprites()) {
            SCOPED_TRACE(s.name);
            ASSERT_LE(s.rect.xMax(), static_cast<float>(texture->width()));
            ASSERT_LE(s.rect.yMax(), static_cast<float>(texture->height()));
            std::vector<uint8_t> pixels;
            int opaque = 0;
            for (int y = static_cast<int>(s.rect.yMin()); y < static_cast<int>(s.rect.yMax()); ++y)
                for (int x = static_cast<int>(s.rect.xMin()); x < static_cast<int>(s.rect.xMax()); ++x) {
                    const qf::Color32 c = texture->GetPixel(x, y);
                    pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
                    if (c.a > 0) ++opaque;
                }
            if (placeholder) {
                EXPECT_GT(opaque * 3, static_cast<int>(s.rect.width * s.rect.height)) << "the sprite shows its shape";
            }
            EXPECT_TRUE(looks.insert(pixels).second) << "another sprite of the sheet looks the same";
        }
    }
    EXPECT_GE(atlases, 8);
    qf::Resources::SetRoot("assets");
}
