// Textures: pixel access, blits, resizing and PNG decoding.
#include "engine/render/texture.h"

#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/content/scene.h"

namespace qf {

namespace {
// The std::less<> comparator lets Load search with a string_view without building a std::string
// first.
std::map<std::string, std::shared_ptr<const Texture>, std::less<>>& Cache() {
    static auto* c = new std::map<std::string, std::shared_ptr<const Texture>, std::less<>>();
    return *c;
}
}  // namespace

// width_ and height_ are declared before pixels_, so they are already clamped when the buffer size
// is computed: a 0 x 5 request gives 1 x 5 and 20 bytes.
Texture::Texture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // Four bytes per pixel, row after row: in a texture 10 wide, pixel (3, 2) starts at byte (2 *
    // 10 + 3) * 4 = 92.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Texture::Fill(Color32 c) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = c.r;
        pixels_[i + 1] = c.g;
        pixels_[i + 2] = c.b;
        pixels_[i + 3] = c.a;
    }
}

// Overwrites the covered pixels, alpha included; nothing is blended.
void Texture::Blit(const Texture& src, int x, int y) {
    // The overlap in this texture's coordinates. A source 8 wide placed at x = -3 in a texture 16
    // wide covers columns 0 to 4 and is read from its column 3 on.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + src.width_), y1 = std::min(height_, y + src.height_);
    // A negative width would turn into a huge count in the size_t cast below. An empty row range
    // needs no such check, as the loop then does not run.
    if (x0 >= x1) return;
    for (int row = y0; row < y1; ++row) {
        const uint8_t* from = &src.pixels_[(static_cast<size_t>(row - y) * src.width_ + (x0 - x)) * 4];
        uint8_t* to = &pixels_[(static_cast<size_t>(row) * width_ + x0) * 4];
        std::copy(from, from + static_cast<size_t>(x1 - x0) * 4, to);
    }
}

std::shared_ptr<Texture> Texture::Resized(int width, int height) const {
    auto out = std::make_shared<Texture>(width, height);
    out->name_ = name_;
    const int w = out->width_, h = out->height_;
    for (int y = 0; y < h; ++y) {
        // The source rows behind output row y. Shrinking 5 rows to 2 averages rows 0-1 and then
        // 2-4. When enlarging, the max keeps at least one row, so pixels repeat and n cannot be 0.
        const int sy0 = y * height_ / h, sy1 = std::max(sy0 + 1, (y + 1) * height_ / h);
        for (int x = 0; x < w; ++x) {
            const int sx0 = x * width_ / w, sx1 = std::max(sx0 + 1, (x + 1) * width_ / w);
            uint32_t sum[4] = {0, 0, 0, 0}, n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    Color32 c = GetPixel(sx, sy);
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                    sum[3] += c.a;
                    ++n;
                }
            // Each channel is averaged on its own and rounded down; alpha does not weight the
            // colour.
            out->SetPixel(x, y,
                          {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
                           static_cast<uint8_t>(sum[2] / n), static_cast<uint8_t>(sum[3] / n)});
        }
    }
    return out;
}

std::shared_ptr<const Texture> Texture::Load(std::string_view file) {
    auto& cache = Cache();
    // The key is the path as the caller wrote it, so two spellings of one file are decoded
    // separately. Failures are not stored, so a later call tries the file again.
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    auto resolved = Resources::FilePath(file);
    if (!resolved) {
        Log::Error("texture path outside the assets folder: " + std::string(file));
        return nullptr;
    }
    std::ifstream in(*resolved, std::ios::binary);
    if (!in) {
        Log::Error("texture not found: " + std::string(file));
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    int w = 0, h = 0, channels = 0;
    // Rows are flipped so row 0 is the bottom, as texture coordinates count.
    stbi_set_flip_vertically_on_load(1);
    // The last argument makes stb deliver four channels whatever the file holds, which is what the
    // copy below counts on; `channels` only receives the file's own count.
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("texture does not decode: " + std::string(file) + " (" + stbi_failure_reason() + ")");
        return nullptr;
    }
    auto t = std::make_shared<Texture>(w, h);
    std::copy(data, data + static_cast<size_t>(w) * h * 4, t->pixels_.begin());
    stbi_image_free(data);
    std::string name(file);
    // The folder goes first, so that a dot in a folder name is not taken for the extension:
    // "UI/Card.v2.png" becomes "Card.v2".
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos) name = name.substr(0, dot);
    t->name_ = name;
    cache[std::string(file)] = t;
    return t;
}

namespace detail {
void TexturesReset() {
    // Drops only the cache's references: textures still held elsewhere stay alive, and the next
    // Load of their path decodes a new one.
    Cache().clear();
}
}  // namespace detail

}  // namespace qf
