/*
 * Turns local date-times into text and back, adding or accepting a three-digit fraction after the
 * plain 19 characters.
 */
#include "core/framework/date_text.h"

#include <cstdio>

std::string DateTimeText(const qf::LocalDateTime& t) {
    std::string text = t.ToText();
    if (t.millisecond != 0) {
        char ms[16];
        std::snprintf(ms, sizeof ms, ".%03d", static_cast<int>(t.millisecond));
        text += ms;
    }
    return text;
}

std::optional<qf::LocalDateTime> ParseDateTimeText(std::string_view text) {
    constexpr size_t kPlain = 19;  // "yyyy-MM-dd HH:mm:ss"
    int millisecond = 0;
    if (text.size() == kPlain + 4 && text[kPlain] == '.') {
        for (char c : text.substr(kPlain + 1)) {
            if (c < '0' || c > '9') return std::nullopt;
            // Reads the digits as a whole number: ".045" gives 45 milliseconds.
            millisecond = millisecond * 10 + (c - '0');
        }
        text = text.substr(0, kPlain);
    }
    qf::LocalDateTime t;
    if (!qf::LocalDateTime::TryParse(text, t)) return std::nullopt;
    // Set after TryParse, which is only given the text before the dot.
    t.millisecond = millisecond;
    return t;
}
