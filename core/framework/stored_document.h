#pragma once
// Stored documents (JSON texts in the key-value store) that cannot be read are set aside, not fatal:
// the text is kept under "<key>.corrupt" for inspection, the key is removed so its default applies,
// and the error "<key>: stored value unreadable, reset to default" is logged.
#include <string>

void SetAsideUnreadableDocument(const std::string& key, const std::string& text);
