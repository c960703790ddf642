#include "app/tune_credit.h"

#include <gtest/gtest.h>

namespace volmira {
namespace {

struct CreditCase {
  const char* credit;
  const char* artist;
  const char* album;
};

// The disk's credit lines in each of their forms, and lines that name less.
constexpr CreditCase credit_cases[] = {
    {"Music by KVR for Volmira in 2026", "KVR", "Volmira"},
    {"Music by KVR for Volmira, 2026.", "KVR", "Volmira"},
    {"Music by KVR for Volmira (c) 26", "KVR", "Volmira"},
    {"Music by KVR for Volmira  (c) 26", "KVR", "Volmira"},
    {"Music by KVR for Volmira - 2026", "KVR", "Volmira"},
    {"Tune by Two Names, 1987", "Two Names", ""},
    {"Unknown", "Unknown", ""},
    {"Someone   ", "Someone", ""},
    {"", "", ""},
};

TEST(TuneCredit, ReadsArtistAndAlbumFromTheCreditLine) {
  for (const CreditCase& tune : credit_cases) {
    const TuneCredit read = read_tune_credit(tune.credit);
    EXPECT_EQ(read.artist, tune.artist) << tune.credit;
    EXPECT_EQ(read.album, tune.album) << tune.credit;
  }
}

TEST(TuneCredit, TitlesLoseOnlyTheirRightPadding) {
  EXPECT_EQ(without_padding("Smoky Backroom Shuffle in A     "), "Smoky Backroom Shuffle in A");
  EXPECT_EQ(without_padding("  Centred  "), "  Centred");
  EXPECT_EQ(without_padding("    "), "");
}

}  // namespace
}  // namespace volmira
