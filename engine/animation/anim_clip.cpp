// Clip documents: reading, checking and curve sampling.
#include "engine/animation/anim_clip.h"

#include <algorithm>

#include "engine/content/asset_json.h"

namespace qf {

using detail::AssetFail;

namespace {
float ReadAt(const Json& j, const std::string& path) {
    // A missing time is an error and is not read as 0, so the default passed below is never used.
    if (!j.contains("at")) AssetFail(path, "missing \"at\"");
    float at = detail::ReadFloat(j, "at", 0, path);
    if (at < 0.0f || at > 1.0f) AssetFail(path + ".at", "must lie in [0, 1]");
    return at;
}
}  // namespace

// For keys 0 at time 0, -80 at 0.4 and 0 at 1, sampling at 0.2 gives u = 0.5 and the value -40.
Vector3 AnimClip::Curve::Sample(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().at) return keys.front().value;
    if (t >= keys.back().at) return keys.back().value;
    // The two returns above leave t strictly between the first and last key times, so the iterator
    // has a key before it and is never the end. Among keys with equal times it goes past all of
    // them, so the last one starts the next stretch.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const CurveKey& k) { return v < k.at; });
    const CurveKey& b = *it;
    const CurveKey& a = *(it - 1);
    float span = b.at - a.at;
    float u = span > 0 ? (t - a.at) / span : 1.0f;
    return Vector3::LerpUnclamped(a.value, b.value, u);
}

// Checks while it reads, then sorts and builds the marks at the end. Each error path carries the
// array name and index, so the message points to the exact entry.
std::shared_ptr<AnimClip> AnimClip::Read(const Json& j, const std::string& path) {
    detail::CheckMembers(j, {"type", "length", "loop", "events", "keys", "curves"}, path);
    auto c = std::make_shared<AnimClip>();
    if (!j.contains("length")) AssetFail(path, "missing \"length\"");
    c->length_ = detail::ReadFloat(j, "length", 0, path);
    // Written as a negation so that NaN is refused as well.
    if (!(c->length_ > 0.0f)) AssetFail(path + ".length", "must be greater than 0");
    c->loop_ = detail::ReadBool(j, "loop", false, path);

    const Json& events = detail::ReadArray(j, "events", path);
    for (size_t i = 0; i < events.size(); ++i) {
        std::string p = detail::At(path, "events", i);
        detail::CheckMembers(events[i], {"at", "name"}, p);
        Event e;
        e.at = ReadAt(events[i], p);
        e.name = detail::ReadString(events[i], "name", p, true);
        if (e.name.empty()) AssetFail(p + ".name", "must not be empty");
        c->events_.push_back(std::move(e));
    }
    const Json& keys = detail::ReadArray(j, "keys", path);
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string p = detail::At(path, "keys", i);
        detail::CheckMembers(keys[i], {"at", "path", "component", "enabled", "active"}, p);
        Key k;
        k.at = ReadAt(keys[i], p);
        k.path = detail::ReadString(keys[i], "path", p, false);
        bool hasEnabled = keys[i].contains("enabled"), hasActive = keys[i].contains("active");
        // Equal flags mean that both members are present or both are missing, so one comparison
        // catches the two mistakes.
        if (hasEnabled == hasActive) AssetFail(p, "a key sets exactly one of \"enabled\" and \"active\"");
        k.isEnable = hasEnabled;
        k.value = detail::ReadBool(keys[i], hasEnabled ? "enabled" : "active", false, p);
        k.component = detail::ReadString(keys[i], "component", p, false);
        if (hasEnabled && k.component.empty()) AssetFail(p, "an \"enabled\" key needs a \"component\"");
        // A component on an "active" key is refused, because such a key switches the whole object
        // and the name would have no effect.
        if (hasActive && !k.component.empty()) AssetFail(p + ".component", "not used by an \"active\" key");
        c->keys_.push_back(std::move(k));
    }
    const Json& curves = detail::ReadArray(j, "curves", path);
    for (size_t i = 0; i < curves.size(); ++i) {
        std::string p = detail::At(path, "curves", i);
        detail::CheckMembers(curves[i], {"path", "channel", "keys"}, p);
        Curve cv;
        cv.path = detail::ReadString(curves[i], "path", p, true);
        // Curves animate descendants only, so they never fight the tweens that move the animated object itself.
        if (cv.path.empty()) AssetFail(p + ".path", "must name a descendant (not \"\")");
        std::string ch = detail::ReadString(curves[i], "channel", p, true);
        if (ch == "position")
            cv.channel = Channel::Position;
        else if (ch == "euler")
            cv.channel = Channel::Euler;
        else if (ch == "scale")
            cv.channel = Channel::Scale;
        else
            AssetFail(p + ".channel", "expected \"position\", \"euler\" or \"scale\"");
        const Json& ks = detail::ReadArray(curves[i], "keys", p);
        // Sample returns a zero vector for an empty curve, which would be a wrong pose for a scale
        // channel, so a curve without keys is refused here.
        if (ks.empty()) AssetFail(p + ".keys", "a curve needs at least one key");
        for (size_t n = 0; n < ks.size(); ++n) {
            std::string kp = detail::At(p, "keys", n);
            // Each key is four numbers, the time and then x, y and z: [0.4, -80, 0, 0] is -80 on x
            // at time 0.4.
            auto v = detail::ReadNumbers<4>(ks[n], kp);
            if (v[0] < 0.0f || v[0] > 1.0f) AssetFail(kp, "time must lie in [0, 1]");
            // Sample's binary search needs this order. Equal times are allowed and make the curve
            // jump at that point.
            if (!cv.keys.empty() && v[0] < cv.keys.back().at) AssetFail(kp, "keys must be in time order");
            cv.keys.push_back({v[0], Vector3(v[1], v[2], v[3])});
        }
        c->curves_.push_back(std::move(cv));
    }

    // Stable sorts keep file order among equal times.
    std::stable_sort(c->events_.begin(), c->events_.end(), [](auto& a, auto& b) { return a.at < b.at; });
    std::stable_sort(c->keys_.begin(), c->keys_.end(), [](auto& a, auto& b) { return a.at < b.at; });
    // Must follow the sorts above, because a mark stores an index into the sorted vectors.
    for (size_t i = 0; i < c->events_.size(); ++i) c->marks_.push_back({c->events_[i].at, false, static_cast<int>(i)});
    for (size_t i = 0; i < c->keys_.size(); ++i) c->marks_.push_back({c->keys_[i].at, true, static_cast<int>(i)});
    // Events were pushed before keys, and the stable sort keeps them first at equal times. One
    // event at 0.5 with keys at 0.2 and 0.5 gives key 0, event 0, key 1.
    std::stable_sort(c->marks_.begin(), c->marks_.end(), [](auto& a, auto& b) { return a.at < b.at; });
    return c;
}

}  // namespace qf
