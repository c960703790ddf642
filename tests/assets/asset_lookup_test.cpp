#include "assets/asset_lookup.h"

#include <gtest/gtest.h>

namespace volmira {
namespace {

TEST(AssetLookup, AnIdentifierNotEmbeddedGivesAnEmptyView) {
  EXPECT_TRUE(find_asset(0).empty());
  EXPECT_TRUE(find_asset(100).empty());
  EXPECT_TRUE(find_asset(65535).empty());
}

}  // namespace
}  // namespace volmira
