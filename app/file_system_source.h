#pragma once

#include "platform/file_source.h"

namespace volmira {

// The files of the file system, read there and then on the caller's thread. It
// keeps nothing, so that any thread may read through it.
FileSource& file_system();

}  // namespace volmira
