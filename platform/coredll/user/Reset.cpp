/*
 * Puts the user services back by calling each part's own reset, the window table first.
 */
#include "Reset.h"

#include "MessageQueue.h"
#include "ScreenLayout.h"
#include "WindowManager.h"
#include "coredll/registry/Registry.h"

namespace coredll {

void resetWindowSystem() {
    resetWindows();
    resetClasses();
    resetMessageQueue();
    resetRegistry();
    closePopup();
    resetRotation();
}

} // namespace coredll
