#include "assets/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "assets/asset_lookup.h"
#include "assets/button_strip.h"

namespace volmira {
namespace {

TEST(Catalogue, ListsThirtyFourAssetsInIdentifierOrder) {
  EXPECT_EQ(asset_catalogue.size(), 34u);
  EXPECT_TRUE(std::is_sorted(asset_catalogue.begin(), asset_catalogue.end(),
                             [](const auto& a, const auto& b) { return a.id <= b.id; }));
  EXPECT_EQ(std::count_if(asset_catalogue.begin(), asset_catalogue.end(),
                          [](const auto& e) { return e.kind == AssetKind::tune; }),
            26);
  EXPECT_EQ(asset_catalogue.front().id, 101);
  EXPECT_EQ(asset_catalogue.back().id, 171);
}

TEST(Catalogue, NonTuneAssetsHaveTheirKindAndSize) {
  struct Case {
    uint16_t id;
    AssetKind kind;
    uint32_t size;
  };
  for (const Case& c :
       {Case{109, AssetKind::small_font, 768}, Case{134, AssetKind::ball_frames, 4096},
        Case{135, AssetKind::big_font, 4608}, Case{139, AssetKind::small_sprite, 64},
        Case{142, AssetKind::texture, 16476}, Case{169, AssetKind::skin, 69048},
        Case{170, AssetKind::normal_strip, 3840}, Case{171, AssetKind::pressed_strip, 3840}}) {
    const CatalogueEntry* entry = find_catalogue_entry(c.id);
    ASSERT_NE(entry, nullptr) << c.id;
    EXPECT_EQ(entry->kind, c.kind) << c.id;
    EXPECT_EQ(entry->size, c.size) << c.id;
  }
  EXPECT_EQ(find_catalogue_entry(114)->size, 91842u);
  EXPECT_EQ(find_catalogue_entry(116)->size, 204362u);
  EXPECT_EQ(strip_bytes, 3840u);
}

TEST(Catalogue, EveryEmbeddedAssetHasItsCatalogueSize) {
  for (const CatalogueEntry& entry : asset_catalogue) {
    const AssetView asset = find_asset(entry.id);
    if (!asset.empty()) {
      EXPECT_EQ(asset.size, entry.size) << "asset " << entry.id;
    }
  }
}

TEST(Catalogue, NoIdentifierOutsideTheCatalogueIsEmbedded) {
  for (uint32_t id = 0; id <= 0xFFFF; ++id) {
    if (find_catalogue_entry(static_cast<uint16_t>(id)) != nullptr) continue;
    ASSERT_TRUE(find_asset(static_cast<uint16_t>(id)).empty()) << id;
  }
}

uint32_t read_field(const AssetView& asset, size_t offset, size_t bytes) {
  uint32_t value = 0;
  for (size_t i = 0; i < bytes; ++i)
    value |= static_cast<uint32_t>(asset.data[offset + i]) << (8 * i);
  return value;
}

// The header of each indexed image, field by field.
TEST(Catalogue, IndexedImagesHaveTheirHeaderFields) {
  struct Field {
    size_t offset;
    size_t bytes;
    uint32_t texture;
    uint32_t skin;
  };
  constexpr Field fields[] = {
      {0, 2, 0x4D5F, 0x4D5F},  // "_M"
      {2, 4, 16476, 69048},   {6, 2, 0, 0},      {8, 2, 0, 0},      {10, 4, 90, 1078},
      {14, 4, 40, 40},        {18, 4, 128, 286}, {22, 4, 128, 236}, {26, 2, 1, 1},
      {28, 2, 8, 8},          {30, 4, 0, 0},     {34, 4, 0, 0},     {38, 4, 2834, 2834},
      {42, 4, 2834, 2834},    {46, 4, 9, 0},     {50, 4, 9, 0},
  };
  const AssetView texture = find_asset(texture_asset);
  const AssetView skin = find_asset(skin_asset);
  for (const Field& field : fields) {
    if (!texture.empty()) {
      EXPECT_EQ(read_field(texture, field.offset, field.bytes), field.texture) << field.offset;
    }
    if (!skin.empty()) {
      EXPECT_EQ(read_field(skin, field.offset, field.bytes), field.skin) << field.offset;
    }
  }
}

}  // namespace
}  // namespace volmira
