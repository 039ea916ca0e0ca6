/*
 * Hands out one shared UIRoutineHost, making it on demand and again once the held one is dead or
 * pending destruction.
 */
#include "engine/ui/routine_host.h"

#include "engine/content/scene.h"
#include "engine/object/object.h"

namespace qf {

UIRoutineHost& UIRoutineHost::Get() {
    static Ref<UIRoutineHost> host;
    if (UIRoutineHost* h = host.tryGet(); h && !h->pendingDestroy()) return *h;
    Object& o = Object::Create("UIRoutineHost");
    MarkSurviveLoads(o);
    auto& h = o.AddComponent<UIRoutineHost>();
    host = Ref<UIRoutineHost>(&h);
    return h;
}

}  // namespace qf
