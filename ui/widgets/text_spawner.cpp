#include "ui/widgets/text_spawner.h"

#include "engine/object/object.h"
#include "engine/pool/pools.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

namespace {

// The template root's own scale ([1, 1, 1] when it names none).
qf::Vector3 TemplateScale(const qf::Template& t) {
    const qf::Json& root = t.root();
    if (!root.contains("scale") || !root["scale"].is_array() || root["scale"].size() != 3) return qf::Vector3::one();
    const qf::Json& s = root["scale"];
    return {s[0].get<float>(), s[1].get<float>(), s[2].get<float>()};
}

}  // namespace

void TextSpawner::OnCreate() {
    if (pool.empty()) pool = std::string(kDefaultPool);
}

qf::Object* TextSpawner::SpawnText(const std::string& text, float y, float duration) {
    if (!textTemplate) return nullptr;
    qf::Object* target =
        qf::Pools::Named(pool).Take(textTemplate.get(), object().position(), qf::Quaternion::identity());
    if (!target) return nullptr;
    if (auto* label = target->FindInChildren<qf::UIText>(true)) label->SetText(text);
    Show(*target, y, duration);
    return target;
}

void TextSpawner::Show(qf::Object& target, float y, float duration) {
    target.SetPosition(object().position());
    if (textTemplate) target.SetLocalScale(TemplateScale(*textTemplate));
    qf::Ref<qf::Object> ref(&target);
    std::string poolName = pool;
    qf::Tweens::Sequence()
        .Then(qf::Tweens::MoveY(target, y, duration).Relative())
        .Then(qf::Tweens::Scale(target, 0.0f, kShrinkSeconds).Ease(qf::Ease::InBack))
        .Call([ref, poolName] {
            if (qf::Object* o = ref.tryGet()) qf::Pools::Named(poolName).Return(*o);
        });
}
