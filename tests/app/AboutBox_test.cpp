/*
 * Checks the About box from inside its own modal loop. ShowAboutBox does not return while the box
 * is open, so the test installs an idle handler first, and that handler inspects the box, sends it
 * messages and finally closes it. The handler and the test share closer and checkedOpenBox: one
 * names the closing message for the round, the other proves that the handler ran.
 */
#include "app/AboutBox.h"

#include "app/MainWindow.h"
#include "app/ShellState.h"
#include "coredll/user/ChromeView.h"
#include "coredll/user/IdleHook.h"
#include "coredll/user/Reset.h"
#include "coredll/user/ScreenLayout.h"
#include "coredll/user/WindowManager.h"

#include <gtest/gtest.h>

namespace {

struct Message {
    UINT message;
    WPARAM wParam;
};

// What the first wait of the box's loop does: the messages that must leave the box open, then
// the one that must close it.
const Message* closer = nullptr;
// Set once the handler has finished, so a second wait in the same round means the box failed to
// close.
bool checkedOpenBox = false;

void actOnTheOpenBox(coredll::IdleReason, DWORD) {
    HWND dialog = coredll::openDialog();
    if (dialog == nullptr || closer == nullptr || checkedOpenBox) {
        ADD_FAILURE() << "no box to act on, or it outlived its closing message";
        // Ends the box by force, since the modal loop could otherwise wait forever and hang the
        // test run.
        EndDialog(dialog, 0);
        return;
    }
    // Full screen below the taskbar, a Done button in the caption, an empty menu bar, owned by
    // the main window.
    coredll::ChromeView chrome = coredll::chromeView();
    RECT area = coredll::workArea();
    EXPECT_EQ(std::vector<LONG>({chrome.dialog.bounds.left, chrome.dialog.bounds.top,
                                 chrome.dialog.bounds.right, chrome.dialog.bounds.bottom}),
              std::vector<LONG>({area.left, area.top, area.right, area.bottom}));
    EXPECT_TRUE(chrome.dialog.doneButton);
    EXPECT_EQ(chrome.dialog.caption, u"About Vantrel");
    EXPECT_TRUE(chrome.softKeys[0].empty() && chrome.softKeys[1].empty());
    EXPECT_EQ(coredll::findWindow(dialog)->owner, mainWindow);

    // The command id sits in the low word of wParam. MAKEWPARAM(0, IDOK) therefore carries id 0
    // and must not close the box, although IDOK appears in its high word.
    const Message leftOpen[] = {
        {WM_COMMAND, IDCANCEL}, {WM_COMMAND, MAKEWPARAM(IDCANCEL, 1)},
        {WM_COMMAND, 203},      {WM_COMMAND, MAKEWPARAM(0, IDOK)},
        {WM_LBUTTONDOWN, 0},    {WM_KEYDOWN, VK_RETURN},
    };
    for (const Message& m : leftOpen) {
        // The procedure is called directly, so its return value can be checked as well as its
        // effect on the box.
        EXPECT_EQ(AboutDialogProc(dialog, m.message, m.wParam, 0), FALSE)
            << m.message << " " << m.wParam;
        EXPECT_EQ(coredll::openDialog(), dialog) << m.message << " " << m.wParam;
    }
    EXPECT_EQ(AboutDialogProc(dialog, closer->message, closer->wParam, 0), TRUE);
    EXPECT_EQ(coredll::openDialog(), nullptr);
    checkedOpenBox = true;
}

TEST(AboutBox, IsAFullScreenBoxThatOnlyIdokAndCloseEnd) {
    // The second entry has a non-zero notification code in the high word, which must not stop IDOK
    // from closing the box.
    const Message closers[] = {
        {WM_COMMAND, IDOK}, {WM_COMMAND, MAKEWPARAM(IDOK, 1)}, {WM_CLOSE, 0}};
    for (const Message& c : closers) {
        SCOPED_TRACE(c.message);
        coredll::resetWindowSystem();
        coredll::setScreenSize(240, 320);
        ASSERT_TRUE(CreateMainWindow(GetModuleHandleW(nullptr), SW_SHOW));
        // Must be installed before ShowAboutBox, which blocks until the handler ends the box.
        coredll::setIdleHandler(actOnTheOpenBox);
        closer = &c;
        checkedOpenBox = false;
        ShowAboutBox(mainWindow);
        EXPECT_TRUE(checkedOpenBox);
        EXPECT_EQ(coredll::openDialog(), nullptr);
        // Closing the box must leave its owner window in place.
        EXPECT_NE(coredll::findWindow(mainWindow), nullptr);
    }
    // closer points into the local array, so it is cleared before that array goes out of scope.
    closer = nullptr;
    coredll::resetWindowSystem();
}

} // namespace
