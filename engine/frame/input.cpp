/*
 * Turns queued and scripted events into per-frame input state. Queue, QueueText and the Script
 * functions just store events; BeginFrame, which Engine::Step calls after advancing the clocks,
 * clears the last frame's edges, gathers the events due and feeds them through Toggled and Apply.
 * Queries read the result, so their answers hold until the next BeginFrame or Reset. A key or
 * button changes at most once per frame: events from a second change onward wait in carried.
 */
#include "engine/frame/input.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/frame/time.h"

namespace qf {

namespace {

constexpr size_t kKeys = static_cast<size_t>(Key::Count);
constexpr size_t kButtons = 3;
// Game-time stamps are met within this much, so a stamp of 0.5 s is met at the frame the summed frame times call
// 0.49999999.
constexpr double kTimeSlack = 1e-6;

struct InputState {
    std::array<bool, kKeys> held{}, pressed{}, released{};
    std::array<bool, kButtons> buttonHeld{}, buttonPressed{}, buttonReleased{};
    Vector2 pointer;
    float wheel = 0;
    std::vector<InputEvent> pointerEvents;  // this frame's, primary button
    std::string text;                       // typed this frame
    std::vector<std::string> typed;         // the texts of queued Text events, in order
    std::vector<InputEvent> queue;
    std::vector<InputEvent> carried;  // split off the previous frame
    std::multimap<int64_t, InputEvent> script;
    struct Timed {
        InputEvent event;
        int framesAfter;
    };
    std::multimap<double, Timed> timed;
};

InputState& St() {
    static auto* s = new InputState();
    return *s;
}

size_t Index(Key k) {
    size_t i = static_cast<size_t>(k);
    // Out-of-range keys go to slot 0. Toggled and Apply refuse that slot, so it stays false and
    // such keys read as not pressed.
    return i < kKeys ? i : 0;
}

size_t ButtonIndex(PointerButton b) {
    size_t i = static_cast<size_t>(b);
    // kButtons is one past the last slot and means no such button; callers must test for it before
    // indexing.
    return i < kButtons ? i : kButtons;
}

// The held flag an event would flip, or null when it changes no key or button state.
bool* Toggled(InputState& st, const InputEvent& e) {
    using K = InputEvent::Kind;
    if (e.kind == K::KeyDown || e.kind == K::KeyUp) {
        size_t i = Index(e.key);
        if (i == 0) return nullptr;
        // A KeyDown for a key already held gives true != true, so null: a repeat is no change and
        // does not split the frame.
        return (e.kind == K::KeyDown) != st.held[i] ? &st.held[i] : nullptr;
    }
    if (e.kind == K::PointerDown || e.kind == K::PointerUp) {
        size_t b = ButtonIndex(e.button);
        if (b >= kButtons) return nullptr;
        return (e.kind == K::PointerDown) != st.buttonHeld[b] ? &st.buttonHeld[b] : nullptr;
    }
    return nullptr;
}

void Apply(InputState& st, const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::KeyDown: {
            size_t i = Index(e.key);
            if (i == 0) return;
            if (!st.held[i]) st.pressed[i] = true;
            st.held[i] = true;
            break;
        }
        case InputEvent::Kind::KeyUp: {
            size_t i = Index(e.key);
            if (i == 0) return;
            if (st.held[i]) st.released[i] = true;
            st.held[i] = false;
            break;
        }
        case InputEvent::Kind::PointerDown: {
            st.pointer = e.position;
            size_t b = ButtonIndex(e.button);
            if (b >= kButtons) return;
            if (!st.buttonHeld[b]) st.buttonPressed[b] = true;
            st.buttonHeld[b] = true;
            break;
        }
        case InputEvent::Kind::PointerMove:
            st.pointer = e.position;
            break;
        case InputEvent::Kind::PointerUp: {
            st.pointer = e.position;
            size_t b = ButtonIndex(e.button);
            if (b >= kButtons) return;
            if (st.buttonHeld[b]) st.buttonReleased[b] = true;
            st.buttonHeld[b] = false;
            break;
        }
        case InputEvent::Kind::Wheel:
            // One NaN or infinity would spoil the sum for the rest of the frame.
            if (std::isfinite(e.wheel)) st.wheel += e.wheel;
            break;
        case InputEvent::Kind::Text:
            // The texts wait in typed, oldest first, and each Text event takes one, so an event
            // carried to a later frame still finds its text there.
            if (!st.typed.empty()) {
                st.text += st.typed.front();
                st.typed.erase(st.typed.begin());
            }
            break;
    }
    bool pointer = e.kind == InputEvent::Kind::PointerDown || e.kind == InputEvent::Kind::PointerMove ||
                   e.kind == InputEvent::Kind::PointerUp;
    // A move is listed whatever its button. The early returns above keep unknown buttons out.
    if (pointer && (e.kind == InputEvent::Kind::PointerMove || e.button == PointerButton::Primary))
        st.pointerEvents.push_back(e);
}

}  // namespace

bool Input::KeyPressed(Key k) {
    return St().pressed[Index(k)] && k != Key::None;
}
bool Input::KeyHeld(Key k) {
    return St().held[Index(k)] && k != Key::None;
}
bool Input::KeyReleased(Key k) {
    return St().released[Index(k)] && k != Key::None;
}
bool Input::pointerPressed() {
    return ButtonPressed(PointerButton::Primary);
}
bool Input::pointerHeld() {
    return ButtonHeld(PointerButton::Primary);
}
bool Input::pointerReleased() {
    return ButtonReleased(PointerButton::Primary);
}
Vector2 Input::pointerPosition() {
    return St().pointer;
}
bool Input::ButtonPressed(PointerButton b) {
    size_t i = ButtonIndex(b);
    return i < kButtons && St().buttonPressed[i];
}
bool Input::ButtonHeld(PointerButton b) {
    size_t i = ButtonIndex(b);
    return i < kButtons && St().buttonHeld[i];
}
bool Input::ButtonReleased(PointerButton b) {
    size_t i = ButtonIndex(b);
    return i < kButtons && St().buttonReleased[i];
}
const std::vector<InputEvent>& Input::PointerEvents() {
    return St().pointerEvents;
}
void Input::QueueText(std::string utf8) {
    St().typed.push_back(std::move(utf8));
    Queue({InputEvent::Kind::Text, Key::None, {}});
}
const std::string& Input::TextTyped() {
    return St().text;
}
float Input::WheelDelta() {
    return St().wheel;
}
bool Input::anyKeyPressed() {
    for (bool b : St().pressed)
        if (b) return true;
    for (bool b : St().buttonPressed)
        if (b) return true;
    return false;
}

void Input::Queue(const InputEvent& e) {
    St().queue.push_back(e);
}
void Input::ScriptAt(int64_t frame, const InputEvent& e) {
    St().script.emplace(frame, e);
}
void Input::ScriptIn(int framesFromNow, const InputEvent& e) {
    // This frame's BeginFrame may have run already, so the earliest target is the next frame: at
    // frame 10, both 0 and 1 give 11.
    ScriptAt(Time::frameCount() + std::max(1, framesFromNow), e);
}
void Input::ScriptAtTime(double gameTime, const InputEvent& e, int framesAfter) {
    St().timed.emplace(gameTime, InputState::Timed{e, std::max(0, framesAfter)});
}

std::vector<InputEvent> Input::DragEvents(Vector2 from, Vector2 to, int frames, PointerButton button) {
    const int n = std::max(1, frames);
    std::vector<InputEvent> out;
    out.push_back({InputEvent::Kind::PointerDown, Key::None, from, button});
    for (int i = 1; i <= n; ++i) {
        // The last move uses `to` itself, so rounding in Lerp cannot leave the drag short. With
        // frames = 4 the moves fall at 1/4, 2/4, 3/4 and the end, and the list holds 6 events.
        Vector2 p = i == n ? to : Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(n));
        out.push_back({InputEvent::Kind::PointerMove, Key::None, p, button});
    }
    out.push_back({InputEvent::Kind::PointerUp, Key::None, to, button});
    return out;
}

void Input::ScriptDrag(Vector2 from, Vector2 to, int frames, PointerButton button) {
    auto events = DragEvents(from, to, frames, button);
    // One event per frame: a drag of 4 scripted at frame 10 presses at 11, moves at 12 to 15 and
    // releases at 16.
    for (size_t i = 0; i < events.size(); ++i) ScriptIn(static_cast<int>(i) + 1, events[i]);
}

void Input::BeginFrame(int64_t frame) {
    auto& st = St();
    st.pressed.fill(false);
    st.released.fill(false);
    st.buttonPressed.fill(false);
    st.buttonReleased.fill(false);
    st.wheel = 0;
    st.pointerEvents.clear();
    st.text.clear();

    // This frame's events in order: what the last frame split off, frame-stamped, time-stamped, then queued.
    std::vector<InputEvent> events;
    events.swap(st.carried);
    // Stamps already past count as due, so a late entry plays now instead of blocking the front.
    // Entries with equal stamps come out in the order added, which a multimap keeps.
    while (!st.script.empty() && st.script.begin()->first <= frame) {
        events.push_back(st.script.begin()->second);
        st.script.erase(st.script.begin());
    }
    const double now = Time::timeDouble();
    while (!st.timed.empty() && st.timed.begin()->first <= now + kTimeSlack) {
        auto t = st.timed.begin()->second;
        st.timed.erase(st.timed.begin());
        // A delayed event moves to the frame script: met at frame 30 with framesAfter 2, it plays
        // at frame 32. The delay is at least 1 here, so its frame is still to come although the
        // script loop above is done.
        if (t.framesAfter == 0)
            events.push_back(t.event);
        else
            st.script.emplace(frame + t.framesAfter, t.event);
    }
    events.insert(events.end(), st.queue.begin(), st.queue.end());
    st.queue.clear();

    std::vector<const bool*> changed;
    for (size_t i = 0; i < events.size(); ++i) {
        // Toggled compares with the current flag, so it must run before Apply changes it.
        if (const bool* flag = Toggled(st, events[i])) {
            if (std::find(changed.begin(), changed.end(), flag) != changed.end()) {
                // Given down A, up A, down B in one frame, down A applies; up A would flip the
                // same flag again, so it waits and down B with it. The next frame shows A released
                // and B pressed. Without the split KeyHeld would miss the tap, and carrying the
                // whole rest keeps the order.
                st.carried.assign(events.begin() + static_cast<std::ptrdiff_t>(i), events.end());
                break;
            }
            changed.push_back(flag);
        }
        Apply(st, events[i]);
    }
}

void Input::Reset() {
    // Drops queued, scripted and carried events too; held keys go up without a release edge.
    St() = InputState();
}

}  // namespace qf
