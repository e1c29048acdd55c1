/*
 * Runs modal dialogs from start to end without a user. DialogBoxIndirectParamW returns only when
 * its box is closed, so a test first fills a list of steps, and the idle handler runs the next one
 * whenever the dialog's loop has nothing to do. The dialog procedures log each message they are
 * given, and the test then checks the result, the number of waits and the log. Steps, counter and
 * log are shared by the whole file because plain callbacks cannot reach the fixture; a test that
 * opens a second box must reset the counter along with the steps.
 */
#include "WindowTestSupport.h"

#include "tests/support/DialogResources.h"

#include <functional>

namespace {

// What the user does, one step each time the dialog's loop waits for input.
std::vector<std::function<void()>>& steps() {
    static std::vector<std::function<void()>> pending;
    return pending;
}
// Index of the next step, and so also the number of waits that found one. The tests use it to
// check how long a box stayed open.
std::size_t waits = 0;

void runNextStep(coredll::IdleReason, DWORD) {
    if (waits < steps().size()) {
        // The counter moves on before the step is called, so a step that itself makes a loop wait
        // would run the following step and not itself again.
        steps()[waits++]();
        return;
    }
    ADD_FAILURE() << "the dialog was still open after every step";
    // Without this the modal loop would go on and the test would hang. No test expects -2, so the
    // result shows the forced end too.
    EndDialog(coredll::openDialog(), -2);
}

std::vector<wintest::Received>& dialogMessages() {
    static std::vector<wintest::Received> log;
    return log;
}

// Closes on IDOK and on WM_CLOSE (with 7), like the About box; everything else is left.
INT_PTR CALLBACK aboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before any decision, so the message that closes the box is in the log as well.
    dialogMessages().push_back({dialog, message, wParam, lParam});
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        // EndDialog's own nonzero result doubles as the answer "handled"; the value passed to it
        // becomes the result of DialogBoxIndirectParamW.
        return EndDialog(dialog, IDOK);
    }
    if (message == WM_CLOSE) {
        return EndDialog(dialog, 7);
    }
    // TRUE for WM_INITDIALOG leaves the choice of focus to the dialog manager. For other messages
    // FALSE asks for the default handling.
    return message == WM_INITDIALOG;
}

// Closes on IDOK only, leaving WM_CLOSE to the dialog manager.
INT_PTR CALLBACK okOnlyProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_CLOSE does not reach aboutProc here, so it is missing from the log too.
    return message == WM_CLOSE ? FALSE : aboutProc(dialog, message, wParam, lParam);
}

class DialogsTest : public wintest::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        steps().clear();
        waits = 0;
        dialogMessages().clear();
        coredll::setIdleHandler(runNextStep);
        // Type 5 is RT_DIALOG, the type runAbout looks under. Box 106 has a default push button
        // with id 7, which aboutProc does not act on.
        resources.add(5, 105, restest::aboutTemplate())
            .add(5, 106, restest::defaultButtonTemplate(7))
            .install();
        main = create(u"Vantrel");
    }
    // Blocks until the box is closed and returns the value given to EndDialog, so the steps have
    // to be in place before the call.
    INT_PTR runAbout(LPARAM parameter = 0, WORD dialog = 105, DLGPROC proc = aboutProc) {
        HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCE(dialog), RT_DIALOG);
        HGLOBAL loaded = LoadResource(nullptr, found);
        return DialogBoxIndirectParamW(nullptr, static_cast<LPCDLGTEMPLATE>(LockResource(loaded)),
                                       main, proc, parameter);
    }
    bool dialogGot(UINT message, WPARAM wParam) {
        for (const wintest::Received& entry : dialogMessages()) {
            // The whole wParam must match: for WM_COMMAND that is the notification code in the
            // high word as well as the id.
            if (entry.message == message && entry.wParam == wParam) {
                return true;
            }
        }
        return false;
    }
    // The button window that the command named: a child of the box, or null.
    HWND commandWindow(WORD id) {
        for (const wintest::Received& entry : dialogMessages()) {
            if (entry.message == WM_COMMAND && LOWORD(entry.wParam) == id && entry.lParam != 0) {
                HWND button = reinterpret_cast<HWND>(entry.lParam);
                const coredll::Window* window = coredll::findWindow(button);
                // The button may already be destroyed when a test asks after the box has closed,
                // so an unknown window passes. One that still exists must belong to the box that
                // logged the command.
                EXPECT_TRUE(window == nullptr || window->owner == entry.window);
                return button;
            }
        }
        return nullptr;
    }
    restest::ResourceImage resources;
    HWND main = nullptr;
};

TEST_F(DialogsTest, ClosesOnTheCaptionOkAndOnCloseButNotOnCancel) {
    struct Case {
        const char* name;
        std::vector<std::function<void()>> steps;
        INT_PTR result;
        std::size_t waits;
    };
    // The results come from aboutProc: IDOK, or 7 for WM_CLOSE. It leaves IDCANCEL alone, so the
    // last case needs a second wait to close. The tap at y = 10 lies above the box, whose top is
    // at 26.
    const Case cases[] = {
        {"caption OK", {coredll::pressDialogOk}, IDOK, 1},
        {"close", {coredll::closeDialog}, 7, 1},
        {"tap on the Done button", {[] { coredll::tapScreen(230, 10); }}, IDOK, 1},
        {"cancel, then OK",
         {[] { PostMessageW(coredll::openDialog(), WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0); },
          coredll::pressDialogOk},
         IDOK,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        steps() = c.steps;
        waits = 0;
        EXPECT_EQ(runAbout(), c.result);
        EXPECT_EQ(waits, c.waits);
        EXPECT_EQ(coredll::openDialog(), nullptr);
        EXPECT_FALSE(coredll::chromeView().dialogOpen);
    }
    // The log is not cleared between the cases, so the command from the last one is still in it.
    // This proves that the cancel did arrive and was ignored.
    EXPECT_TRUE(dialogGot(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0)));
}

// Return sends the default id (IDOK without a default push button) and Escape IDCANCEL, which the
// box ignores; the procedure sees the command instead of the key.
TEST_F(DialogsTest, ReturnSendsTheDefaultIdAndEscapeCancels) {
    // The key is captured by value because the step runs long after press has returned; a
    // reference would dangle.
    auto press = [](UINT key) { return [key] { coredll::pressKey(key, 0); }; };
    struct Case {
        const char* name;
        WORD dialog;
        std::vector<std::function<void()>> steps;
        std::size_t waits;
        WORD command; // what the key sent
    };
    // Return on box 106 sends 7, which does not close it, so OK has to follow and the count of
    // waits is 2.
    const Case cases[] = {
        {"Return", 105, {press(VK_RETURN)}, 1, IDOK},
        {"Escape, then OK", 105, {press(VK_ESCAPE), coredll::pressDialogOk}, 2, IDCANCEL},
        {"Return on a default button", 106, {press(VK_RETURN), coredll::pressDialogOk}, 2, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        steps() = c.steps;
        waits = 0;
        // Cleared for each case, so that a command found below was sent by this case's key.
        dialogMessages().clear();
        EXPECT_EQ(runAbout(0, c.dialog), IDOK);
        EXPECT_EQ(waits, c.waits);
        EXPECT_TRUE(dialogGot(WM_COMMAND, MAKEWPARAM(c.command, 0)));
        // Only the default button of box 106 has a window to name in lParam; the other commands
        // come without one.
        EXPECT_EQ(commandWindow(c.command) != nullptr, c.dialog == 106 && c.command == 7);
        EXPECT_FALSE(dialogGot(WM_KEYDOWN, VK_RETURN) || dialogGot(WM_KEYDOWN, VK_ESCAPE));
        // VK_RETURN and VK_ESCAPE have the same values as their characters, 13 and 27, so the
        // constants serve for WM_CHAR too.
        EXPECT_FALSE(dialogGot(WM_CHAR, VK_RETURN) || dialogGot(WM_CHAR, VK_ESCAPE));
    }
}

TEST_F(DialogsTest, TheBoxIsAnActiveOwnedPopupLaidOutFromTheTemplate) {
    // The checks are a step of their own because the box exists only while runAbout is blocked.
    steps() = {[this] {
                   HWND dialog = coredll::openDialog();
                   // A failed ASSERT leaves only this lambda. The loop goes on to the next step,
                   // which closes the box.
                   ASSERT_NE(dialog, nullptr);
                   EXPECT_EQ(coredll::findWindow(dialog)->owner, main);
                   EXPECT_EQ(coredll::zOrder().front(), dialog);
                   coredll::ChromeView view = coredll::chromeView();
                   ASSERT_TRUE(view.dialogOpen);
                   EXPECT_EQ(view.dialog.caption, u"About Vantrel");
                   EXPECT_TRUE(view.dialog.doneButton);
                   // 156 x 129 dialog units of 6/4 and 13/8 pixels, at the top of the work area.
                   EXPECT_EQ(view.dialog.bounds.top, 26);
                   EXPECT_EQ(view.dialog.bounds.right, 234);
                   // 129 x 13/8 is 209.6, and the fraction is dropped. The width comes out even:
                   // 156 x 6/4 = 234.
                   EXPECT_EQ(view.dialog.bounds.bottom, 26 + 209);
                   ASSERT_EQ(view.dialog.controls.size(), 3u);
                   EXPECT_EQ(view.dialog.controls[0].iconResource, 101);
                   EXPECT_EQ(view.dialog.controls[0].bounds.left, 18);
                   // Control bounds are in screen coordinates, so the box's own top of 26 is part
                   // of them.
                   EXPECT_EQ(view.dialog.controls[0].bounds.top, 26 + 19);
                   EXPECT_EQ(view.dialog.controls[1].text, u"Vantrel Version 1.0");
                   EXPECT_EQ(view.dialog.controls[1].iconResource, 0);
                   // Keys go to the box while it is open.
                   coredll::pressKey(VK_LEFT, 0x4B);
               },
               coredll::pressDialogOk};
    // Drops what was logged before the box opened, so the activations collected below belong to
    // this run alone.
    wintest::received().clear();
    EXPECT_EQ(runAbout(1234), IDOK);
    ASSERT_FALSE(dialogMessages().empty());
    EXPECT_TRUE(dialogGot(WM_INITDIALOG, 0));
    for (const wintest::Received& entry : dialogMessages()) {
        if (entry.message == WM_INITDIALOG) {
            // The last argument of DialogBoxIndirectParamW reaches the procedure as the lParam of
            // WM_INITDIALOG.
            EXPECT_EQ(entry.lParam, 1234);
        }
    }
    EXPECT_TRUE(dialogGot(WM_KEYDOWN, VK_LEFT));
    // The owner was deactivated for the box and activated again after it.
    std::vector<WPARAM> activations;
    for (const wintest::Received& entry : wintest::received()) {
        if (entry.window == main && entry.message == WM_ACTIVATE) {
            // The high word of this wParam tells whether the window is minimized; only the low
            // word holds the activation state.
            activations.push_back(LOWORD(entry.wParam));
        }
    }
    EXPECT_EQ(activations, (std::vector<WPARAM>{WA_INACTIVE, WA_ACTIVE}));
}

// On a 192-DPI screen the system font's base units are 12 and 26 pixels: the box and its controls
// are twice their size, below the taller taskbar.
TEST_F(DialogsTest, OnAHighResolutionScreenTheBoxGrowsWithTheSystemFont) {
    // SetUp made this window for the smaller screen, so it is replaced by one created after the
    // change of size.
    DestroyWindow(main);
    coredll::setScreenSize(480, 640, 192);
    main = create(u"Vantrel");
    steps() = {[] {
                   coredll::ChromeView view = coredll::chromeView();
                   ASSERT_TRUE(view.dialogOpen);
                   EXPECT_EQ(view.dialog.bounds.top, 52);
                   EXPECT_EQ(view.dialog.bounds.right, 468);
                   // 129 x 26/8 is 419.25, cut to 419, and 156 x 12/4 is 468 for the right edge.
                   EXPECT_EQ(view.dialog.bounds.bottom, 52 + 419);
                   ASSERT_EQ(view.dialog.controls.size(), 3u);
                   EXPECT_EQ(view.dialog.controls[0].bounds.left, 36);
                   // 39 is not twice the 19 of the small screen because fractions are dropped
                   // after scaling: 12 units give 12 x 13/8 = 19.5, cut to 19, but 12 x 26/8 = 39
                   // exactly.
                   EXPECT_EQ(view.dialog.controls[0].bounds.top, 52 + 39);
                   EXPECT_EQ(view.dialog.doneButtonBounds.left, 480 - 64);
               },
               coredll::pressDialogOk};
    EXPECT_EQ(runAbout(), IDOK);
    // Goes back to the 240 x 320 screen that the coordinates in the other tests are written for.
    coredll::setScreenSize(240, 320);
}

// The procedure hears WM_SETFONT, then WM_INITDIALOG first (never the box's WM_CREATE or WM_SIZE);
// a WM_CLOSE it leaves posts IDCANCEL rather than sending it.
TEST_F(DialogsTest, TheDialogManagersOrderOfMessagesAndItsPostedCancel) {
    // Both flags start as the opposite of what is expected, so the test fails if the step never
    // runs.
    bool cancelWhileClosing = true;
    bool cancelQueued = false;
    steps() = {[&] {
                   HWND dialog = coredll::openDialog();
                   dialogMessages().clear();
                   // SendMessageW returns only when the message has been handled, so a cancel that
                   // was sent rather than posted would be in the log by the next line.
                   SendMessageW(dialog, WM_CLOSE, 0, 0);
                   cancelWhileClosing = dialogGot(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0));
                   MSG message;
                   // PM_NOREMOVE leaves the command in the queue, so the box's loop can still
                   // deliver it for the check after the box has closed.
                   cancelQueued =
                       PeekMessageW(&message, dialog, WM_COMMAND, WM_COMMAND, PM_NOREMOVE) &&
                       message.wParam == MAKEWPARAM(IDCANCEL, 0);
               },
               coredll::pressDialogOk};
    // With aboutProc the WM_CLOSE would end the box with 7 and the dialog manager would never get
    // to post its cancel.
    EXPECT_EQ(runAbout(0, 105, okOnlyProc), IDOK);
    EXPECT_FALSE(cancelWhileClosing);
    EXPECT_TRUE(cancelQueued);
    EXPECT_TRUE(dialogGot(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0)));

    steps() = {coredll::pressDialogOk};
    waits = 0;
    dialogMessages().clear();
    EXPECT_EQ(runAbout(), IDOK);
    std::vector<UINT> first;
    for (const wintest::Received& entry : dialogMessages()) {
        first.push_back(entry.message);
    }
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first[0], static_cast<UINT>(WM_SETFONT));
    EXPECT_EQ(first[1], static_cast<UINT>(WM_INITDIALOG));
    EXPECT_FALSE(dialogGot(WM_CREATE, 0) || dialogGot(WM_SIZE, SIZE_RESTORED));
}

TEST_F(DialogsTest, ClosingTheOwnerOrQuittingEndsTheLoop) {
    steps() = {coredll::closeMainWindow};
    // Returning false leaves the message to the default handling; the only addition is the quit
    // message a program posts when its main window goes.
    wintest::behaviour() = [](HWND, UINT message, WPARAM, LPARAM) {
        if (message == WM_DESTROY) {
            PostQuitMessage(0);
        }
        return false;
    };
    // No EndDialog call gave a value here: the box went away with its owner, and the result is 0.
    EXPECT_EQ(runAbout(), 0);
    EXPECT_TRUE(coredll::mainWindowDestroyed());
    EXPECT_EQ(coredll::openDialog(), nullptr);
    MSG message;
    // The dialog's loop ends on the quit but must not swallow it, or the program's own loop would
    // never stop.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));

    // The first main window is gone, so the second run needs a new owner.
    main = create(u"Again");
    steps() = {[] { PostQuitMessage(4); }};
    waits = 0;
    EXPECT_EQ(runAbout(), 0);
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 4u); // left for the program's own loop
}

TEST_F(DialogsTest, BadTemplatesAndPointersFailWithoutAWindow) {
    std::vector<std::uint8_t> corrupt = restest::aboutTemplate();
    // Without its last six bytes the template breaks off before its data is complete.
    corrupt.resize(corrupt.size() - 6);
    resources.add(5, 107, corrupt).install();
    HGLOBAL loaded = LoadResource(nullptr, FindResourceW(nullptr, MAKEINTRESOURCE(107), RT_DIALOG));
    // Loading succeeds even so: the damage is found only when a box is built from the data.
    ASSERT_NE(loaded, nullptr);
    // The handle LoadResource gives is accepted in place of the locked pointer, as on the device.
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(loaded), main,
                                      aboutProc, 0),
              -1);
    // A well-formed template in ordinary memory is refused as well, because it is not part of a
    // loaded resource.
    std::vector<std::uint8_t> elsewhere = restest::aboutTemplate();
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(elsewhere.data()),
                                      main, aboutProc, 0),
              -1);
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, nullptr, main, aboutProc, 0), -1);
    // No message and no wait: the failures come before the procedure is called or a loop starts.
    EXPECT_TRUE(dialogMessages().empty());
    EXPECT_EQ(waits, 0u);

    // The same kind of call with an undamaged resource works, so the first -1 above came from the
    // damage and not from passing the handle.
    steps() = {coredll::pressDialogOk};
    HGLOBAL good = LoadResource(nullptr, FindResourceW(nullptr, MAKEINTRESOURCE(105), RT_DIALOG));
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(good), main,
                                      aboutProc, 0),
              IDOK);
    // The main window is not a dialog, so there is nothing to end.
    EXPECT_FALSE(EndDialog(main, 0));
}

} // namespace
