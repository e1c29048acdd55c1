#include "render/Scene.h"

#include "app/AimControl.h"
#include "game/Board.h"
#include "render/DrawList.h"
#include "render/Truncate.h"
#include "render/Viewport.h"

#include <cmath>

namespace {

// One magenta diamond on blue, and the 32-pixel red bubble less its last column.
constexpr RECT kBackgroundCell = {0, 129, 79, 207};
constexpr RECT kAimMarkCell = {128, 64, 159, 96};

// Distance of the launcher point above the board's bottom edge, in board units.
constexpr float kLauncherHeight = 32.0f;
// Half the side of an aim mark, in pixels whatever the scale.
constexpr float kAimMarkHalfSide = 4.0f;

} // namespace

Scene::Scene(Viewport* viewport, Board* board, AimControl* aim, DrawList* drawList)
    : viewport(viewport), board(board), drawList(drawList), aim(aim) {
}

void Scene::fill() {
    const float scale = viewport->getScale();
    drawList->clear();

    const int boardPixels = truncateToInt(512.0f * scale);
    drawList->add(kBackgroundCell, RECT{0, 0, boardPixels, boardPixels});

    // A full table takes no more entries: the rest of a crowded board need not be placed.
    for (const Bubble* bubble : board->bubbles()) {
        if (drawList->full()) {
            break;
        }
        viewport->queueBubble(*bubble);
    }

    const float farDistance =
        static_cast<float>(static_cast<double>(viewport->getBoardSize()) / 8.0);
    // Both marks lie on the aim's line: its sine and cosine are taken once.
    const double angle = aim->angleRadians();
    const double sine = std::sin(angle);
    const double cosine = std::cos(angle);
    addAimMark(farDistance, sine, cosine, scale);
    addAimMark(farDistance / 2.0f, sine, cosine, scale);
}

void Scene::addAimMark(float distance, double sine, double cosine, float scale) {
    const float boardSize = viewport->getBoardSize();
    const float dx = static_cast<float>(static_cast<double>(distance) * sine);
    const float dy = static_cast<float>(static_cast<double>(distance) * cosine);
    const float px = (boardSize / 2.0f + dx) * scale;
    const float py =
        static_cast<float>((static_cast<double>(boardSize) - static_cast<double>(kLauncherHeight) -
                            static_cast<double>(dy)) *
                           static_cast<double>(scale));
    const RECT destination = {
        truncateToInt(px - kAimMarkHalfSide), truncateToInt(py - kAimMarkHalfSide),
        truncateToInt(px + kAimMarkHalfSide), truncateToInt(py + kAimMarkHalfSide)};
    drawList->add(kAimMarkCell, destination);
}
