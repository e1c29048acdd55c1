// What a frame shows: the background, every bubble of the board in list order, and two aim marks
// on the launcher's aim line. fill rebuilds the draw list from scratch each frame.
#pragma once

class AimControl;
class Board;
class DrawList;
class Viewport;

class Scene {
  public:
    Scene(Viewport* viewport, Board* board, AimControl* aim, DrawList* drawList);

    void fill();

  private:
    // One mark at distance along the aim, given the sine and cosine of its angle.
    void addAimMark(float distance, double sine, double cosine, float scale);

    Viewport* viewport;
    Board* board;
    DrawList* drawList;
    AimControl* aim;
};
