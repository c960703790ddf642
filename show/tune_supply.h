#pragma once

#include <memory>
#include <string>

#include "show/tune_list.h"

namespace volmira {

// Where the transport gets the tune files it plays: the lists, once listed, and each
// tune, once read. Called on the main thread, in show frames: nothing here waits
// on a file, and nothing the transport lets go of is freed in a show frame.
class TuneSupply {
 public:
  virtual ~TuneSupply() = default;
  // The next list listed, in the order given; null when none is new.
  virtual std::unique_ptr<TuneList> take_list() = 0;
  // Takes back a list the transport no longer plays, to free it elsewhere.
  virtual void retire(std::unique_ptr<TuneList> list) = 0;
  // The tune of `file`, once read, or null while it is read; `ahead` (empty for
  // none) is read next, ahead of its time. The tune returned stays readable until a
  // later call returns another: the transport stops the player before it asks for
  // another tune.
  virtual const ReadTune* tune(const std::string& file, const std::string& ahead) = 0;
};

}  // namespace volmira
