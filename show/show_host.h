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
  virtual ControlFlags& controls() = 0;
  virtual PixelImage& skin() = 0;
};

}  // namespace volmira
