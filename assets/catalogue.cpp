/*
 * Holds the fixed list of embedded assets with their sizes and kinds, and looks entries up by
 * identifier. It describes the assets only; their bytes come from find_asset.
 */
#include "assets/catalogue.h"

namespace volmira {

// The row count must match asset_count: an extra row does not compile, while a missing one leaves
// a zeroed entry at the end, which would read as a tune with identifier 0.
const std::array<CatalogueEntry, asset_count> asset_catalogue = {{
    {101, 88778, AssetKind::tune},
    {102, 126410, AssetKind::tune},
    {103, 109762, AssetKind::tune},
    {104, 78025, AssetKind::tune},
    {small_font_asset, 768, AssetKind::small_font},
    {111, 118344, AssetKind::tune},
    {112, 142538, AssetKind::tune},
    {113, 128550, AssetKind::tune},
    {114, 91842, AssetKind::tune},
    {115, 80713, AssetKind::tune},
    {116, 204362, AssetKind::tune},
    {117, 139848, AssetKind::tune},
    {118, 114242, AssetKind::tune},
    {119, 91408, AssetKind::tune},
    {120, 95497, AssetKind::tune},
    {121, 123202, AssetKind::tune},
    {122, 51146, AssetKind::tune},
    {123, 107593, AssetKind::tune},
    {124, 121034, AssetKind::tune},
    {125, 129098, AssetKind::tune},
    {126, 138954, AssetKind::tune},
    {127, 127684, AssetKind::tune},
    {129, 71752, AssetKind::tune},
    {130, 159252, AssetKind::tune},
    {131, 61001, AssetKind::tune},
    {132, 99445, AssetKind::tune},
    {133, 96322, AssetKind::tune},
    {ball_frames_asset, 4096, AssetKind::ball_frames},
    {big_font_asset, 4608, AssetKind::big_font},
    {small_sprite_asset, 64, AssetKind::small_sprite},
    {texture_asset, 16476, AssetKind::texture},
    {skin_asset, 69048, AssetKind::skin},
    {normal_strip_asset, 3840, AssetKind::normal_strip},
    {pressed_strip_asset, 3840, AssetKind::pressed_strip},
}};

// A linear search, so gaps in the numbering are fine: 128 has no row and gives nullptr. The
// pointer leads into the constant table and is not the caller's to free.
const CatalogueEntry* find_catalogue_entry(uint16_t id) {
  for (const CatalogueEntry& entry : asset_catalogue) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

}  // namespace volmira
