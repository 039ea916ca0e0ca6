#pragma once
// The job-type icon of a unit card: the sprite "job_<number>" of the atlas "Card".
#include <cstdint>

#include "core/job_quality_mapper.h"
#include "core/sprite_atlas_manager.h"

class JobTypeIcon {
public:
    // Null when the atlas or the sprite is missing.
    static const qf::Sprite* GetIcon(JobType jobType);
    static const qf::Sprite* GetIcon(int32_t jobType) { return GetIcon(static_cast<JobType>(jobType)); }
};
