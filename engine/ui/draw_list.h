#pragma once
// What the window draws of the UI, built on request (headless too): per canvas in draw order, meshes with an atlas
// texture, colour (group alpha applied), material and an axis-aligned screen clip; glyph runs from the text layout
// (shadows and outlines as offset runs before the text, faux bold as a second run one pixel over, strike-through as
// line meshes). World canvases are flagged: the window draws them with the scene's camera.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/content/resources.h"
#include "engine/object/ref.h"

namespace qf {

class Object;
class UICanvas;
class UIFont;
class RenderTarget;

struct UIVertex {
    Vector2 position;  // screen pixels (world units for world canvases)
    Vector2 uv;        // pixels in the texture; (0..1) for raw images
};

struct UIMesh {
    std::string texture;  // the atlas's texture, a raw image's texture, or "" (plain colour)
    // A raw image's render target (drawn from what its camera drew; texture is then ""). UVs are 0..1.
    std::shared_ptr<RenderTarget> renderTarget;
    Color color;
    std::shared_ptr<const Material> material;
    uint32_t firstVertex = 0, vertexCount = 0;  // triangles, three vertices each
};

struct UIGlyph {
    uint32_t codepoint;
    Vector2 position;  // pen position on the baseline
};

struct UIGlyphRun {
    const UIFont* font = nullptr;  // null: the fixed fallback
    float pixelSize = 0;
    Color color;
    uint32_t firstGlyph = 0, glyphCount = 0;
};

struct UIDrawItem {
    enum class Kind { Mesh, Glyphs } kind = Kind::Mesh;
    uint32_t index = 0;  // into meshes or runs
    Rect clip;
    bool clipped = false;
    Ref<Object> source;
};

struct UIDrawCanvas {
    Ref<UICanvas> canvas;
    bool world = false;
    Ref<Object> camera;
    std::vector<UIDrawItem> items;
};

struct UIDrawList {
    std::vector<UIDrawCanvas> canvases;
    std::vector<UIVertex> vertices;
    std::vector<UIMesh> meshes;
    std::vector<UIGlyph> glyphs;
    std::vector<UIGlyphRun> runs;
    void Clear();
    // Rebuilds from the live canvases (reuses the storage).
    void Build();
};

}  // namespace qf
