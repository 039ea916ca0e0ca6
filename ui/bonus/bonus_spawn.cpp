/*
 * Releases the cells of a GameBonusListView one after another, or all together on a tap. The
 * list's pop count is the shared state: burst and skip both advance it, and the mask button shows
 * until it reaches the end.
 */
#include "ui/bonus/bonus_spawn.h"

#include "engine/frame/time.h"
#include "engine/object/object.h"
#include "engine/platform/audio.h"

void BonusSpawnTrigger::OnCreate() {
    if (qf::Animator* a = animator.tryGet()) a->SetFlag(Open, autoOpen);
}

void BonusSpawnTrigger::OnEnabled() {
    if (qf::Animator* a = animator.tryGet()) a->SetFlag(Open, false);
    if (GameBonusListView* list = listView.tryGet(); list && list->Peek()) StartRoutine(Burst(), "burst");
    SetEnabled(false);
}

qf::Routine BonusSpawnTrigger::Burst() {
    qf::Ref<GameBonusListView> list = listView;
    // Before the view has built its cells, Pop returns without counting, so the loop tries again
    // 0.2 s later.
    while (list.alive() && list->Peek()) {
        qf::Object* from = spawnPosition.tryGet();
        const qf::Vector3 at = from ? from->position() : object().position();
        StartRoutine(list->Pop(at), "pop");
        co_await qf::WaitSeconds(kInterval);
        qf::UiSoundPlayer::Play(kSoundDatabase, kSound);
    }
}

void BonusSpawnTrigger::SkipAnimation() {
    StopAllRoutines();
    GameBonusListView* list = listView.tryGet();
    if (!list) return;
    // PopNow counts only cells that exist, so with the build still pending the loop below would
    // never end.
    list->BuildNow();
    while (list->Peek()) list->PopNow();
}

void BonusSpawnSkip::OnStart() {
    startTime_ = qf::Time::time();
    qf::UIButton* mask = skipMaskButton.tryGet();
    if (!mask) return;
    qf::Ref<BonusSpawnSkip> self(this);
    mask->clicked.Add([self] {
        BonusSpawnSkip* s = self.tryGet();
        // With a start at 10 s and a minimum of 1 s, a tap at 10.6 s is dropped.
        if (!s || qf::Time::time() - s->startTime_ < s->minDuration) return;
        if (BonusSpawnTrigger* t = s->trigger.tryGet()) t->SkipAnimation();
    });
}

void BonusSpawnSkip::OnUpdate() {
    qf::UIButton* mask = skipMaskButton.tryGet();
    GameBonusListView* list = bonusListView.tryGet();
    if (mask && list) mask->object().SetActive(!list->AllPopped());
}
