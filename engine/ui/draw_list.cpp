/*
 * Flattens the tree of UI elements into flat arrays of vertices, meshes, glyphs and glyph runs,
 * plus one item list per canvas whose entries point into those arrays by index. Build takes the
 * canvases in draw order, gathers opacity, clip and placements from the ancestors of each, and
 * starts a recursive walk that emits an element's own graphics before its children. Opacity and
 * clip go down the walk by value, while placements sit on one shared stack that is pushed and
 * popped around each element. A graphic appends its geometry first and its item last, so an item
 * refers to finished data.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace qf {

namespace {

// What a component is to the draw list, worked out once per component type: the walk visits every element every
// build, and asking each component of each element for each kind costs more than the drawing itself.
enum KindBits : uint16_t {
    // Separate bits, because one component can be several things at once: the rect bit, for
    // instance, is tested independently of the image, raw and text bits, which exclude one
    // another.
    kCanvas = 1,
    kGroup = 2,
    kClip = 4,
    kImage = 8,
    kRaw = 16,
    kText = 32,
    kShadow = 64,
    kOutline = 128,
    kRect = 256,
};

// Looks the component's dynamic type up in a small linear cache and runs the casts only the first
// time that type turns up. The result depends on the type alone, so nothing that varies per
// instance, such as the enabled switch, may be folded into the bits.
uint16_t KindsOf(const Component& c) {
    struct Entry {
        const std::type_info* type;
        uint16_t bits;
    };
    static std::vector<Entry> cache;
    // Comparing addresses is enough here: if a type had two type_info objects, it would merely get
    // two entries with equal bits.
    const std::type_info* t = &typeid(c);
    for (const Entry& e : cache)
        if (e.type == t) return e.bits;
    uint16_t b = 0;
    if (dynamic_cast<const UICanvas*>(&c)) b |= kCanvas;
    if (dynamic_cast<const UIGroup*>(&c)) b |= kGroup;
    if (dynamic_cast<const UIClip*>(&c)) b |= kClip;
    if (dynamic_cast<const UIRect*>(&c)) b |= kRect;
    if (dynamic_cast<const UIImage*>(&c))
        b |= kImage;
    else if (dynamic_cast<const UIRawImage*>(&c))
        b |= kRaw;
    else if (dynamic_cast<const UIText*>(&c))
        b |= kText;
    // Outline is tested before shadow, so a component that passes both casts counts as an outline
    // only and is not drawn a second time as a shadow.
    if (dynamic_cast<const UIOutline*>(&c))
        b |= kOutline;
    else if (dynamic_cast<const UIShadow*>(&c))
        b |= kShadow;
    cache.push_back({t, b});
    return b;
}

// One object's own placement, the way Object::TransformPoint applies it (the same operations in the same order,
// so points come out bit for bit the same); a point is carried up the stack of these, the element's own first.
struct Level {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    bool rotates = false;
};

Level LevelOf(const Object& o) {
    Level l;
    l.position = o.localPosition();
    l.rotation = o.localRotation();
    l.scale = o.localScale();
    // Remembered so that ToWorld can skip the quaternion product for unrotated elements.
    l.rotates = !(l.rotation == Quaternion::identity());
    return l;
}

// Rectangles that don't meet give zero width or height, never a negative one: x spans 0..10 and
// 20..30 give x0 = 20, x1 = 10 and a width of 0. The result still counts as a clip, so it hides
// content and does not lift the clipping.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Holds what one canvas's walk needs. `canvas` points into the list's canvases vector, so no
// canvas may be added while a Builder is in use.
struct Builder {
    UIDrawList& out;
    UIDrawCanvas* canvas = nullptr;
    Object* canvasRoot = nullptr;
    // The placements from the outermost ancestor down to the element being visited.
    std::vector<Level>& chain;

    // Goes from the last level, the element's own, out to the first, applying scale, then
    // rotation, then position at each. With a child at x 10 scaled by 2 under a parent at x 100
    // scaled by 1, local x 5 becomes 10 + 10 = 20 and then 120. The element's level must already
    // be on the chain.
    Vector3 ToWorld(Vector3 p) const {
        for (size_t i = chain.size(); i-- > 0;) {
            const Level& l = chain[i];
            const Vector3 scaled = Vector3::Scale(l.scale, p);
            p = l.position + (l.rotates ? l.rotation * scaled : scaled);
        }
        return p;
    }

    // What an element inherits from above. It is copied at each step down, so a change made for
    // one subtree doesn't leak to its siblings. `clip` has meaning only while `clipped` is true.
    struct State {
        float alpha = 1;
        Rect clip;
        bool clipped = false;
    };

    // Appends the draw item, copying the clip in force now. `index` refers to the meshes or the
    // runs depending on `kind`, so the mesh or run must have been appended before.
    void Push(UIDrawItem::Kind kind, uint32_t index, const State& s, Object& src) {
        UIDrawItem it;
        it.kind = kind;
        it.index = index;
        it.clip = s.clip;
        it.clipped = s.clipped;
        it.source = Ref<Object>(&src);
        canvas->items.push_back(it);
    }

    // Adds a quad in local coordinates [x0,x1]x[y0,y1] with texture coordinates [u0,u1]x[v0,v1].
    void Quad(const Object&, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        // All four corners are transformed separately, since a rotated element is no longer
        // aligned with the axes. They become two triangles, a-b-c and a-c-d, which is six vertices
        // with no index buffer.
        Vector3 p00 = ToWorld({x0, y0, 0}), p01 = ToWorld({x0, y1, 0});
        Vector3 p11 = ToWorld({x1, y1, 0}), p10 = ToWorld({x1, y0, 0});
        UIVertex a{p00.xy(), {u0, v0}}, b{p01.xy(), {u0, v1}}, c{p11.xy(), {u1, v1}}, d{p10.xy(), {u1, v0}};
        out.vertices.insert(out.vertices.end(), {a, b, c, a, c, d});
    }

    // Opens a mesh at the current end of the vertex array and returns its index, not a pointer, as
    // adding meshes can move them. Meshes must not be nested or interleaved: whatever is appended
    // until EndMesh belongs to this one. With 12 vertices present, one quad gives firstVertex 12
    // and vertexCount 6.
    uint32_t BeginMesh(std::string texture, Color color, std::shared_ptr<const Material> material) {
        UIMesh m;
        m.texture = std::move(texture);
        m.color = color;
        m.material = std::move(material);
        m.firstVertex = static_cast<uint32_t>(out.vertices.size());
        out.meshes.push_back(std::move(m));
        return static_cast<uint32_t>(out.meshes.size() - 1);
    }
    void EndMesh(uint32_t mesh) {
        UIMesh& m = out.meshes[mesh];
        m.vertexCount = static_cast<uint32_t>(out.vertices.size()) - m.firstVertex;
    }

    // Picks one of four shapes: sliced, whole, straight partial fill or radial fill. Slicing needs
    // a sprite with a border; without one the image is drawn as a whole quad. The fill amount
    // matters only for the Filled kind, and at 0 the mesh has no vertices although its item is
    // still added.
    void Image(UIImage& img, const Rect& r, const State& s) {
        Object& o = img.object();
        const Sprite* sp = img.sprite();
        Rect uv = sp ? sp->rect : Rect{0, 0, 1, 1};
        Color c = img.color;
        c.a *= s.alpha;
        uint32_t mesh = BeginMesh(sp && img.atlas() ? img.atlas()->texture() : std::string(), c, img.material);
        float f = img.fillAmount();
        if (img.kind == UIImageKind::Sliced && sp && sp->border.any()) {
            Sliced(o, r, uv, sp->border);
        } else if (img.kind != UIImageKind::Filled || f >= 1) {
            Quad(o, r.xMin(), r.yMin(), r.xMax(), r.yMax(), uv.xMin(), uv.yMin(), uv.xMax(), uv.yMax());
        } else if (f > 0 && img.fillMethod != UIFillMethod::Radial) {
            // Position and texture coordinates are cut by the same fraction, so the picture is
            // cropped and not squeezed. For a width of 200 and a fill of 0.25 from the end, x0
            // moves to 50 before x1 and u0 to a quarter of the texture width before u1.
            bool horizontal = img.fillMethod == UIFillMethod::Horizontal;
            bool fromEnd = img.fillOrigin == 1;
            float x0 = r.xMin(), x1 = r.xMax(), y0 = r.yMin(), y1 = r.yMax();
            float u0 = uv.xMin(), u1 = uv.xMax(), v0 = uv.yMin(), v1 = uv.yMax();
            if (horizontal) {
                if (fromEnd) {
                    x0 = x1 - r.width * f;
                    u0 = u1 - uv.width * f;
                } else {
                    x1 = x0 + r.width * f;
                    u1 = u0 + uv.width * f;
                }
            } else if (fromEnd) {
                y0 = y1 - r.height * f;
                v0 = v1 - uv.height * f;
            } else {
                y1 = y0 + r.height * f;
                v1 = v0 + uv.height * f;
            }
            Quad(o, x0, y0, x1, y1, u0, v0, u1, v1);
        } else if (f > 0) {
            Radial(img, r, uv, f);
        }
        EndMesh(mesh);
        Push(UIDrawItem::Kind::Mesh, mesh, s, o);
    }

    // Nine quads: corners at their own size (shrunk evenly when the rect is smaller), edges and middle stretched.
    void Sliced(const Object& o, Rect r, Rect uv, const SpriteBorder& b) {
        // Only borders that don't fit are shrunk. Left 20 and right 40 in a width of 30 give sx =
        // 0.5, so the columns are 10, 0 and 20 wide. The check for a positive sum keeps the
        // division away from zero.
        float sx = b.left + b.right > r.width && b.left + b.right > 0 ? r.width / (b.left + b.right) : 1.0f;
        float sy = b.bottom + b.top > r.height && b.bottom + b.top > 0 ? r.height / (b.bottom + b.top) : 1.0f;
        float xs[4] = {r.xMin(), r.xMin() + b.left * sx, r.xMax() - b.right * sx, r.xMax()};
        float ys[4] = {r.yMin(), r.yMin() + b.bottom * sy, r.yMax() - b.top * sy, r.yMax()};
        // The texture cuts use the unshrunk borders, so a shrunken corner still shows its whole
        // piece of the sprite.
        float us[4] = {uv.xMin(), uv.xMin() + b.left, uv.xMax() - b.right, uv.xMax()};
        float vs[4] = {uv.yMin(), uv.yMin() + b.bottom, uv.yMax() - b.top, uv.yMax()};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                // Leaves out empty cells, such as the middle column once the borders take up the
                // full width.
                if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
                Quad(o, xs[x], ys[y], xs[x + 1], ys[y + 1], us[x], vs[y], us[x + 1], vs[y + 1]);
            }
    }

    // A fan from the centre over fillAmount of a turn, starting at the origin side, clipped to the rectangle.
    void Radial(UIImage& img, Rect r, Rect uv, float f) {
        Vector2 c = r.center();
        // The double remainder brings negative origins into 0..3 as well: -1 becomes 3.
        float start = 90.0f * static_cast<float>((img.fillOrigin % 4 + 4) % 4);  // 0 bottom, 1 right, 2 top, 3 left
        float startRad = (start - 90.0f) * Mathf::Deg2Rad;                       // bottom is -90 degrees
        float dir = img.fillClockwise ? 1.0f : -1.0f;
        // Finds where a ray from the centre at angle a leaves the rectangle, by taking the nearer
        // of the vertical and horizontal sides. A ray almost parallel to one pair of sides gets
        // infinity for that pair, which lets the other decide and avoids dividing by nearly zero.
        auto edge = [&](float a) {
            float dx = std::cos(a), dy = std::sin(a);
            float tx = std::fabs(dx) > 1e-6f ? (r.width * 0.5f) / std::fabs(dx) : INFINITY;
            float ty = std::fabs(dy) > 1e-6f ? (r.height * 0.5f) / std::fabs(dy) : INFINITY;
            float t = std::min(tx, ty);
            return Vector2{c.x + dx * t, c.y + dy * t};
        };
        // Maps a local point to the texture by its relative place in the rectangle; the lower
        // bound on the size avoids a division by zero.
        auto toUv = [&](Vector2 p) {
            return Vector2{uv.x + (p.x - r.x) / std::max(r.width, 1e-6f) * uv.width,
                           uv.y + (p.y - r.y) / std::max(r.height, 1e-6f) * uv.height};
        };
        // A full turn would be 32 triangles, so a fill of 0.25 takes 8, or 24 vertices. At least
        // one is made however small the fill.
        const int steps = std::max(1, static_cast<int>(std::ceil(f * 32)));
        float total = f * 2 * Mathf::PI;
        Vector2 prev = edge(startRad);
        for (int i = 1; i <= steps; ++i) {
            // Clockwise on screen is a decreasing angle.
            float a = startRad - dir * total * static_cast<float>(i) / static_cast<float>(steps);
            Vector2 p = edge(a);
            for (Vector2 v : {c, prev, p}) {
                Vector3 w = ToWorld({v.x, v.y, 0});
                out.vertices.push_back({w.xy(), toUv(v)});
            }
            prev = p;
        }
    }

    void Raw(UIRawImage& img, const Rect& r, const State& s) {
        Object& o = img.object();
        Color c = img.color;
        c.a *= s.alpha;
        const bool target = img.renderTarget && !img.renderTarget->released();
        // Returns before BeginMesh, so neither a mesh nor an item is left behind.
        if (img.renderTarget && !target) return;  // a released target shows nothing
        uint32_t mesh = BeginMesh(target ? std::string() : img.texture, c, img.material);
        if (target) out.meshes[mesh].renderTarget = img.renderTarget;
        Rect uv = img.uvRect;
        Quad(o, r.xMin(), r.yMin(), r.xMax(), r.yMax(), uv.xMin(), uv.yMin(), uv.xMax(), uv.yMax());
        EndMesh(mesh);
        Push(UIDrawItem::Kind::Mesh, mesh, s, o);
    }

    // The whole layout in one colour, as the shadow and outline copies need it.
    void Run(const TextLayout& l, UIText& t, Color color, Vector2 offset, bool boldOnly, const State& s) {
        Run(l.glyphs.data(), l.glyphs.data() + l.glyphs.size(), t, color, offset, boldOnly, s);
    }
    // Appends the glyphs of a range as one run with a single colour. `offset` is in the text's
    // local units and is added before the transform, so it scales and turns with the element. With
    // `boldOnly` the glyphs that aren't bold are passed over.
    void Run(const TextGlyph* begin, const TextGlyph* end, UIText& t, Color color, Vector2 offset, bool boldOnly,
             const State& s) {
        Object& o = t.object();
        UIGlyphRun run;
        run.font = t.font().get();
        // Only positions go through ToWorld, so the glyph size has to take in the accumulated
        // scale itself. The absolute value keeps the size from going negative on a mirrored
        // element.
        run.pixelSize = static_cast<float>(t.fontSize()) * std::fabs(o.lossyScale().y);
        run.firstGlyph = static_cast<uint32_t>(out.glyphs.size());
        bool tinted = boldOnly;  // effect runs keep their own colour
        for (const TextGlyph* it = begin; it != end; ++it) {
            const TextGlyph& g = *it;
            if (boldOnly && !g.bold) continue;
            // Glyph positions come ready from the layout, so dropping a space doesn't shift its
            // neighbours.
            if (g.codepoint == ' ') continue;
            Vector3 p = ToWorld({g.x + offset.x, g.y + offset.y, 0});
            out.glyphs.push_back({g.codepoint, p.xy()});
        }
        run.glyphCount = static_cast<uint32_t>(out.glyphs.size()) - run.firstGlyph;
        (void)tinted;
        // Nothing was appended to the glyphs in this case, so leaving here keeps the arrays
        // consistent. This is the usual outcome of the bold pass on text without bold glyphs.
        if (run.glyphCount == 0) return;
        run.color = color;
        run.color.a *= s.alpha;
        out.runs.push_back(run);
        Push(UIDrawItem::Kind::Glyphs, static_cast<uint32_t>(out.runs.size() - 1), s, o);
    }

    // Emits the shadow, then the outline, then the text and last the strike-through lines, so that
    // items drawn in list order put the text over its effects.
    void Text(UIText& t, const State& s) {
        if (t.text().empty()) return;
        const TextLayout& l = t.LayoutRef();
        Object& o = t.object();
        // The last effect of each kind on the object wins.
        UIShadow* shadow = nullptr;
        UIOutline* outline = nullptr;
        for (int i = 0, n = o.componentCount(); i < n; ++i) {
            Component& c = o.GetComponentAt(i);
            if (!c.enabled() || c.pendingDestroy()) continue;
            const uint16_t kinds = KindsOf(c);
            if (kinds & kShadow) shadow = static_cast<UIShadow*>(&c);
            if (kinds & kOutline) outline = static_cast<UIOutline*>(&c);
        }
        if (shadow) Run(l, t, shadow->color, shadow->distance, false, s);
        if (outline) {
            // Each ring has eight copies more than the one inside it, and its radius is an even
            // share of the distance. A circleCount of 2 gives 8 copies at half the distance and 16
            // at the full distance, so 24 runs of the whole text; the cost climbs quickly with the
            // count.
            int rings = std::max(1, outline->circleCount);
            for (int ring = 1; ring <= rings; ++ring) {
                int copies = 8 * ring;
                float k = static_cast<float>(ring) / static_cast<float>(rings);
                for (int i = 0; i < copies; ++i) {
                    float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(copies);
                    Run(l, t, outline->color,
                        {std::cos(a) * outline->distance.x * k, std::sin(a) * outline->distance.y * k}, false, s);
                }
            }
        }
        // The text itself: runs split by colour, so rich-text colours reach the window.
        size_t i = 0;
        // Gathers neighbouring glyphs of equal colour into one run, since a run carries a single
        // colour. Colours A A B A give three runs, as only neighbours are joined.
        while (i < l.glyphs.size()) {
            size_t j = i;
            auto colorOf = [&](const TextGlyph& g) {
                // A rich-text colour is still faded by the alpha of the text's own colour; the
                // inherited opacity is multiplied in later, by Run.
                Color c = g.hasColor ? Color(g.color.r, g.color.g, g.color.b, g.color.a * t.color.a) : t.color;
                return c;
            };
            Color c = colorOf(l.glyphs[i]);
            while (j < l.glyphs.size() && colorOf(l.glyphs[j]) == c) ++j;
            const TextGlyph* b = l.glyphs.data() + i;
            const TextGlyph* e = l.glyphs.data() + j;
            Run(b, e, t, c, {}, false, s);
            // Draws the bold glyphs again one local unit to the right, which thickens them without
            // a bold font.
            Run(b, e, t, c, {1, 0}, true, s);  // faux bold
            i = j;
        }
        // Strike-through lines across struck glyphs.
        for (const TextGlyph& g : l.glyphs) {
            if (!g.struck) continue;
            Color c = g.hasColor ? g.color : t.color;
            c.a *= s.alpha;
            uint32_t mesh = BeginMesh("", c, nullptr);
            // The line sits 0.3 of the ascent above the glyph's y. Its thickness follows the font
            // size, 2 units at size 28, and doesn't go below 1.
            float y = g.y + l.ascent * 0.3f;
            float th = std::max(1.0f, static_cast<float>(t.fontSize()) / 14.0f);
            Quad(o, g.x, y - th * 0.5f, g.x + g.advance, y + th * 0.5f, 0, 0, 1, 1);
            EndMesh(mesh);
            Push(UIDrawItem::Kind::Mesh, mesh, s, o);
        }
    }

    // `parentSize` is the size of the parent's rect ((0, 0) when it has none), as UIRect::size() reads it.
    void Visit(Object& o, State s, Vector2 parentSize) {
        // Leaves out the whole subtree, not just this element.
        if (!o.activeInTree() || o.pendingDestroy()) return;
        // The first canvas, group and clip of the object (as Get<T>() finds them), and what each component is.
        constexpr int kInline = 16;
        // Up to 16 components are handled on the stack, so the usual element costs no heap
        // allocation.
        uint16_t inlineKinds[kInline];
        std::vector<uint16_t> moreKinds;
        const int n = o.componentCount();
        uint16_t* kinds = inlineKinds;
        if (n > kInline) {
            moreKinds.resize(static_cast<size_t>(n));
            kinds = moreKinds.data();
        }
        UICanvas* ownCanvas = nullptr;
        UIGroup* group = nullptr;
        UIClip* clip = nullptr;
        UIRect* rect = nullptr;
        uint16_t all = 0;
        for (int i = 0; i < n; ++i) {
            Component& c = o.GetComponentAt(i);
            kinds[i] = KindsOf(c);
            all |= kinds[i];
            // The first component of a kind is taken even if it is disabled; the enabled checks
            // come later. A disabled first group therefore means no group effect, even when a
            // second one is enabled.
            if ((kinds[i] & kCanvas) && !ownCanvas) ownCanvas = static_cast<UICanvas*>(&c);
            if ((kinds[i] & kGroup) && !group) group = static_cast<UIGroup*>(&c);
            if ((kinds[i] & kClip) && !clip) clip = static_cast<UIClip*>(&c);
            if ((kinds[i] & kRect) && !rect) rect = static_cast<UIRect*>(&c);
        }
        // A nested canvas that owns its group is left out here with its subtree, since Build
        // starts a separate walk for each canvas in the draw order. The comparison with canvasRoot
        // lets that walk get past its own starting object.
        if (&o != canvasRoot && ownCanvas && ownCanvas->enabled() && ownCanvas->ownsGroup()) return;
        // Opacity multiplies down the tree: 0.5 above and 0.5 here give 0.25, while
        // ignoreParentGroups starts again from 1 and gives 0.5.
        if (group && group->enabled()) s.alpha = (group->ignoreParentGroups ? 1.0f : s.alpha) * group->alpha;
        // Must come after the early returns, to stay paired with the pop at the end, and before
        // any drawing, because ToWorld expects this element on the stack.
        chain.push_back(LevelOf(o));
        // The rect's size from the parent's, the way UIRect::size() and rect() work it out.
        Vector2 size{0, 0};
        Rect local;
        if (rect) {
            const Vector2 amin = rect->anchorMin(), amax = rect->anchorMax(), delta = rect->sizeDelta();
            const Vector2 pivot = rect->pivot();
            // Anchors from 0 to 1 in a parent 400 wide with a sizeDelta of -20 give a width of
            // 380; a pivot of 0.5 then puts the local left edge at -190. Working this out from the
            // size passed down saves climbing the ancestors for every element.
            size = {(amax.x - amin.x) * parentSize.x + delta.x, (amax.y - amin.y) * parentSize.y + delta.y};
            local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        }
        if (all & (kImage | kRaw | kText)) {
            for (int i = 0; i < n; ++i) {
                if (!(kinds[i] & (kImage | kRaw | kText))) continue;
                Component& c = o.GetComponentAt(i);
                if (!c.enabled() || c.pendingDestroy()) continue;
                if (kinds[i] & kImage)
                    Image(static_cast<UIImage&>(c), rect ? local : static_cast<UIImage&>(c).rect().rect(), s);
                else if (kinds[i] & kRaw)
                    Raw(static_cast<UIRawImage&>(c), rect ? local : static_cast<UIRawImage&>(c).rect().rect(), s);
                else
                    Text(static_cast<UIText&>(c), s);
            }
        }
        // Applied after the element's own graphics, so a clip cuts its descendants but not the
        // images or text on its own object.
        if (clip && clip->enabled()) {
            Rect b = clip->ScreenBounds();
            s.clip = s.clipped ? Intersect(s.clip, b) : b;
            s.clipped = true;
        }
        // An element without a rect hands on a size of (0, 0), so anchors below it add nothing and
        // only sizeDelta counts.
        for (Object* child : o.children()) Visit(*child, s, size);
        chain.pop_back();
    }
};

}  // namespace

// The arrays are emptied together because items, meshes and runs refer to one another by index.
void UIDrawList::Clear() {
    canvases.clear();
    vertices.clear();
    meshes.clear();
    glyphs.clear();
    runs.clear();
}

void UIDrawList::Build() {
    Clear();
    for (UICanvas* c : UICanvas::DrawOrder()) {
        UIDrawCanvas dc;
        dc.canvas = Ref<UICanvas>(c);
        dc.world = c->effectiveMode() == UIRenderMode::World;
        // Climbs to the top without stopping, so when several canvases on the way are roots, the
        // outermost one supplies the camera.
        for (Object* o = &c->object(); o; o = o->parent())
            if (auto* cc = o->Get<UICanvas>(); cc && cc->isRoot()) dc.camera = cc->worldCamera;
        // The canvas is stored first because the Builder takes the address of its place in the
        // vector. That address is used only until the next round adds another canvas.
        canvases.push_back(std::move(dc));
        std::vector<Level> levels;
        Builder b{*this, &canvases.back(), &c->object(), levels};
        // State from above a nested canvas: its groups and clips, and the placements of its ancestors.
        Builder::State s;
        std::vector<Object*> chain;
        for (Object* p = c->object().parent(); p; p = p->parent()) chain.push_back(p);
        // The parents were gathered from the inside out and are walked backwards, outermost first,
        // as both the placement stack and ignoreParentGroups depend on that order. An outer alpha
        // of 0.5 and an inner group of 0.8 that ignores its parents give 0.8; the other way round
        // it would be 0.4.
        for (size_t i = chain.size(); i-- > 0;) {
            Object& p = *chain[i];
            levels.push_back(LevelOf(p));
            if (auto* g = p.Get<UIGroup>(); g && g->enabled())
                s.alpha = (g->ignoreParentGroups ? 1.0f : s.alpha) * g->alpha;
            if (auto* clip = p.Get<UIClip>(); clip && clip->enabled()) {
                Rect bb = clip->ScreenBounds();
                s.clip = s.clipped ? Intersect(s.clip, bb) : bb;
                s.clipped = true;
            }
        }
        // The walk starts below the top of the tree for a nested canvas, so the parent size that
        // Visit would normally be handed is read from the parent's rect here.
        const Object* above = c->object().parent();
        const UIRect* aboveRect = above ? above->Get<UIRect>() : nullptr;
        b.Visit(c->object(), s, aboveRect ? aboveRect->size() : Vector2{0, 0});
    }
}

}  // namespace qf
