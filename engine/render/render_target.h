#pragma once
// Render targets: an off-screen image a camera draws into instead of the screen. Headless they hold no pixels,
// only their size and format, so code that creates, assigns and releases them runs the same everywhere.
#include <memory>

namespace qf {

enum class RenderTargetFormat { Default = 0, RGBA8 = 1 };

class RenderTarget {
public:
    // Sizes below 1 count as 1; depth is the depth-buffer bits (0, 16, 24).
    RenderTarget(int width, int height, int depth = 0, RenderTargetFormat format = RenderTargetFormat::Default);
    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    // The platform's default format is RGBA8.
    RenderTargetFormat format() const { return format_; }
    // Frees the GPU side (the desktop renderer's); the size stays readable.
    void Release() { released_ = true; }
    bool released() const { return released_; }

private:
    int width_, height_, depth_;
    RenderTargetFormat format_;
    bool released_ = false;
};

}  // namespace qf
