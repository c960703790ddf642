#pragma once

namespace volmira {

// A timed part of the Application: ticked on every idle tick of the message loop.
class ShowPart {
 public:
  virtual ~ShowPart() = default;
  virtual void tick() = 0;

  bool started = false;
};

}  // namespace volmira
