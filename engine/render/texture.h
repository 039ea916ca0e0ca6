#pragma once
// Textures: RGBA8 pixels held on the CPU (headless too), made at run time or decoded from a PNG under the assets
// root. The desktop renderer uploads them; everything else reads and writes the pixels here.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace qf {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color32&, const Color32&) = default;
};

class Texture {
public:
    // A texture of width x height transparent black pixels (sizes below 1 count as 1).
    Texture(int width, int height);

    // Decodes a PNG file under the assets root ("Textures/Card.png"); null with an error log when the path is
    // unsafe, the file is missing or it does not decode. Cached by path; ResetWorld drops the cache.
    static std::shared_ptr<const Texture> Load(std::string_view file);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Row-major RGBA8, row 0 at the bottom.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& pixels() { return pixels_; }

    // Clear outside the texture.
    Color32 GetPixel(int x, int y) const;
    // Ignored outside the texture.
    void SetPixel(int x, int y, Color32 c);
    void Fill(Color32 c);
    // Copies `src` with its bottom-left corner at (x, y), clipped to this texture.
    void Blit(const Texture& src, int x, int y);
    // Same size, 32-bit colour with alpha, every pixel copied.
    std::shared_ptr<Texture> ReadableCopy() const { return std::make_shared<Texture>(*this); }
    // A box-filtered copy of a new size.
    std::shared_ptr<Texture> Resized(int width, int height) const;

private:
    int width_ = 1, height_ = 1;
    std::string name_;
    std::vector<uint8_t> pixels_;
};

}  // namespace qf
