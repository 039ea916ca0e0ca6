#pragma once
// Reward icons, one reward cell and the list of cells that reward popups and the results screen show.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/game_bonus.h"
#include "engine/content/template.h"
#include "engine/object/component.h"
#include "engine/object/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/view.h"

class GameBonusIconMapping {
public:
    // The icon of an item: the sprite the item row names (its icon name, plus `suffix` when given) in the row's
    // atlas. None for an id without a row, a missing atlas or a missing sprite.
    static std::optional<qf::UISpriteName> GetIcon(const std::string& id, const std::optional<std::string>& suffix = {});
    // Shows the icon on the image, or clears it when there is none; true when an icon was found.
    static bool ShowIcon(qf::UIImage& image, const std::string& id);
};

// One reward: its icon and `prefix` followed by the amount.
class GameBonusItemView : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "GameBonusItemView";

    qf::Ref<qf::UIImage> icon;
    qf::Ref<qf::UIText> text;
    // Shown when the reward's item has no icon.
    std::shared_ptr<const qf::SpriteAtlas> defaultIconAtlas;
    std::string defaultIcon;
    std::string prefix;

    const std::optional<GameBonus>& Bonus() const { return _bonus; }
    void SetBonus(const GameBonus& bonus);

    template <class V>
    void Describe(V& v) {
        v("icon", icon);
        v("text", text);
        v("defaultIconAtlas", defaultIconAtlas);
        v("defaultIcon", defaultIcon);
        v("prefix", prefix);
    }

private:
    std::optional<GameBonus> _bonus;
};

// The cells of a reward list, built in the frame after SetData, optionally grown in one by one or popped out by a
// trigger.
class GameBonusListView : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "GameBonusListView";

    std::vector<GameBonus> BonusList;
    // The cell template: its root carries a GameBonusItemView.
    std::shared_ptr<const qf::Template> itemTemplate;
    // Parent of the cells; cell i is its i-th child (the view's own object when unset).
    qf::Ref<qf::Object> container;
    // After building, every cell grows from 0 in turn (0.5 s out-back, then 0.3 s).
    bool scaleAnimate = false;
    // Cells start at scale 0 and show only when popped.
    bool hideOnCreate = false;

    static constexpr float kPopSeconds = 0.5f;
    static constexpr float kPopPause = 0.3f;

    // Removes the cells at once and builds the new ones in the next frame.
    void SetData(const std::vector<GameBonus>& bonusList);
    // A cell is left to pop.
    bool Peek() const { return _popCount < static_cast<int>(BonusList.size()); }
    bool AllPopped() const { return _popCount == static_cast<int>(BonusList.size()); }
    int popCount() const { return _popCount; }
    // Pops the next cell out of `from` (world position): scale to 1 and back to its place over 0.5 s, then 0.3 s.
    qf::Routine Pop(qf::Vector3 from);
    // Shows the next cell at once, in its place.
    void PopNow();
    // Grows every cell in turn.
    qf::Routine StartAnimationCo();
    // Builds the pending cells now (the next frame's work), so callers may read them in the same frame.
    void BuildNow();

    qf::Object& Container() { return container ? *container : object(); }

    template <class V>
    void Describe(V& v) {
        v("itemTemplate", itemTemplate);
        v("container", container);
        v("scaleAnimate", scaleAnimate);
        v("hideOnCreate", hideOnCreate);
    }
    void OnUpdate() override;

private:
    int _popCount = 0;
    bool _dataDirty = false;
};
