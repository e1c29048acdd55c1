/*
 * Gathers the window manager's state into one snapshot for drawing. chromeView collects the main
 * title, the soft keys and the popup, and has dialogView add the open dialog. Texts are copied and
 * rectangles come from the layout functions, so the result holds no pointers into windows.
 */
#include "ChromeView.h"

#include "ScreenLayout.h"
#include "WindowManager.h"

namespace coredll {
namespace {

DialogView dialogView(const Window& dialog) {
    DialogView view{};
    view.caption = dialog.title;
    view.bounds = clientRectOnScreen(dialog);
    view.doneButton = dialog.dialog->doneButton;
    view.doneButtonBounds = doneButtonBounds();
    for (const DialogControl& control : dialog.dialog->controls) {
        RECT bounds = control.bounds;
        // Control bounds are relative to the dialog's client area: with that area's left edge at
        // 10, a control at 6 is drawn at 16.
        bounds.left += view.bounds.left;
        bounds.right += view.bounds.left;
        bounds.top += view.bounds.top;
        bounds.bottom += view.bounds.top;
        view.controls.push_back(DialogControlView{bounds, control.text, control.iconResource});
    }
    return view;
}

} // namespace

ChromeView chromeView() {
    ChromeView view{};
    Window* main = findWindow(mainWindow());
    if (main != nullptr) {
        view.title = main->title;
    }
    HWND owner = nullptr;
    const std::vector<SoftKey>* keys = shownSoftKeys(&owner);
    for (int key = 0; key < 2; ++key) {
        view.softKeyBounds[key] = softKeyBounds(key);
        // A missing key leaves its label empty, while its bounds are filled in regardless.
        if (keys != nullptr && static_cast<std::size_t>(key) < keys->size()) {
            view.softKeys[key] = (*keys)[key].label;
        }
    }
    int popupKey = openPopupKey();
    view.popupOpen = popupKey >= 0;
    if (view.popupOpen) {
        for (const MenuCommand& item : (*keys)[popupKey].popup) {
            view.popupItems.push_back(item.text);
        }
        view.popupItemBounds = popupItemBounds(popupKey, view.popupItems.size());
    }
    Window* dialog = findWindow(openDialog());
    view.dialogOpen = dialog != nullptr;
    if (dialog != nullptr) {
        view.dialog = dialogView(*dialog);
    }
    return view;
}

} // namespace coredll
