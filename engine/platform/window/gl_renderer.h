#pragma once
// The OpenGL 3.3 backend of the desktop window (window sources only): draws a scene draw list into an
// off-screen frame the window then shows. Needs a current context; GL types stay in the source.
#include <map>
#include <memory>
#include <vector>

#include "engine/platform/window/desktop_window.h"
#include "engine/render/scene_draw_list.h"

namespace qf {

class Mesh;
class RenderTarget;

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws the list into the screen frame of `width` x `height` (render-target cameras into their targets).
    void Draw(const SceneDrawList& list, int width, int height, WindowFrameStats& stats);
    // Copies the screen frame to the window's framebuffer.
    void BlitToWindow(int windowWidth, int windowHeight);
    std::shared_ptr<Texture> ReadFrame() const;
    // Binds the screen frame for drawing over it (the developer overlay); false before the first draw.
    bool BindScreen() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace qf
