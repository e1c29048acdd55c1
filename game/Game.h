// The simulation, one fixed time step per frame: fires on request, drops falling bubbles, moves
// the flying one and, when it comes to rest, settles it, reloads the launcher, releases a
// completed cluster with everything that then hangs from nothing, and restarts level 0 when a
// resting bubble comes too low or the field is cleared. Refers to, and owns none of, the board,
// the aim and the feedback.
#pragma once

class AimControl;
class Board;
class Bubble;
class BubbleList;
class Feedback;

class Game {
  public:
    Game(Board* board, AimControl* aim, Feedback* feedback);

    void step(float dt);

  private:
    void fireIfRequested();
    void moveFallingBubbles(float dt);
    void moveFlyingBubble(float dt);
    void snapBack(Bubble* flying, const BubbleList& contacts);
    void land();
    void releaseCluster(const BubbleList& cluster);
    void restartIfTooLow();
    void restartIfCleared();

    AimControl* aim;
    Feedback* feedback;
    Board* board;
};
