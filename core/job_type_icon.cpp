/*
 * Builds the sprite name from the enum's number: value 3 looks up "job_3".
 */
#include "core/job_type_icon.h"

#include <string>

const qf::Sprite* JobTypeIcon::GetIcon(JobType jobType) {
    std::string name = "job_" + std::to_string(static_cast<int32_t>(jobType));
    return SpriteAtlasManager::Instance().GetSprite("Card", name);
}
