#pragma once

#include <array>
#include <cstdint>

namespace volmira {

// What an embedded asset holds; each kind has one byte layout.
enum class AssetKind : uint8_t {
  tune,
  small_font,
  ball_frames,
  big_font,
  small_sprite,
  texture,
  skin,
  normal_strip,
  pressed_strip,
};

struct CatalogueEntry {
  uint16_t id;
  uint32_t size;  // bytes
  AssetKind kind;
};

// Identifiers of the assets that are not tunes.
constexpr uint16_t small_font_asset = 109;
constexpr uint16_t ball_frames_asset = 134;
constexpr uint16_t big_font_asset = 135;
constexpr uint16_t small_sprite_asset = 139;
constexpr uint16_t texture_asset = 142;
constexpr uint16_t skin_asset = 169;
constexpr uint16_t normal_strip_asset = 170;
constexpr uint16_t pressed_strip_asset = 171;

constexpr int asset_count = 34;

// Every embedded asset, in identifier order.
extern const std::array<CatalogueEntry, asset_count> asset_catalogue;

// The catalogue entry of this identifier, or nullptr when there is none.
const CatalogueEntry* find_catalogue_entry(uint16_t id);

}  // namespace volmira
