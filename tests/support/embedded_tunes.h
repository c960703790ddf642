#pragma once

#include <cstdint>
#include <vector>

#include "assets/asset_lookup.h"
#include "assets/catalogue.h"

namespace volmira {

// The catalogue's tunes that are embedded in this build, in identifier order.
inline std::vector<uint16_t> embedded_tune_ids() {
  std::vector<uint16_t> ids;
  for (const CatalogueEntry& entry : asset_catalogue) {
    if (entry.kind == AssetKind::tune && !find_asset(entry.id).empty()) ids.push_back(entry.id);
  }
  return ids;
}

}  // namespace volmira
