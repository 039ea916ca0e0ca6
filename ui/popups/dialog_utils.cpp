/*
 * Fetches a popup by name, fills in its texts and shows it at once. Both functions fill the copy
 * before ShowNow, through a helper that destroys it and passes the error on if filling fails. The
 * caller gets the handle back.
 */
#include "ui/popups/dialog_utils.h"

#include <memory>
#include <utility>

#include "engine/base/errors.h"
#include "engine/object/object.h"

namespace {

// Hides and removes a copy that could not be filled, so a template fault leaves nothing behind on screen.
void Discard(const qf::PopupHandle& popup) {
    // The copy may already be gone, so the handle is tested first.
    if (qf::UIPopup* p = popup.tryGet()) qf::Destroy(p->object());
}

template <class Fill>
void FillOrDiscard(const qf::PopupHandle& popup, Fill&& fill) {
    try {
        fill(*popup);
    } catch (...) {
        Discard(popup);
        // Rethrown after the clean-up, so the caller still learns of the error and never reaches
        // ShowNow.
        throw;
    }
}

}  // namespace

qf::PopupHandle DialogUtils::ShowTextTips(const std::string& message, bool blockClick) {
    qf::PopupHandle tip = qf::Popups::Get(kTipPopup);
    FillOrDiscard(tip, [&](qf::UIPopup& p) {
        p.SetLabelTexts({message});
        p.autoHideDelay = kTipSeconds;
        if (blockClick) p.SetCloseWays(false, false, false, false, false);
    });
    tip->ShowNow();
    return tip;
}

qf::PopupHandle DialogUtils::ShowTextDialog(const std::string& title, const std::string& text,
                                            std::function<void()> onClose) {
    qf::PopupHandle dialog = qf::Popups::Get(kTextDialogPopup);
    FillOrDiscard(dialog, [&](qf::UIPopup& p) {
        // Checked before any text is set or any listener is added.
        if (p.labels.size() < 2)
            throw qf::ArgumentError("popup \"" + p.object().name() + "\" needs two labels, has " +
                                    std::to_string(p.labels.size()));
        p.SetLabelTexts({title, text});
        if (onClose) {
            // Once: a dialog shown again later must not run it twice.
            auto pending = std::make_shared<std::function<void()>>(std::move(onClose));
            p.hideFinished.Add([pending] {
                if (!*pending) return;
                // Moved out and cleared before the call, so a callback that leads to another hide
                // finds nothing left to run.
                auto fn = std::move(*pending);
                *pending = nullptr;
                fn();
            });
        }
    });
    dialog->ShowNow();
    return dialog;
}
