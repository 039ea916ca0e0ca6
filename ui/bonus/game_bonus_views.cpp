/*
 * Looks up item icons and manages the cells of a reward list. SetData only stores the rewards and
 * marks them pending; BuildNow, called from the next update or directly, creates one cell per
 * reward. Hidden cells are then revealed in order by StartAnimationCo, Pop or PopNow, which share
 * _popCount as the index of the next cell. Cells already marked for destruction must stay out of
 * that index.
 */
#include "ui/bonus/game_bonus_views.h"

#include "core/config/config_data.h"
#include "core/media/sprite_atlas_manager.h"
#include "engine/base/errors.h"
#include "engine/object/object.h"
#include "engine/tween/tween.h"

std::optional<qf::UISpriteName> GameBonusIconMapping::GetIcon(const std::string& id,
                                                             const std::optional<std::string>& suffix) {
    const ItemData* row = ConfigData::Instance().itemDatas.Find(id);
    if (!row) return std::nullopt;
    std::string name = row->iconName + suffix.value_or("");
    auto atlas = SpriteAtlasManager::Instance().GetSpriteAtlas(row->iconAtlas);
    // Tested here so that a returned name is known to resolve, and callers can take an empty
    // result as the cue for their fallback.
    if (!atlas || !atlas->GetSprite(name)) return std::nullopt;
    return qf::UISpriteName{std::move(atlas), std::move(name)};
}

bool GameBonusIconMapping::ShowIcon(qf::UIImage& image, const std::string& id) {
    auto sprite = GetIcon(id);
    if (!sprite) {
        image.ClearSprite();
        return false;
    }
    image.SetSprite(sprite->atlas, sprite->name);
    return true;
}

void GameBonusItemView::SetBonus(const GameBonus& bonus) {
    _bonus = bonus;
    if (qf::UIImage* image = icon.tryGet()) {
        auto sprite = GameBonusIconMapping::GetIcon(bonus.BonusType);
        if (sprite)
            image->SetSprite(sprite->atlas, sprite->name);
        else if (defaultIconAtlas && !defaultIcon.empty())
            image->SetSprite(defaultIconAtlas, defaultIcon);
        else
            image->ClearSprite();
    }
    if (qf::UIText* label = text.tryGet()) label->SetText(prefix + std::to_string(bonus.Amount));
}

void GameBonusListView::SetData(const std::vector<GameBonus>& bonusList) {
    for (qf::Object* child : Container().children()) qf::Destroy(*child);
    BonusList = bonusList;
    _popCount = 0;
    _dataDirty = true;
}

void GameBonusListView::OnUpdate() {
    if (_dataDirty) BuildNow();
}

void GameBonusListView::BuildNow() {
    if (!_dataDirty) return;
    // Cleared before the template check, so a missing template throws once instead of on every
    // update.
    _dataDirty = false;
    if (!itemTemplate) throw qf::ArgumentError("GameBonusListView on \"" + object().name() + "\" has no itemTemplate");
    qf::Object& parent = Container();
    for (const GameBonus& bonus : BonusList) {
        qf::Object& cell = qf::Instantiate(*itemTemplate, &parent);
        if (auto* view = cell.Get<GameBonusItemView>()) view->SetBonus(bonus);
        if (hideOnCreate) cell.SetLocalScale(qf::Vector3::zero());
    }
    if (scaleAnimate) {
        for (qf::Object* child : parent.children())
            if (!child->pendingDestroy()) child->SetLocalScale(qf::Vector3::zero());
        StartRoutine(StartAnimationCo(), "grow");
    }
}

namespace {

// The container's children that are not on their way out (SetData's removals finish at the end of the frame).
std::vector<qf::Object*> Cells(qf::Object& parent) {
    std::vector<qf::Object*> cells;
    for (qf::Object* child : parent.children())
        if (!child->pendingDestroy()) cells.push_back(child);
    return cells;
}

}  // namespace

qf::Routine GameBonusListView::StartAnimationCo() {
    // Held as Refs, because a cell may be destroyed during the waits; a lost cell still takes its
    // turn and is counted. Three cells take 3 * 0.8 = 2.4 s.
    std::vector<qf::Ref<qf::Object>> cells;
    for (qf::Object* c : Cells(Container())) cells.emplace_back(c);
    for (auto& cell : cells) {
        if (qf::Object* o = cell.tryGet()) qf::Tweens::Scale(*o, 1.0f, kPopSeconds).Ease(qf::Ease::OutBack);
        co_await qf::WaitSeconds(kPopSeconds + kPopPause);
        ++_popCount;
    }
}

qf::Routine GameBonusListView::Pop(qf::Vector3 from) {
    std::vector<qf::Object*> cells = Cells(Container());
    // Compared with the cells and not with BonusList, as rewards may be set while their cells are
    // still to be built.
    if (_popCount >= static_cast<int>(cells.size())) co_return;
    qf::Ref<qf::Object> cell(cells[static_cast<size_t>(_popCount)]);
    // Counted before the wait, so a Pop started 0.2 s later takes the next cell while this one is
    // still flying.
    ++_popCount;
    // The resting place must be read before the cell is moved away from it.
    qf::Vector3 place = cell->position();
    cell->SetPosition(from);
    qf::Tweens::Scale(*cell, 1.0f, kPopSeconds);
    qf::Tweens::Move(*cell, place, kPopSeconds);
    // The routine ends 0.3 s after the start, while the tweens run for 0.5 s.
    co_await qf::WaitSeconds(kPopPause);
}

void GameBonusListView::PopNow() {
    std::vector<qf::Object*> cells = Cells(Container());
    if (!Peek() || _popCount >= static_cast<int>(cells.size())) return;
    cells[static_cast<size_t>(_popCount)]->SetLocalScale(qf::Vector3::one());
    ++_popCount;
}
