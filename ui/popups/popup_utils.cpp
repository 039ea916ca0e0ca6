/*
 * Fetches a progression popup by name, fills it and hands it to the popup queue, returning its
 * handle to the caller. The two capacity popups differ in their title alone and share one builder.
 * Filling comes before queueing: a fill that throws destroys the popup and passes the error on, so
 * a half-filled popup never enters the queue. The count-up is attached during the fill but runs
 * later, when the popup reports that it has finished showing.
 */
#include "ui/popups/popup_utils.h"

#include "core/config/hero_item.h"
#include "core/config/item_mapper.h"
#include "core/player/hero_data_manager.h"
#include "engine/base/errors.h"
#include "engine/object/object.h"
#include "ui/bonus/text_animation.h"
#include "ui/cards/soldier_view_utils.h"
#include "ui/hero/hero_views.h"

namespace {

// Rethrowing hands the caller the original exception, so the AddToQueue call that follows is
// skipped.
template <class Fill>
void FillOrDiscard(const qf::PopupHandle& popup, Fill&& fill) {
    try {
        fill(*popup);
    } catch (...) {
        if (qf::UIPopup* p = popup.tryGet()) qf::Destroy(p->object());
        throw;
    }
}

}  // namespace

// With 1200 and 1500, labels two and three both start on the text for 1200; after the show
// animation the third counts up to 1500 over kCountSeconds.
qf::PopupHandle PopupUtils::ResultPopup(const std::string& itemId, std::string_view title, float oldValue,
                                        float newValue) {
    qf::PopupHandle popup = qf::Popups::Get(kBreakThroughPopup);
    FillOrDiscard(popup, [&](qf::UIPopup& p) {
        auto sprite = SoldierViewUtils::GetSprite(itemId, SoldierViewUtils::ImageType::Portrait);
        // A unit without a portrait gets its first image cleared, so that no earlier sprite is
        // taken for this unit's picture.
        if (sprite)
            p.SetImageSprites({*sprite});
        else if (!p.images.empty())
            if (qf::UIImage* image = p.images.front().tryGet()) image->ClearSprite();
        const std::string old = TextAnimation::FormatNumber(oldValue, "F0");
        p.SetLabelTexts({std::string(title), old, old});
        // The callback outlives this call, so it holds a weak reference and does nothing once the
        // popup is gone.
        qf::Ref<qf::UIPopup> self(&p);
        p.showFinished.Add([self, oldValue, newValue] {
            qf::UIPopup* shown = self.tryGet();
            if (!shown) return;
            // Checked when the popup has shown, not during the fill: an error here reaches whoever
            // raises showFinished, and FillOrDiscard no longer cleans up.
            if (shown->labels.size() < 3)
                throw qf::ArgumentError("popup \"" + shown->object().name() + "\" needs three labels");
            qf::Object* label = shown->labels[2].tryGet();
            TextAnimation* count = label ? label->Get<TextAnimation>() : nullptr;
            if (!count) throw qf::ArgumentError("popup \"" + shown->object().name() + "\": no TextAnimation on label 3");
            count->NumberUpAnimation(oldValue, newValue, kCountSeconds, "F0", TextAnimation::TextEffect::ScaleJump);
        });
    });
    popup->AddToQueue();
    return popup;
}

qf::PopupHandle PopupUtils::AdBreakthroughPopup(const std::string& itemId, float oldFightingCapacity,
                                                float newFightingCapacity) {
    return ResultPopup(itemId, TITLE_BREAK_THROUGH, oldFightingCapacity, newFightingCapacity);
}

qf::PopupHandle PopupUtils::UpStarPopup(const std::string& itemId, float oldFightingCapacity,
                                        float newFightingCapacity) {
    return ResultPopup(itemId, TITLE_UP_STAR, oldFightingCapacity, newFightingCapacity);
}

qf::PopupHandle PopupUtils::ShowHeroUpGrade(const std::string& itemId) {
    qf::PopupHandle popup = qf::Popups::Get(kHeroUpGradePopup);
    FillOrDiscard(popup, [&](qf::UIPopup& p) {
        // A popup that names no container is searched from its own object instead.
        qf::Object* container = p.container.tryGet() ? p.container.tryGet() : &p.object();
        auto* view = container->FindInChildren<英雄升星View>(true);
        if (!view) throw qf::ArgumentError("popup \"" + p.object().name() + "\" has no 英雄升星View");
        view->SetData(ItemMapper::GetEnumName<HeroItem>(itemId));
    });
    popup->AddToQueue();
    return popup;
}

qf::PopupHandle PopupUtils::ShowHeroBreakThrough(const std::string& itemId) {
    // A float holds whole numbers exactly up to 16,777,216, so a larger capacity may be rounded.
    // Old and new get the same rounded value.
    const auto capacity = static_cast<float>(HeroDataManager::Instance().GetFightingCapacity(itemId));
    return AdBreakthroughPopup(itemId, capacity, capacity);
}
