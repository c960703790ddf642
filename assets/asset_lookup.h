#pragma once

#include <cstddef>
#include <cstdint>

namespace volmira {

// A read-only view of an embedded asset's bytes, valid for the life of the process.
struct AssetView {
  const uint8_t* data = nullptr;
  size_t size = 0;

  bool empty() const { return size == 0; }
};

// The bytes of the embedded asset with this identifier; an empty view for an
// identifier that is not embedded.
AssetView find_asset(uint16_t id);

}  // namespace volmira
