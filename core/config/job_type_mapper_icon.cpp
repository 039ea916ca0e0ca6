// JobTypeMapper's icon lookup lives apart from the name tables so the mappers do not depend on the sprite manager.
#include <string>

#include "core/config/job_quality_mapper.h"
#include "core/media/sprite_atlas_manager.h"

const qf::Sprite* JobTypeMapper::GetIcon(JobType jobType) {
    std::string name = "job_" + std::to_string(static_cast<int32_t>(jobType));
    return SpriteAtlasManager::Instance().GetSprite("Card", name);
}
