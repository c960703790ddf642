#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace volmira {

// Unpacks `size` bytes at `data` of a bare -lh5- stream, one with no archive header
// around it (as a VTX file holds its frames), through liblhasa, handing the unpacked
// bytes in order to `take`, a piece at a time, until `length` have come. Returns how
// many came: fewer when the stream ends or is damaged before.
size_t unpack_lh5_stream(const uint8_t* data, size_t size, size_t length,
                         const std::function<void(const uint8_t* bytes, size_t count)>& take);

}  // namespace volmira
