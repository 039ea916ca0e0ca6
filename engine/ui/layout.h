#pragma once
// Automatic layout: vertical, horizontal and grid groups, content fitters and per-element sizes.
//
// Layout is dirty-driven and rebuilt in the layout phase (parents before children) or at once by RebuildNow: a
// layout is dirty when its children are added, removed, (de)activated or reordered, when its fields or enabled
// switch change, when a child's text or layout item changes its preferred size, or when a size changes. Moving a
// child dirties nothing, and a disabled layout leaves its children where they are. Inactive children and children
// pending destruction are skipped.
#include <cstdint>

#include "engine/base/enum_info.h"
#include "engine/object/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

namespace qf {

struct UIPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
    template <class V>
    void Describe(V& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
};

// Per-element sizes for the layout above (negative: not set).
class UILayoutItem : public Component {
public:
    static constexpr std::string_view kTypeName = "UILayoutItem";
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1, preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    void OnCreate() override { EnsureRect(object()); }
    template <class V>
    void Describe(V& v) {
        v("ignoreLayout", ignoreLayout);
        v("minWidth", minWidth);
        v("minHeight", minHeight);
        v("preferredWidth", preferredWidth);
        v("preferredHeight", preferredHeight);
        v("flexibleWidth", flexibleWidth);
        v("flexibleHeight", flexibleHeight);
    }
};

// Base of the layout groups and fitters.
class UILayout : public Component {
public:
    // Rebuilds every layout on the rect's object and below it at once.
    static void RebuildNow(UIRect& rect);
    // Rebuilt in the next layout phase.
    void SetDirty();
    bool dirty() const { return dirty_; }

    // The sizes this layout asks of its own rect (axis 0 width, 1 height).
    virtual float MinSize(int axis) const;
    virtual float PreferredSize(int axis) const;
    virtual float FlexibleSize(int) const { return 0; }

    void OnCreate() override;
    void OnEnabled() override { SetDirty(); }
    void OnDisabled() override { SetDirty(); }

    // Places the children (or sizes the own rect).
    virtual void Arrange() = 0;
    // A cheap fingerprint of what the layout depends on; a change dirties it.
    virtual uint64_t Signature() const;
    bool CheckSignature();
    void Clean() { dirty_ = false; }
    int depth() const;

private:
    bool dirty_ = true;
    uint64_t signature_ = 0;
    mutable uint64_t treeHash_ = 0;  // the children's part, reused while the tree and every rect are unchanged
};

// The layout values of an element (text, nested layouts and layout items).
struct UILayoutValues {
    float min = 0, preferred = 0, flexible = 0;
};
UILayoutValues LayoutValuesOf(Object& element, int axis);

class UIStackLayout : public UILayout {
public:
    UIPadding padding;
    float spacing = 0;
    UITextAlign childAlignment = UITextAlign::UpperLeft;
    bool controlChildWidth = false, controlChildHeight = false;
    bool expandChildWidth = false, expandChildHeight = false;

    float MinSize(int axis) const override;
    float PreferredSize(int axis) const override;
    void Arrange() override;
    uint64_t Signature() const override;

    template <class V>
    void Describe(V& v) {
        v("padding", padding);
        v("spacing", spacing);
        v("childAlignment", childAlignment);
        v("controlChildWidth", controlChildWidth);
        v("controlChildHeight", controlChildHeight);
        v("expandChildWidth", expandChildWidth);
        v("expandChildHeight", expandChildHeight);
    }

protected:
    explicit UIStackLayout(int axis) : axis_(axis) {}
    UIStackLayout(const UIStackLayout&) = default;

private:
    float Sum(int axis, bool preferred) const;
    int axis_;
};

class UIVerticalLayout : public UIStackLayout {
public:
    static constexpr std::string_view kTypeName = "UIVerticalLayout";
    UIVerticalLayout() : UIStackLayout(1) {}
};

class UIHorizontalLayout : public UIStackLayout {
public:
    static constexpr std::string_view kTypeName = "UIHorizontalLayout";
    UIHorizontalLayout() : UIStackLayout(0) {}
};

enum class UIGridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class UIGridAxis { Horizontal = 0, Vertical = 1 };
enum class UIGridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class UIGridLayout : public UILayout {
public:
    static constexpr std::string_view kTypeName = "UIGridLayout";
    UIPadding padding;
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    UIGridCorner startCorner = UIGridCorner::UpperLeft;
    UIGridAxis startAxis = UIGridAxis::Horizontal;
    UITextAlign childAlignment = UITextAlign::UpperLeft;
    UIGridConstraint constraint = UIGridConstraint::Flexible;
    // Below 1 counts as 1.
    int constraintCount = 2;

    // Columns and rows for the current children and width.
    int Columns() const;
    int Rows() const;
    float MinSize(int axis) const override { return PreferredSize(axis); }
    float PreferredSize(int axis) const override;
    void Arrange() override;
    uint64_t Signature() const override;

    template <class V>
    void Describe(V& v) {
        v("padding", padding);
        v("cellSize", cellSize);
        v("spacing", spacing);
        v("startCorner", startCorner);
        v("startAxis", startAxis);
        v("childAlignment", childAlignment);
        v("constraint", constraint);
        v("constraintCount", constraintCount);
    }

private:
    int Count() const;
};

enum class UIFitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

// Sizes its own rect to its content (a text or a layout group on the same object).
class UIFitContent : public UILayout {
public:
    static constexpr std::string_view kTypeName = "UIFitContent";
    UIFitMode horizontalFit = UIFitMode::Unconstrained;
    UIFitMode verticalFit = UIFitMode::Unconstrained;
    void Arrange() override;
    uint64_t Signature() const override;
    float MinSize(int) const override { return 0; }
    float PreferredSize(int) const override { return 0; }
    template <class V>
    void Describe(V& v) {
        v("horizontalFit", horizontalFit);
        v("verticalFit", verticalFit);
    }
};

namespace ui::detail {
// The children a layout places: active, not pending destruction, with a rect, not ignoring layout.
void LayoutChildren(const Object& parent, std::vector<Object*>& out);
void RebuildDirtyLayouts();
}  // namespace ui::detail

}  // namespace qf

// Template fields take these names as well as the numbers.
QF_ENUM_NAMES(qf::UIGridCorner, "UIGridCorner", {qf::UIGridCorner::UpperLeft, "UpperLeft"},
              {qf::UIGridCorner::UpperRight, "UpperRight"}, {qf::UIGridCorner::LowerLeft, "LowerLeft"},
              {qf::UIGridCorner::LowerRight, "LowerRight"});
QF_ENUM_NAMES(qf::UIGridAxis, "UIGridAxis", {qf::UIGridAxis::Horizontal, "Horizontal"},
              {qf::UIGridAxis::Vertical, "Vertical"});
QF_ENUM_NAMES(qf::UIGridConstraint, "UIGridConstraint", {qf::UIGridConstraint::Flexible, "Flexible"},
              {qf::UIGridConstraint::FixedColumnCount, "FixedColumnCount"},
              {qf::UIGridConstraint::FixedRowCount, "FixedRowCount"});
QF_ENUM_NAMES(qf::UIFitMode, "UIFitMode", {qf::UIFitMode::Unconstrained, "Unconstrained"},
              {qf::UIFitMode::MinSize, "MinSize"}, {qf::UIFitMode::PreferredSize, "PreferredSize"});
