/*
 * Instantiates one template unit per choice, writes the label into its first text and wires its
 * first button. Units go under the context object, or under the component's own object when none
 * is set.
 */
#include "ui/popups/switch_popup.h"

#include "engine/base/errors.h"
#include "engine/object/object.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/view.h"

namespace {

// The first component of type T on o itself, then on its children depth-first.
template <class T>
T* FindFirst(qf::Object& o) {
    if (T* c = o.Get<T>()) return c;
    for (qf::Object* child : o.children())
        if (T* c = FindFirst<T>(*child)) return c;
    return nullptr;
}

}  // namespace

void SwitchPopup::SetSwitch(const Switches& switches) {
    if (switches.empty()) return;
    // Tested after the empty check, so a call without choices needs no template.
    if (!switchUnitPre) throw qf::ArgumentError("SwitchPopup on \"" + object().name() + "\" has no switchUnitPre");
    qf::Object* parent = context.tryGet();
    if (!parent) parent = &object();
    qf::Ref<SwitchPopup> self(this);
    for (const auto& [label, action] : switches) {
        qf::Object& unit = qf::Instantiate(*switchUnitPre, parent);
        if (auto* text = FindFirst<qf::UIText>(unit)) text->SetText(label);
        auto* button = FindFirst<qf::UIButton>(unit);
        // A unit without a button keeps its label but cannot be tapped.
        if (!button) continue;
        // The action is captured by copy, so it stays valid after the caller's list is gone, and
        // it runs even if the SwitchPopup has been destroyed.
        button->clicked.Add([self, action] {
            if (SwitchPopup* s = self.tryGet())
                if (qf::UIPopup* popup = qf::UIPopup::Of(*s)) popup->Hide();
            if (action) action();
        });
    }
}
