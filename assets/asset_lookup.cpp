#include "assets/asset_lookup.h"

namespace {

// Laid down by the generated embedded_assets.S, one row per file assets/data/<id>.bin.
struct EmbeddedAsset {
  uint64_t id;
  const uint8_t* begin;
  const uint8_t* end;
};

}  // namespace

extern "C" const EmbeddedAsset volmira_asset_table[];
extern "C" const uint64_t volmira_asset_count;

namespace volmira {

AssetView find_asset(uint16_t id) {
  for (uint64_t i = 0; i < volmira_asset_count; ++i) {
    const EmbeddedAsset& asset = volmira_asset_table[i];
    if (asset.id == id) return {asset.begin, static_cast<size_t>(asset.end - asset.begin)};
  }
  return {};
}

}  // namespace volmira
