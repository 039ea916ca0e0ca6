#pragma once
// The shared short tip, gone by itself 2 s after it shows, and the generic title-and-text dialog.
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/view.h"

class DialogUtils {
public:
    static constexpr std::string_view kTipPopup = "简单文字提示";
    static constexpr std::string_view kTextDialogPopup = "TextDialogPopup";
    static constexpr float kTipSeconds = 2;

    // Shows the tip now (not queued). With blockClick nothing closes it early: it lasts its 2 s whatever is tapped or
    // pressed. ArgumentError when the template has no label (nothing is shown then).
    static qf::PopupHandle ShowTextTips(const std::string& message, bool blockClick);
    // Shows "TextDialogPopup" now with its first label `title` and its second `text`; onClose, when given, runs once
    // after the dialog has hidden. ArgumentError when the template has fewer than two labels.
    static qf::PopupHandle ShowTextDialog(const std::string& title, const std::string& text,
                                          std::function<void()> onClose = {});
};
