// Program entry: brings the game up in a fixed order, runs the loop that gives window messages
// precedence over frames paced at 25 per second, and takes the display down at the end.
#include "app/AimControl.h"
#include "app/BoardPlacement.h"
#include "app/Frame.h"
#include "app/MainWindow.h"
#include "app/ShellState.h"
#include "device/Feedback.h"
#include "game/Board.h"
#include "game/Game.h"
#include "level/LevelLoader.h"
#include "render/Display.h"
#include "render/DrawList.h"
#include "render/Scene.h"
#include "render/Viewport.h"
#include "resources/resource.h"

#include <HandsetSdk.h>
#include <windows.h>

namespace {

constexpr LONGLONG kFramesPerSecond = 25;
constexpr float kBoardSize = 512.0f;
constexpr float kBubbleRadius = 32.0f;

// The board square and the back buffer as they were made; a rotation may outgrow them.
struct DisplayFit {
    int boardSide;
    int backBufferSide;
};

DisplayFit FitFor(const RECT& client) {
    int larger = client.right > client.bottom ? client.right : client.bottom;
    return {BoardSideFor(client), larger};
}

void CreateDisplay() {
    if (CreateDirectDraw(mainWindow)) {
        CreateSurfaces(mainWindow);
        LoadSpriteSheet();
    }
}

// After a display reset: when the client area no longer matches the board side or no longer fits
// the back buffer, the display and the Viewport are made again for it, so the picture follows
// the device into portrait or landscape. A display that never came up is not tried again.
void RefitDisplay(DisplayFit& fit, Viewport* viewport) {
    DisplayFit wanted = FitFor(clientRect);
    if (wanted.boardSide == fit.boardSide && wanted.backBufferSide <= fit.backBufferSide) {
        return;
    }
    if (directDraw != nullptr) {
        ReleaseDisplay();
        CreateDisplay();
    }
    fit = wanted;
    *viewport = Viewport(kBoardSize, kBubbleRadius, static_cast<float>(fit.boardSide), &drawList);
}

void SetOpticalMouseMode() {
    SmiOpticalMouseCapabilities capabilities{};
    SmiOpticalMouseGetCapabilities(&capabilities);
    if (capabilities.supportedModes != 0) {
        SmiOpticalMouseSetMode(SMI_OPTICAL_MOUSE_MODE_KEYS);
    }
}

void Dispatch(MSG& message, HACCEL accelerators) {
    if (!TranslateAcceleratorW(message.hwnd, accelerators, &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand) {
    SmiAccelerometerCapabilities accelerometerCapabilities{};
    hasAccelerometer = SmiAccelerometerGetCapabilities(&accelerometerCapabilities) == SMI_SUCCESS;
    rotationAngle = ReadRotationAngle();
    if (!CreateMainWindow(instance, showCommand)) {
        return 0;
    }
    CreateDisplay();
    HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCE(IDR_ACCELERATORS));
    bool running = true;
    DisplayFit fit = FitFor(clientRect);
    ComputeBoardOffset();
    LONGLONG nextFrameTime = 0;
    LONGLONG now = 0;
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    const LONGLONG ticksPerFrame = frequency.QuadPart / kFramesPerSecond;

    Viewport* viewport =
        new Viewport(kBoardSize, kBubbleRadius, static_cast<float>(fit.boardSide), &drawList);
    AimControl* aim = new AimControl();
    Feedback* feedback = new Feedback();
    Board board;
    Game* game = new Game(&board, aim, feedback);
    loadLevel(&board, 0);
    Scene scene(viewport, &board, aim, &drawList);
    SetOpticalMouseMode();
    inputAim = aim;

    MSG message{};
    int exitCode = 0;
    TiltVector rotatedTilt{0.0f, 0.0f, 0.0f};
    while (running) {
        if (!windowActive) {
            BOOL result = GetMessageW(&message, nullptr, 0, 0);
            if (result == -1) {
                // Nothing can ever arrive: no message was retrieved, so none is dispatched.
                break;
            }
            running = result != 0;
            exitCode = running ? exitCode : static_cast<int>(message.wParam);
            Dispatch(message, accelerators);
            continue;
        }
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            running = message.message != WM_QUIT;
            exitCode = running ? exitCode : static_cast<int>(message.wParam);
            Dispatch(message, accelerators);
            continue;
        }
        LARGE_INTEGER counter{};
        QueryPerformanceCounter(&counter);
        now = counter.QuadPart;
        if (nextFrameTime > now) {
            Sleep(0);
            continue;
        }
        if (displayReset) {
            displayReset = false;
            RefitDisplay(fit, viewport);
        }
        RunFrame(aim, game, &scene, rotatedTilt);
        nextFrameTime = now + ticksPerFrame;
    }

    inputAim = nullptr;
    ReleaseDisplay();
    delete game;
    delete feedback;
    delete aim;
    delete viewport;
    return exitCode;
}
