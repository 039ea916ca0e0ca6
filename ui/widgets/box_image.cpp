/*
 * Looks up two icons for one item id; an image whose reference is empty is skipped, so either may
 * be left out.
 */
#include "ui/widgets/box_image.h"

#include "ui/bonus/game_bonus_views.h"
#include "ui/cards/soldier_view_utils.h"

void 宝箱图片设置::SetItemId(const std::string& itemId) {
    if (qf::UIImage* closed = 关闭.tryGet()) SoldierViewUtils::Show(*closed, GameBonusIconMapping::GetIcon(itemId));
    if (qf::UIImage* open = 开启.tryGet())
        SoldierViewUtils::Show(*open, GameBonusIconMapping::GetIcon(itemId, std::string("_open")));
}
