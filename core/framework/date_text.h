#pragma once
// Local date-times in stored documents: "yyyy-MM-dd HH:mm:ss", with ".fff" added when the time has
// milliseconds, so that a value written and read back is the same instant.
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/wall_clock.h"

std::string DateTimeText(const qf::LocalDateTime& t);
// Nothing when the text is in neither form.
std::optional<qf::LocalDateTime> ParseDateTimeText(std::string_view text);
