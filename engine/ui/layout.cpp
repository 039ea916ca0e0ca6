/*
 * Keeps UI layouts up to date by arranging again the ones whose inputs changed. Layouts register
 * in UILayout::OnCreate; RebuildDirtyLayouts walks that registry, compares a hash of each active
 * layout's inputs with the stored one, and arranges those that differ or were marked dirty,
 * parents before children. Stacks and grids position children through Place, while the fitter
 * resizes its own object from the sizes LayoutValuesOf gathers. The registry, the fields-only flag
 * and the layout being arranged are statics without locks, so all of this belongs on one thread.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/ui/registry.h"

namespace qf {

namespace {

std::vector<Ref<UILayout>>& Layouts() {
    static auto* v = new std::vector<Ref<UILayout>>();
    return *v;
}
// True while the tree and every rect's geometry are as at the last layout phase: signatures reuse their children's
// part and hash only the layouts' own fields.
bool& FieldsOnly() {
    static bool f = false;
    return f;
}

// The layout whose Arrange is running, or null. MarkLayoutDirty ignores it, so the changes a
// layout makes to its own children do not mark it dirty again.
UILayout*& Rebuilding() {
    static UILayout* l = nullptr;
    return l;
}

struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Add(uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }
    // Hashes the bit pattern, so a NaN field gives the same hash every time and does not look like
    // a change on each check.
    void Add(float f) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(f))); }
    void Add(Vector2 v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(const void* p) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    void Add(const UIPadding& p) {
        Add(p.left);
        Add(p.right);
        Add(p.top);
        Add(p.bottom);
    }
};

float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Places a child's rect at [pos, pos + size) along the axis, in the parent's local coordinates measured from the
// parent rect's lower-left corner (axis 1 measured upward).
void Place(UIRect& parent, UIRect& child, int axis, float pos, float size, bool setSize) {
    // The size is set before it is read back, because the pivot offset below depends on it. With a
    // parent rect starting at x = -100, pos 10, size 40 and pivot 0.5, the child's local x becomes
    // -100 + 10 + 20 = -70. A non-finite size is not applied, and the child keeps the one it has.
    if (setSize && std::isfinite(size)) child.SetSizeAlongAnchors(axis, size);
    float actual = Axis(child.size(), axis);
    Rect pr = parent.rect();
    float origin = axis == 0 ? pr.x : pr.y;
    float local = origin + pos + Axis(child.pivot(), axis) * actual;
    Object& o = child.object();
    Vector3 lp = o.localPosition();
    if (axis == 0)
        lp.x = local;
    else
        lp.y = local;
    o.SetLocalPosition(lp);
}

float AlignFactor(UITextAlign a, int axis) {
    // Relies on the enum running row by row, three per row: MiddleRight is 5, so x gives 5 % 3 =
    // 2, factor 1, and y gives 1 - 1 * 0.5 = 0.5.
    int i = static_cast<int>(a);
    if (axis == 0) return (i % 3) * 0.5f;
    return 1.0f - (i / 3) * 0.5f;  // upper rows sit at the top
}

}  // namespace

namespace ui::detail {

// Collects, in child order, the children a layout may place. Callers dereference Get<UIRect>() on
// the results without a check, relying on the filter here. UILayout::Signature repeats the same
// conditions and has to stay in step, or a child could be placed without its changes being
// noticed.
void LayoutChildren(const Object& parent, std::vector<Object*>& out) {
    out.clear();
    for (Object* c : parent.children()) {
        if (!c->activeOwn() || c->pendingDestroy() || !c->Get<UIRect>()) continue;
        if (auto* item = c->Get<UILayoutItem>(); item && item->enabled() && item->ignoreLayout) continue;
        out.push_back(c);
    }
}

void MarkLayoutDirty(UILayout& layout) {
    if (&layout != Rebuilding()) layout.SetDirty();
}

void MarkLayoutDirtyFrom(Object& object) {
    if (object.destroyed()) return;
    // Fitters are passed over because they size their own object; this is for the layouts that
    // place the object's children.
    for (auto* l : object.GetAll<UILayout>())
        if (!dynamic_cast<UIFitContent*>(l)) MarkLayoutDirty(*l);
}

// For a change in the object's own content: its fitters must resize it, and the parent's layouts
// must place it again. Only one level up is marked.
void MarkParentLayoutDirty(Object& object) {
    if (object.destroyed()) return;
    for (auto* l : object.GetAll<UIFitContent>()) MarkLayoutDirty(*l);
    if (Object* p = object.parent()) MarkLayoutDirtyFrom(*p);
}

void RebuildDirtyLayouts() {
    auto& all = Layouts();
    std::erase_if(all, [](const Ref<UILayout>& r) { return !r.alive(); });
    static std::vector<UILayout*> dirty;  // kept: a clean frame allocates nothing
    static uint64_t lastVersion = ~0ull, lastGeometry = ~0ull;
    // One layout's result can change another's input, for instance when a fitter resizes a child
    // its parent has already placed, so passes repeat until nothing is dirty. The limit of eight
    // ends the loop if layouts keep changing each other.
    for (int pass = 0; pass < 8; ++pass) {
        dirty.clear();
        // Only the first pass may reuse the stored child hashes, since later passes follow an
        // Arrange that may have changed sizes.
        FieldsOnly() = pass == 0 && qf::detail::HierarchyVersion() == lastVersion && RectGeometry() == lastGeometry;
        for (auto& r : all) {
            UILayout* l = r.tryGet();
            if (!l || !l->activeAndEnabled() || l->pendingDestroy() || l->object().pendingDestroy()) continue;
            // CheckSignature comes first so that the stored hash is refreshed even for a layout
            // already marked dirty.
            if (l->CheckSignature() || l->dirty()) dirty.push_back(l);
        }
        FieldsOnly() = false;
        if (dirty.empty()) break;
        // Parents go first because they may set the sizes their children's layouts then divide up.
        // Equal depths keep registration order.
        std::stable_sort(dirty.begin(), dirty.end(), [](UILayout* a, UILayout* b) { return a->depth() < b->depth(); });
        for (UILayout* l : dirty) {
            Ref<UILayout> keep(l);
            if (!keep.alive() || !l->dirty()) continue;
            Rebuilding() = l;
            l->Clean();
            l->Arrange();
            Rebuilding() = nullptr;
            // Arrange changed the children's sizes, which are part of the signature. Storing the
            // new hash keeps the next pass from taking those writes for an outside change; the
            // Clean that follows clears the dirty flag this check sets.
            l->CheckSignature();
            l->Clean();
        }
    }
    // Taken after the last pass, so the next call compares against the state these rebuilds left
    // behind, not the one they started from.
    lastVersion = qf::detail::HierarchyVersion();
    lastGeometry = RectGeometry();
}

}  // namespace ui::detail

// ---- base ----

void UILayout::OnCreate() {
    EnsureRect(object());
    Layouts().emplace_back(this);
}

void UILayout::SetDirty() {
    dirty_ = true;
}

int UILayout::depth() const {
    int d = 0;
    for (Object* p = object().parent(); p; p = p->parent()) ++d;
    return d;
}

uint64_t UILayout::Signature() const {
    if (FieldsOnly()) return treeHash_;
    Hasher h;
    h.Add(EnsureRect(object()).size());
    // No allocation: a clean frame walks the children in place.
    for (Object* c : object().children()) {
        if (!c->activeOwn() || c->pendingDestroy()) continue;
        UIRect* r = c->Get<UIRect>();
        if (!r) continue;
        if (auto* item = c->Get<UILayoutItem>(); item && item->enabled() && item->ignoreLayout) continue;
        // The address, mixed in child order, makes swapping, adding or replacing children visible.
        // Positions are left out, so moving a child by hand does not by itself trigger a new
        // arrangement.
        h.Add(static_cast<const void*>(c));
        h.Add(r->sizeDelta());
        h.Add(r->anchorMin());
        h.Add(r->anchorMax());
    }
    treeHash_ = h.h;
    return h.h;
}

// Not a pure test: a difference stores the new hash and marks the layout dirty, so asking twice in
// a row reports the change once.
bool UILayout::CheckSignature() {
    uint64_t s = Signature();
    if (s == signature_) return false;
    signature_ = s;
    dirty_ = true;
    return true;
}

float UILayout::MinSize(int) const {
    return 0;
}
float UILayout::PreferredSize(int) const {
    return 0;
}

// Arranges the active layouts it finds whether or not they are dirty, in a single pass from the
// top down. A parent is not visited again if a deeper layout then changes the size it was arranged
// with.
void UILayout::RebuildNow(UIRect& rect) {
    std::vector<UILayout*> list = rect.object().FindAllInChildren<UILayout>(false);
    std::stable_sort(list.begin(), list.end(), [](UILayout* a, UILayout* b) { return a->depth() < b->depth(); });
    for (UILayout* l : list) {
        if (!l->activeAndEnabled()) continue;
        Rebuilding() = l;
        l->Arrange();
        Rebuilding() = nullptr;
        l->CheckSignature();
        l->Clean();
    }
}

UILayoutValues LayoutValuesOf(Object& e, int axis) {
    UILayoutValues v;
    if (auto* t = e.Get<UIText>(); t && t->enabled()) {
        v.preferred = std::max(v.preferred, axis == 0 ? t->preferredWidth() : t->preferredHeight());
    }
    for (auto* l : e.GetAll<UILayout>()) {
        // A fitter only applies the sizes gathered here, so it contributes none of its own.
        if (!l->enabled() || dynamic_cast<UIFitContent*>(l)) continue;
        v.min = std::max(v.min, l->MinSize(axis));
        v.preferred = std::max(v.preferred, l->PreferredSize(axis));
        v.flexible = std::max(v.flexible, l->FlexibleSize(axis));
    }
    if (auto* item = e.Get<UILayoutItem>(); item && item->enabled()) {
        float mn = axis == 0 ? item->minWidth : item->minHeight;
        float pr = axis == 0 ? item->preferredWidth : item->preferredHeight;
        float fl = axis == 0 ? item->flexibleWidth : item->flexibleHeight;
        // Zero or more replaces the gathered value, even a larger one; a negative value leaves it
        // alone.
        if (mn >= 0) v.min = mn;
        if (pr >= 0) v.preferred = pr;
        if (fl >= 0) v.flexible = fl;
    }
    // Runs after the overrides: an item minimum of 50 on a text that prefers 30 gives a preferred
    // size of 50.
    v.preferred = std::max(v.preferred, v.min);
    return v;
}

// ---- vertical and horizontal ----

namespace {
struct ChildSize {
    float min, preferred, flexible;
};
ChildSize SizeOf(Object& c, int axis, bool control) {
    // A child whose size is not controlled counts with its current size as both minimum and
    // preferred, and takes no share of spare space.
    if (!control) {
        float s = Axis(c.Get<UIRect>()->size(), axis);
        return {s, s, 0};
    }
    UILayoutValues v = LayoutValuesOf(c, axis);
    return {v.min, v.preferred, v.flexible};
}
}  // namespace

float UIStackLayout::Sum(int axis, bool preferred) const {
    std::vector<Object*> kids;
    ui::detail::LayoutChildren(object(), kids);
    bool control = axis == 0 ? controlChildWidth : controlChildHeight;
    float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    float total = 0;
    for (Object* c : kids) {
        ChildSize s = SizeOf(*c, axis, control);
        float v = preferred ? s.preferred : s.min;
        // Sizes add up along the stack and the largest counts across it. Children of 30 and 50
        // with spacing 10 and padding 5 on both sides need 100 along the stack; the same sizes
        // across it need 60.
        if (axis == axis_)
            total += v;
        else
            total = std::max(total, v);
    }
    if (axis == axis_ && kids.size() > 1) total += spacing * static_cast<float>(kids.size() - 1);
    return total + pad;
}

float UIStackLayout::MinSize(int axis) const {
    return Sum(axis, false);
}
float UIStackLayout::PreferredSize(int axis) const {
    return Sum(axis, true);
}

uint64_t UIStackLayout::Signature() const {
    Hasher h;
    h.Add(UILayout::Signature());
    h.Add(padding);
    h.Add(spacing);
    // The alignment is at most 8 and fits below bit 8, so the four flags do not overlap it. A
    // child's preferred size is not hashed: a change there has to arrive as a dirty mark, as
    // UIText::Dirty sends.
    h.Add(static_cast<uint64_t>(childAlignment) | (controlChildWidth << 8) | (controlChildHeight << 9) |
          (expandChildWidth << 10) | (expandChildHeight << 11));
    return h.h;
}

void UIStackLayout::Arrange() {
    UIRect& self = EnsureRect(object());
    std::vector<Object*> kids;
    ui::detail::LayoutChildren(object(), kids);
    Vector2 size = self.size();
    // Width comes first because the preferred height of a wrapped text is measured at its current
    // width, which this pass may have just set.
    for (int axis = 0; axis < 2; ++axis) {
        bool control = axis == 0 ? controlChildWidth : controlChildHeight;
        bool expand = axis == 0 ? expandChildWidth : expandChildHeight;
        float padStart = axis == 0 ? padding.left : padding.bottom;
        float padEnd = axis == 0 ? padding.right : padding.top;
        float available = Axis(size, axis) - padStart - padEnd;
        float align = AlignFactor(childAlignment, axis);
        // Across the stack each child is aligned on its own. A controlled child that expands or is
        // flexible takes the available space but no less than its minimum; otherwise the preferred
        // size is used. With 200 available, a child of 80 centred starts 60 after the padding.
        if (axis != axis_) {
            for (Object* c : kids) {
                ChildSize s = SizeOf(*c, axis, control);
                float want = control ? ((expand || s.flexible > 0) ? std::max(available, s.min)
                                                                   : std::clamp(available, s.min, s.preferred))
                                     : s.preferred;
                if (control && !(expand || s.flexible > 0)) want = s.preferred;
                Place(self, *c->Get<UIRect>(), axis, padStart + (available - want) * align, want, control);
            }
            continue;
        }
        std::vector<ChildSize> sizes;
        float total = 0, flexTotal = 0;
        for (Object* c : kids) {
            ChildSize s = SizeOf(*c, axis, control);
            // Expanding gives each child a weight of at least 1, so children without a flexible
            // size share spare space equally.
            if (expand) s.flexible = std::max(s.flexible, 1.0f);
            sizes.push_back(s);
            total += s.preferred;
            flexTotal += s.flexible;
        }
        if (kids.size() > 1) total += spacing * static_cast<float>(kids.size() - 1);
        // Spare space is never negative: when room is short, children keep their preferred sizes
        // and the stack overflows. With 300 available, children of 50 and 100 and spacing 10, the
        // extra is 140; equal weights make them 120 and 170.
        float extra = control && flexTotal > 0 ? std::max(0.0f, available - total) : 0.0f;
        float used = total + extra;
        float offset = (available - used) * (axis == 1 ? align : align);
        if (extra > 0) offset = 0;
        // Vertical stacks run from the top down, horizontal ones from the left.
        float pos = axis == 0 ? padStart + offset : padStart + (available - used) * align + used;
        for (size_t i = 0; i < kids.size(); ++i) {
            float s = sizes[i].preferred + (flexTotal > 0 ? extra * sizes[i].flexible / flexTotal : 0.0f);
            UIRect& r = *kids[i]->Get<UIRect>();
            if (axis == 0) {
                Place(self, r, 0, pos, s, control);
                pos += (control ? s : Axis(r.size(), 0)) + spacing;
            } else {
                float h = control ? s : Axis(r.size(), 1);
                // Here pos is the child's top edge while Place expects the lower one, so the
                // height comes off first. From 100, a child of 30 is placed at 70, and with
                // spacing 5 the next top is 65.
                pos -= h;
                Place(self, r, 1, pos, s, control);
                pos -= spacing;
            }
        }
    }
}

// ---- grid ----

int UIGridLayout::Count() const {
    std::vector<Object*> kids;
    ui::detail::LayoutChildren(object(), kids);
    return static_cast<int>(kids.size());
}

int UIGridLayout::Columns() const {
    int n = Count();
    int k = std::max(1, constraintCount);
    switch (constraint) {
        case UIGridConstraint::FixedColumnCount:
            return k;
        case UIGridConstraint::FixedRowCount:
            // Rounds up so that no child is left over: 7 children in 3 rows need 3 columns.
            return std::max(1, (n + k - 1) / k);
        default: {
            float w = EnsureRect(object()).size().x - padding.left - padding.right;
            float step = cellSize.x + spacing.x;
            // The last column has no gap after it, so one spacing is added to the width: 320 with
            // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small addition absorbs rounding
            // error, and a step of zero or less falls back to one column instead of dividing by
            // it.
            int cols = step > 0 ? static_cast<int>(std::floor((w + spacing.x + 1e-3f) / step)) : 1;
            return std::max(1, cols);
        }
    }
}

int UIGridLayout::Rows() const {
    int n = Count();
    int k = std::max(1, constraintCount);
    if (constraint == UIGridConstraint::FixedRowCount) return k;
    int cols = Columns();
    return std::max(1, (n + cols - 1) / cols);
}

float UIGridLayout::PreferredSize(int axis) const {
    int count = axis == 0 ? Columns() : Rows();
    // An empty flexible grid asks for its padding only, whereas a fixed one still reserves its
    // fixed count and at least one line the other way.
    if (Count() == 0 && constraint == UIGridConstraint::Flexible) count = 0;
    float cell = axis == 0 ? cellSize.x : cellSize.y, sp = axis == 0 ? spacing.x : spacing.y;
    float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    return pad + count * cell + std::max(0, count - 1) * sp;
}

uint64_t UIGridLayout::Signature() const {
    Hasher h;
    h.Add(UILayout::Signature());
    h.Add(padding);
    h.Add(cellSize);
    h.Add(spacing);
    // Going through uint32_t keeps a negative count from extending its sign over the upper bits.
    h.Add(static_cast<uint64_t>(startCorner) | (static_cast<uint64_t>(startAxis) << 4) |
          (static_cast<uint64_t>(childAlignment) << 8) | (static_cast<uint64_t>(constraint) << 12) |
          (static_cast<uint64_t>(static_cast<uint32_t>(constraintCount)) << 16));
    return h.h;
}

void UIGridLayout::Arrange() {
    UIRect& self = EnsureRect(object());
    std::vector<Object*> kids;
    ui::detail::LayoutChildren(object(), kids);
    int n = static_cast<int>(kids.size());
    if (n == 0) return;
    int cols = Columns(), rows = Rows();
    if (startAxis == UIGridAxis::Vertical && constraint != UIGridConstraint::FixedColumnCount)
        cols = std::max(1, (n + rows - 1) / rows);
    // The used counts cover only occupied columns and rows, so alignment centres the visible
    // block, not the empty cells of a wide grid.
    int usedCols = std::min(cols, n);
    int usedRows = std::max(1, (n + cols - 1) / cols);
    if (startAxis == UIGridAxis::Vertical) {
        usedRows = std::min(rows, n);
        usedCols = std::max(1, (n + rows - 1) / rows);
    }
    Vector2 size = self.size();
    float blockW = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
    float blockH = usedRows * cellSize.y + (usedRows - 1) * spacing.y;
    float availW = size.x - padding.left - padding.right, availH = size.y - padding.top - padding.bottom;
    float x0 = padding.left + (availW - blockW) * AlignFactor(childAlignment, 0);
    // The block's top edge, measured upward from the rect's bottom. For upper alignment the factor
    // is 1 and this comes to the height minus the top padding.
    float yTop = padding.bottom + (availH - blockH) * AlignFactor(childAlignment, 1) + blockH;
    bool right = startCorner == UIGridCorner::UpperRight || startCorner == UIGridCorner::LowerRight;
    bool lower = startCorner == UIGridCorner::LowerLeft || startCorner == UIGridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int col, row;
        if (startAxis == UIGridAxis::Horizontal) {
            col = i % cols;
            row = i / cols;
        } else {
            // Vertical filling completes a column before starting the next: with 3 used rows,
            // child 4 lands in row 1, column 1.
            row = i % usedRows;
            col = i / usedRows;
        }
        // Mirrors within the used cells, so the first child sits in the chosen corner of the
        // block.
        if (right) col = usedCols - 1 - col;
        if (lower) row = usedRows - 1 - row;
        UIRect& r = *kids[static_cast<size_t>(i)]->Get<UIRect>();
        Place(self, r, 0, x0 + col * (cellSize.x + spacing.x), cellSize.x, true);
        // Rows count downward from the top: with yTop 200, cells of 50 and gaps of 10, row 0
        // starts at 150 and row 1 at 90.
        Place(self, r, 1, yTop - (row + 1) * cellSize.y - row * spacing.y, cellSize.y, true);
    }
}

// ---- fitter ----

uint64_t UIFitContent::Signature() const {
    Hasher h;
    h.Add(static_cast<uint64_t>(horizontalFit) | (static_cast<uint64_t>(verticalFit) << 4));
    // Hashing the object's own size delta makes the fitter run again when something else resizes
    // it. Content is not hashed here, so a changed text reaches the fitter through
    // MarkParentLayoutDirty.
    h.Add(EnsureRect(object()).sizeDelta());
    return h.h;
}

void UIFitContent::Arrange() {
    UIRect& self = EnsureRect(object());
    for (int axis = 0; axis < 2; ++axis) {
        UIFitMode m = axis == 0 ? horizontalFit : verticalFit;
        if (m == UIFitMode::Unconstrained) continue;
        // Read anew for each axis, so a wrapped text's height is measured at the width just
        // fitted.
        UILayoutValues v = LayoutValuesOf(object(), axis);
        self.SetSizeAlongAnchors(axis, m == UIFitMode::MinSize ? v.min : v.preferred);
    }
}

}  // namespace qf
