#pragma once
// What UI elements show: images, raw images, texts and their effects; groups that fade, lock or hide input for a
// subtree; clips; hit filters.
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/math.h"
#include "engine/content/resources.h"
#include "engine/object/component.h"
#include "engine/ui/rect.h"

namespace qf {

class UIFont;

// Base of everything drawn. Adding one to an object without a rect adds the rect.
class UIGraphic : public Component {
public:
    Color color = Color::white();
    // Null draws with the default material. A component may put its own copy and change its properties.
    std::shared_ptr<const Material> material;
    // Whether hit tests see this graphic (alpha never decides).
    bool catchesInput = true;

    UIRect& rect() const { return EnsureRect(object()); }
    void OnCreate() override { EnsureRect(object()); }

    template <class V>
    void DescribeGraphic(V& v) {
        v("color", color);
        v("material", material);
        v("catchesInput", catchesInput);
    }
};

enum class UIImageKind { Simple = 0, Sliced = 1, Filled = 2 };
enum class UIFillMethod { Horizontal = 0, Vertical = 1, Radial = 2 };

class UIImage : public UIGraphic {
public:
    static constexpr std::string_view kTypeName = "UIImage";

    UIImageKind kind = UIImageKind::Simple;
    UIFillMethod fillMethod = UIFillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    // The atlas stays loaded while an image shows one of its sprites. A name the atlas lacks shows no sprite.
    void SetSprite(std::shared_ptr<const SpriteAtlas> atlas, std::string_view name);
    void ClearSprite();
    const Sprite* sprite() const;
    const std::shared_ptr<const SpriteAtlas>& atlas() const { return atlas_; }
    const std::string& spriteName() const { return spriteName_; }

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; NaN is ignored.
    void SetFillAmount(float v);
    // The rect takes the sprite's own size (nothing without a sprite).
    void UseNativeSize();

    template <class V>
    void Describe(V& v) {
        DescribeGraphic(v);
        v("atlas", atlas_);
        v("sprite", spriteName_);
        v("kind", kind);
        v("fillMethod", fillMethod);
        v("fillOrigin", fillOrigin);
        v("fillClockwise", fillClockwise);
        v("fillAmount", fillAmount_);
    }

private:
    std::shared_ptr<const SpriteAtlas> atlas_;
    std::string spriteName_;
    float fillAmount_ = 1;
};

// A whole texture or a render target, by name.
class RenderTarget;

class UIRawImage : public UIGraphic {
public:
    static constexpr std::string_view kTypeName = "UIRawImage";
    std::string texture;
    Rect uvRect{0, 0, 1, 1};
    // A camera's render target shown instead of `texture` when set (run time only).
    std::shared_ptr<RenderTarget> renderTexture;

    template <class V>
    void Describe(V& v) {
        DescribeGraphic(v);
        v("texture", texture);
    }
};

enum class UITextAlign {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class UIHorizontalOverflow { Wrap = 0, Overflow = 1 };
enum class UIVerticalOverflow { Truncate = 0, Overflow = 1 };

struct TextLayout;

class UIText : public UIGraphic {
public:
    static constexpr std::string_view kTypeName = "UIText";
    UIText() { catchesInput = false; }

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    const std::shared_ptr<const UIFont>& font() const { return font_; }
    void SetFont(std::shared_ptr<const UIFont> font);

    UITextAlign alignment = UITextAlign::UpperLeft;
    UIHorizontalOverflow horizontalOverflow = UIHorizontalOverflow::Wrap;
    UIVerticalOverflow verticalOverflow = UIVerticalOverflow::Truncate;
    float lineSpacing = 1;
    bool richText = true;

    // The size the whole text needs: width without wrapping, height wrapped at the rect's width.
    float preferredWidth() const;
    float preferredHeight() const;
    // The text laid out in the current rect (glyphs in local coordinates).
    TextLayout Layout() const;
    // The same without a copy; valid until the next call on this text.
    const TextLayout& LayoutRef() const;

    template <class V>
    void Describe(V& v) {
        DescribeGraphic(v);
        v("text", text_);
        v("font", font_);
        v("fontSize", fontSize_);
        v("alignment", alignment);
        v("horizontalOverflow", horizontalOverflow);
        v("verticalOverflow", verticalOverflow);
        v("lineSpacing", lineSpacing);
        v("richText", richText);
    }

private:
    struct LayoutKey {
        std::string text;
        const UIFont* font = nullptr;
        int fontSize = 0;
        int alignment = 0, horizontal = 0, vertical = 0;
        float lineSpacing = 0;
        bool richText = false;
        Rect box;
        int kind = 0;  // 0 laid out in the rect, 1 preferred width, 2 preferred height
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey KeyFor(int kind) const;
    // The last layout and the last preferred sizes, recomputed only when what they depend on changed.
    std::shared_ptr<const TextLayout> Cached(int kind) const;
    void Dirty();
    std::string text_;
    std::shared_ptr<const UIFont> font_;
    int fontSize_ = 28;
    mutable LayoutKey keys_[3];
    mutable std::shared_ptr<const TextLayout> layouts_[3];
    mutable std::shared_ptr<const TextLayout> layoutRef_;
};

// A shadow copy of the text on the same object, offset.
class UIShadow : public Component {
public:
    static constexpr std::string_view kTypeName = "UIShadow";
    Color color{0, 0, 0, 0.5f};
    Vector2 distance{1, -1};
    template <class V>
    void Describe(V& v) {
        v("color", color);
        v("distance", distance);
    }
};

// A circle outline: `circleCount` copies of the text around it at `distance`.
class UIOutline : public Component {
public:
    static constexpr std::string_view kTypeName = "UIOutline";
    Color color{0, 0, 0, 0.5f};
    Vector2 distance{1, -1};
    int circleCount = 1;
    template <class V>
    void Describe(V& v) {
        v("color", color);
        v("distance", distance);
        v("circleCount", circleCount);
    }
};

// The canvas group of a subtree.
class UIGroup : public Component {
public:
    static constexpr std::string_view kTypeName = "UIGroup";
    // Multiplies down the tree.
    float alpha = 1;
    // Off: controls below stop reacting.
    bool interactive = true;
    // Off: nothing below is ever hit.
    bool catchesInput = true;
    bool ignoreParentGroups = false;
    void OnCreate() override { EnsureRect(object()); }
    template <class V>
    void Describe(V& v) {
        v("alpha", alpha);
        v("interactive", interactive);
        v("catchesInput", catchesInput);
        v("ignoreParentGroups", ignoreParentGroups);
    }
};

// Clips drawing and hits of the subtree to this rect (a rotated clip counts as its bounds).
class UIClip : public Component {
public:
    static constexpr std::string_view kTypeName = "UIClip";
    void OnCreate() override { EnsureRect(object()); }
    // The screen-space bounds of the rect.
    Rect ScreenBounds() const;
};

// Decides whether a point on an element (or below it, up to its canvas) counts as a hit.
class UIHitFilter {
public:
    virtual ~UIHitFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Object* camera) = 0;
};

// The product of the group alphas above and on the object (stopping at a group that ignores its parents).
float EffectiveAlpha(const Object& object);
// False when a group above or on the object is not interactive.
bool GroupsInteractive(const Object& object);

}  // namespace qf
