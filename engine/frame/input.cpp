#include "engine/frame/input.h"

#include <array>

namespace qf {

namespace {

constexpr size_t kKeys = static_cast<size_t>(Key::Count);

struct InputState {
    std::array<bool, kKeys> held{}, pressed{}, released{};
    bool pointerHeld = false, pointerPressed = false, pointerReleased = false;
    Vector2 pointer;
    std::vector<InputEvent> queue;
    std::multimap<int64_t, InputEvent> script;
};

InputState& St() {
    static auto* s = new InputState();
    return *s;
}

size_t Index(Key k) {
    size_t i = static_cast<size_t>(k);
    return i < kKeys ? i : 0;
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
        case InputEvent::Kind::PointerDown:
            st.pointer = e.position;
            if (!st.pointerHeld) st.pointerPressed = true;
            st.pointerHeld = true;
            break;
        case InputEvent::Kind::PointerMove:
            st.pointer = e.position;
            break;
        case InputEvent::Kind::PointerUp:
            st.pointer = e.position;
            if (st.pointerHeld) st.pointerReleased = true;
            st.pointerHeld = false;
            break;
    }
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
    return St().pointerPressed;
}
bool Input::pointerHeld() {
    return St().pointerHeld;
}
bool Input::pointerReleased() {
    return St().pointerReleased;
}
Vector2 Input::pointerPosition() {
    return St().pointer;
}
bool Input::anyKeyPressed() {
    for (bool b : St().pressed)
        if (b) return true;
    return St().pointerPressed;
}

void Input::Queue(const InputEvent& e) {
    St().queue.push_back(e);
}
void Input::ScriptAt(int64_t frame, const InputEvent& e) {
    St().script.emplace(frame, e);
}

void Input::BeginFrame(int64_t frame) {
    auto& st = St();
    st.pressed.fill(false);
    st.released.fill(false);
    st.pointerPressed = st.pointerReleased = false;
    while (!st.script.empty() && st.script.begin()->first <= frame) {
        Apply(st, st.script.begin()->second);
        st.script.erase(st.script.begin());
    }
    std::vector<InputEvent> events;
    events.swap(st.queue);
    for (auto& e : events) Apply(st, e);
}

void Input::Reset() {
    St() = InputState();
}

}  // namespace qf
