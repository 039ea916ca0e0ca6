/*
 * Writes and reads local date-times as text, where the millisecond part appears only when it is
 * not zero.
 */
#include "core/date_text.h"

std::string DateTimeText(const qf::LocalDateTime& t) {
    std::string text = t.ToText();
    if (t.millisecond != 0) {
        // Padding to three digits keeps the fixed width the reader expects: 7 becomes ".007".
        std::string ms = std::to_string(t.millisecond);
        while (ms.size() < 3) ms.insert(0, "0");
        text += "." + ms;
    }
    return text;
}

std::optional<qf::LocalDateTime> ParseDateTimeText(std::string_view text) {
    constexpr size_t kPlain = 19;  // "yyyy-MM-dd HH:mm:ss"
    int millisecond = 0;
    // Only a 23-character text with a dot at index 19 has a fraction.
    if (text.size() == kPlain + 4 && text[kPlain] == '.') {
        for (char c : text.substr(kPlain + 1)) {
            if (c < '0' || c > '9') return std::nullopt;
            millisecond = millisecond * 10 + (c - '0');
        }
        text = text.substr(0, kPlain);
    }
    qf::LocalDateTime t;
    if (!qf::LocalDateTime::TryParse(text, t)) return std::nullopt;
    t.millisecond = millisecond;
    return t;
}
