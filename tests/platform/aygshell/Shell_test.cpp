/*
 * Checks the shell helpers that dress a dialog and track activation. The first test opens a modal
 * dialog, which blocks its caller, so an idle handler copies the chrome's state and presses OK
 * while the dialog is up; the expectations then read that copy. The second test calls the
 * activation and setting-change helpers directly, with records of the device's size and of the
 * host's.
 */
#include "tests/platform/coredll/user/WindowTestSupport.h"

#include "tests/support/DialogResources.h"

#include <aygshell.h>

namespace {

INT_PTR CALLBACK fullScreenProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        SHINITDLGINFO info{SHIDIM_FLAGS, dialog,
                           SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN |
                               SHIDIF_EMPTYMENU};
        EXPECT_TRUE(SHInitDialog(&info));
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        // This value becomes the result of DialogBoxIndirectParamW, which the test compares with
        // IDOK.
        return EndDialog(dialog, IDOK);
    }
    return FALSE;
}

coredll::ChromeView seenWhileOpen;

void lookThenPressOk(coredll::IdleReason, DWORD) {
    // The copy has to come first, because the press leads to EndDialog.
    seenWhileOpen = coredll::chromeView();
    coredll::pressDialogOk();
}

class ShellTest : public wintest::WindowTest {};

TEST_F(ShellTest, InitDialogMakesAFullScreenBoxWithDoneAndAnEmptyMenuBar) {
    HWND main = create(u"Vantrel");
    SHMENUBARINFO bar{};
    bar.cbSize = 36;
    bar.hwndParent = main;
    bar.dwFlags = SHCMBF_EMPTYBAR;
    ASSERT_TRUE(SHCreateMenuBar(&bar));

    // Without the caption OK button in the template, the Done button comes from SHInitDialog.
    std::vector<std::uint8_t> plain = restest::aboutTemplate();
    // The template opens with four style bytes and four extended-style bytes; byte 7 is the top
    // one of the latter, where the caption OK flag sits.
    plain[7] = 0;
    restest::ResourceImage resources;
    resources.add(5, 105, plain).install();
    coredll::setIdleHandler(lookThenPressOk);
    HGLOBAL loaded = LoadResource(nullptr, FindResourceW(nullptr, MAKEINTRESOURCE(105), RT_DIALOG));
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, static_cast<LPCDLGTEMPLATE>(LockResource(loaded)),
                                      main, fullScreenProc, 0),
              IDOK);
    ASSERT_TRUE(seenWhileOpen.dialogOpen);
    EXPECT_TRUE(seenWhileOpen.dialog.doneButton);
    EXPECT_EQ(seenWhileOpen.dialog.bounds.top, 26);
    EXPECT_EQ(seenWhileOpen.dialog.bounds.right, 240);
    EXPECT_EQ(seenWhileOpen.dialog.bounds.bottom, 294);
    EXPECT_TRUE(seenWhileOpen.softKeys[0].empty());
    EXPECT_FALSE(SHInitDialog(nullptr));
}

TEST_F(ShellTest, ActivationHelpersCheckTheDeviceSizeOfTheRecord) {
    HWND main = create(u"Vantrel");
    SHACTIVATEINFO info{};
    info.cbSize = 12;
    EXPECT_TRUE(SHHandleWMActivate(main, MAKEWPARAM(WA_ACTIVE, 0), 0, &info, 0));
    EXPECT_EQ(info.fActive, 1u);
    // The low word alone holds the state: this wParam is 0x10000, non-zero as a whole, yet must
    // count as inactive.
    EXPECT_TRUE(SHHandleWMActivate(main, MAKEWPARAM(WA_INACTIVE, 1), 0, &info, 0));
    EXPECT_EQ(info.fActive, 0u);
    EXPECT_TRUE(SHHandleWMSettingChange(main, SETTINGCHANGE_RESET, 0, &info));

    SHACTIVATEINFO hostSized{};
    hostSized.cbSize = sizeof(SHACTIVATEINFO);
    EXPECT_FALSE(SHHandleWMActivate(main, WA_ACTIVE, 0, &hostSized, 0));
    EXPECT_FALSE(SHHandleWMSettingChange(main, 0, 0, nullptr));
    EXPECT_TRUE(SHInitExtraControls());
}

} // namespace
