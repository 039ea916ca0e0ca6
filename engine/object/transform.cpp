// The transform: local and world placement, directions, conversions and rotations.
#include <algorithm>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/object/world.h"

namespace qf {

namespace {
// True (with a warning) when a placement value is not finite: the setter then ignores it.
bool RefuseNonFinite(const Object& o, bool finite, const char* what) {
    if (finite) return false;
    Log::Warning("object \"" + o.name() + "\": non-finite " + what + " ignored");
    return true;
}
// Divides per axis and gives 0 where the divisor is 0, so a flattened axis yields no infinity or
// NaN: (6, 4, 5) by (2, 0, 1) is (3, 0, 5).
Vector3 SafeDivide(Vector3 a, Vector3 s) {
    return {s.x != 0 ? a.x / s.x : 0.0f, s.y != 0 ? a.y / s.y : 0.0f, s.z != 0 ? a.z / s.z : 0.0f};
}
}  // namespace

namespace detail {
// One counter shared by all objects, so each new stamp is larger than every stamp given before.
uint64_t& StampCounter() {
    static uint64_t counter = 0;
    return counter;
}
// Grows when an object is registered, released or re-parented; an unchanged value means the tree's
// shape is unchanged.
uint64_t& HierarchyCounter() {
    static uint64_t counter = 0;
    return counter;
}
uint64_t HierarchyVersion() {
    return HierarchyCounter();
}
// The newest stamp on the path to the root, used as the key of the pose cache. With own stamp 5
// and parent stamp 3, moving the parent may stamp it 9; the result goes from 5 to 9 and the cached
// pose of each descendant becomes stale without visiting them.
uint64_t TransformStamp(const Object& o) {
    uint64_t s = 0;
    for (const Object* x = &o; x; x = x->parent_) s = std::max(s, x->stamp_);
    return s;
}
uint64_t ComponentStamp(const Object& o) {
    return o.componentStamp_;
}
}  // namespace detail

// Must follow every write to the local placement or the parent link; otherwise this object and its
// descendants keep serving cached world values.
void Object::Touch() {
    stamp_ = ++detail::StampCounter();
}

Vector3 Object::localPosition() const {
    CheckAlive();
    return localPosition_;
}
void Object::SetLocalPosition(Vector3 p) {
    CheckAlive();
    if (RefuseNonFinite(*this, p.IsFinite(), "position")) return;
    localPosition_ = p;
    Touch();
}
Vector3 Object::position() const {
    CheckAlive();
    if (!parent_) return localPosition_;
    uint64_t key = detail::TransformStamp(*this);
    // Position, rotation and scale share one key, so a changed key drops all three; each is then
    // recomputed only when asked for.
    if (pose_.key != key) { pose_ = PoseCache(); pose_.key = key; }
    if (!pose_.hasPosition) {
        pose_.position = parent_->TransformPoint(localPosition_);
        pose_.hasPosition = true;
    }
    return pose_.position;
}
void Object::SetPosition(Vector3 p) {
    CheckAlive();
    if (RefuseNonFinite(*this, p.IsFinite(), "position")) return;
    // Stored relative to the parent. On an axis where an ancestor's scale is 0 the requested
    // position cannot be reached and the local value becomes 0.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}
Quaternion Object::localRotation() const {
    CheckAlive();
    return localRotation_;
}
void Object::SetLocalRotation(Quaternion q) {
    CheckAlive();
    if (RefuseNonFinite(*this, q.IsFinite(), "rotation")) return;
    // Kept at unit length because the inverse and product formulas here treat it as a pure
    // rotation.
    localRotation_ = q.normalized();
    Touch();
}
Quaternion Object::rotation() const {
    CheckAlive();
    if (!parent_) return localRotation_;
    uint64_t key = detail::TransformStamp(*this);
    if (pose_.key != key) { pose_ = PoseCache(); pose_.key = key; }
    if (!pose_.hasRotation) {
        // The local rotation applies first, then the parent's; swapping the factors would turn
        // around the wrong axes.
        pose_.rotation = parent_->rotation() * localRotation_;
        pose_.hasRotation = true;
    }
    return pose_.rotation;
}
void Object::SetRotation(Quaternion q) {
    CheckAlive();
    if (RefuseNonFinite(*this, q.IsFinite(), "rotation")) return;
    q = q.normalized();
    // Solves rotation() = parent * local for local. Normalizing again removes the rounding error
    // of the product.
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q;
    Touch();
}
Vector3 Object::localEulerAngles() const {
    return localRotation().eulerAngles();
}
void Object::SetLocalEulerAngles(Vector3 e) {
    CheckAlive();
    if (RefuseNonFinite(*this, e.IsFinite(), "rotation")) return;
    localRotation_ = Quaternion::Euler(e);
    Touch();
}
Vector3 Object::eulerAngles() const {
    return rotation().eulerAngles();
}
void Object::SetEulerAngles(Vector3 e) {
    CheckAlive();
    if (RefuseNonFinite(*this, e.IsFinite(), "rotation")) return;
    SetRotation(Quaternion::Euler(e));
}
Vector3 Object::localScale() const {
    CheckAlive();
    return localScale_;
}
void Object::SetLocalScale(Vector3 s) {
    CheckAlive();
    if (RefuseNonFinite(*this, s.IsFinite(), "scale")) return;
    localScale_ = s;
    Touch();
}
Vector3 Object::lossyScale() const {
    CheckAlive();
    if (!parent_) return localScale_;
    uint64_t key = detail::TransformStamp(*this);
    if (pose_.key != key) { pose_ = PoseCache(); pose_.key = key; }
    if (!pose_.hasScale) {
        // A plain per-axis product: parent (2, 1, 1) and local (3, 1, 1) give (6, 1, 1). Rotations
        // between the levels are ignored, so under a rotated, unevenly scaled parent it is only an
        // approximation.
        pose_.scale = Vector3::Scale(parent_->lossyScale(), localScale_);
        pose_.hasScale = true;
    }
    return pose_.scale;
}
Vector3 Object::right() const {
    return rotation() * Vector3::right();
}
Vector3 Object::up() const {
    return rotation() * Vector3::up();
}
Vector3 Object::forward() const {
    return rotation() * Vector3::forward();
}
// Each setter refuses its own non-finite value, so a bad rotation still lets the position through.
void Object::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Object::TransformPoint(Vector3 p) const {
    CheckAlive();
    // Scale, then rotate, then move, and on up through the parents. With position (1, 0, 0), no
    // rotation and scale 2, the point (3, 0, 0) becomes (7, 0, 0).
    Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(local) : local;
}
Vector3 Object::InverseTransformPoint(Vector3 w) const {
    CheckAlive();
    // Undoes the levels from the root downwards, each in reverse order of TransformPoint: (7, 0,
    // 0) minus 1, divided by 2, is (3, 0, 0) again.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(w) : w;
    return SafeDivide(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}
// Rotation only, so scale and position do not affect the result.
Vector3 Object::TransformDirection(Vector3 d) const {
    return rotation() * d;
}
Vector3 Object::InverseTransformDirection(Vector3 d) const {
    return Quaternion::Inverse(rotation()) * d;
}
Vector3 Object::TransformVector(Vector3 v) const {
    CheckAlive();
    // Like TransformPoint without the translation: scale does change the length of the result.
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(local) : local;
}
Vector3 Object::InverseTransformVector(Vector3 v) const {
    CheckAlive();
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return SafeDivide(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

void Object::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left as it is.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}
void Object::LookAt(const Object& target, Vector3 worldUp) {
    LookAt(target.position(), worldUp);
}

void Object::Rotate(Vector3 e, Space space) {
    CheckAlive();
    if (RefuseNonFinite(*this, e.IsFinite(), "rotation")) return;
    Quaternion q = Quaternion::Euler(e);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the other branch multiplies
        // the world rotation on the left to turn about world axes.
        localRotation_ = (localRotation_ * q).normalized();
        Touch();
    } else
        SetRotation(q * rotation());
}
void Object::Rotate(Vector3 axis, float degrees, Space space) {
    CheckAlive();
    if (RefuseNonFinite(*this, axis.IsFinite() && std::isfinite(degrees), "rotation")) return;
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        localRotation_ = (localRotation_ * q).normalized();
        Touch();
    } else
        SetRotation(q * rotation());
}
void Object::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    CheckAlive();
    if (RefuseNonFinite(*this, point.IsFinite() && axis.IsFinite() && std::isfinite(degrees), "rotation")) return;
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // The offset from the pivot is turned by the same q as the object, so it keeps its distance
    // and its facing relative to the pivot. Half a turn about the y axis through the origin takes
    // (1, 0, 0) to (-1, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}
void Object::Translate(Vector3 delta, Space space) {
    CheckAlive();
    if (RefuseNonFinite(*this, delta.IsFinite(), "position")) return;
    // In Self space the delta follows the object's rotation but not its scale, so the distance
    // stays in world units.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

// Re-parenting, keeping the world placement when asked.
void Object::SetParent(Object* parent, bool keepWorld) {
    CheckAlive();
    if (parent) {
        parent->CheckAlive();
        // Refused before anything changes: a cycle would make every walk along parent_, such as
        // TransformStamp, run forever.
        if (parent->IsUnder(*this))
            throw ArgumentError("object \"" + name_ + "\" cannot be put under itself or its descendant");
    }
    if (parent_ == parent) return;
    // Read while the old parent is still linked, because these getters compute through parent_.
    Vector3 wp = position(), ws = lossyScale();
    Quaternion wr = rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    // Needed even when keepWorld is false: the local values stay, but the world pose now depends
    // on another chain.
    Touch();
    ++detail::HierarchyCounter();
    if (parent) parent->children_.push_back(this);
    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
        // Chosen so that the product in lossyScale gives ws again: world (6, 1, 1) under parent
        // (2, 1, 1) stores (3, 1, 1). An axis on which the parent's scale is 0 gets 0.
        localScale_ = parent ? SafeDivide(ws, parent->lossyScale()) : ws;
        Touch();
    }
    detail::World::Get().RefreshDoomed(*this);
    detail::World::Get().RefreshTree(*this);
}

Matrix4x4 Object::localToWorldMatrix() const {
    CheckAlive();
    Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // Walks up to the root, multiplying each ancestor on the left so that the object's own
    // placement applies first. Nothing is cached, so the cost grows with depth.
    for (const Object* p = parent_; p; p = p->parent_)
        m = Matrix4x4::TRS(p->localPosition_, p->localRotation_, p->localScale_) * m;
    return m;
}

Matrix4x4 Object::worldToLocalMatrix() const {
    return localToWorldMatrix().inverse();
}

}  // namespace qf
