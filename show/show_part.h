#pragma once

namespace volmira {

// A timed part of the Application: ticked on every idle tick of the message loop.
class ShowPart {
 public:
  virtual ~ShowPart() = default;
  virtual void tick() = 0;
  // Brings the skin up to the last show frame's picture where the frame left it
  // undrawn; called by a host that asks for pictures before it shows the skin.
  virtual void draw() {}

  bool started = false;
};

}  // namespace volmira
