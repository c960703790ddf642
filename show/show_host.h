#pragma once

#include "assets/pixel_image.h"
#include "show/control_flags.h"

namespace volmira {

// What the visual show uses of the Application: the pacing check, the control
// flags and the 286 × 236 skin framebuffer it draws into.
class ShowHost {
 public:
  virtual ~ShowHost() = default;
  virtual bool frame_due() = 0;
  // True when the host has every part draw (ShowPart::draw) before it shows the
  // skin, at each paint and snapshot: a show frame need then only move the show
  // on, and the pictures no paint shows are never made.
  virtual bool asks_for_pictures() { return false; }
  virtual ControlFlags& controls() = 0;
  virtual PixelImage& skin() = 0;
};

}  // namespace volmira
