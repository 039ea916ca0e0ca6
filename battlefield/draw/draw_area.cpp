/*
 * Finds a drawing area's collider and carries a chosen unit kind to the canvases. Switch reads the
 * kind from the holder on its own object, maps it to a template and has the group set it on the
 * child canvases. The group stores no list and reads its children anew on each call.
 */
#include "battlefield/draw/draw_area.h"

#include "battlefield/draw/draw_canvas.h"
#include "combat/unit/draw_item_holder.h"
#include "engine/base/errors.h"
#include "engine/object/object.h"

void DrawArea::OnStart() {
    // box is not among the described fields, so it stays empty until this has run.
    box = qf::Ref<qf::BoxCollider>(Get<qf::BoxCollider>());
}

DrawCanvas* DrawCanvasGroup::operator[](int i) const {
    if (i < 0 || i >= Count()) throw qf::ArgumentError("DrawCanvasGroup has no child " + std::to_string(i));
    return object().GetChild(i).Get<DrawCanvas>();
}

int DrawCanvasGroup::Count() const {
    return object().childCount();
}

std::vector<DrawCanvas*> DrawCanvasGroup::Canvases() const {
    std::vector<DrawCanvas*> out;
    for (qf::Object* child : object().children())
        if (DrawCanvas* c = child->Get<DrawCanvas>()) out.push_back(c);
    return out;
}

void DrawCanvasGroup::SetPrefab(std::shared_ptr<const qf::Template> unitTemplate) {
    for (DrawCanvas* c : Canvases()) c->prefab = unitTemplate;
}

void DrawSwitcher::Switch() {
    const DrawItemHolder* holder = Get<DrawItemHolder>();
    DrawCanvasGroup* group = canvasGroup.tryGet();
    if (!holder || !group) return;
    group->SetPrefab(CharacterMapping::GetCharacterPrefab(holder->drawItem));
}
