/*
 * Holds the embedded scroll text to its asset file and to the format the scroller reads: a % and a
 * digit form a code that is not shown, and the character after it is. The counts tie together, as
 * 1038 shown characters and 32 codes of two characters make 1102.
 */
#include "show/scroll_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

namespace volmira {
namespace {

constexpr std::string_view shown_characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 !(),-./:";
constexpr std::string_view escape_digits = "123589";

TEST(ScrollText, IsTheTextFileByteForByte) {
  // Binary mode keeps line ends untranslated, so the true bytes are compared.
  std::ifstream file(VOLMIRA_SOURCE_DIR "/assets/scroll_text.txt", std::ios::binary);
  ASSERT_TRUE(file);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(std::string_view(scroll_text), bytes);
}

TEST(ScrollText, FollowsTheScrollerFormat) {
  const std::string_view text(scroll_text);
  ASSERT_EQ(text.size(), 1102u);
  EXPECT_EQ(text.find_first_not_of(' '), 17u) << "17 leading spaces";
  EXPECT_EQ(text.substr(17, 2), "%1");
  EXPECT_EQ(text.size() - 1 - text.find_last_not_of(' '), 15u) << "15 trailing spaces";

  int escapes = 0;
  int shown = 0;
  std::set<char> codes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      ASSERT_LT(i + 2, text.size()) << "an escape code needs its digit and a shown character";
      ASSERT_NE(escape_digits.find(text[i + 1]), std::string_view::npos) << i;
      ASSERT_NE(shown_characters.find(text[i + 2]), std::string_view::npos) << i;
      codes.insert(text[i + 1]);
      ++escapes;
      // Skips the digit only; the character after it goes through the loop as a shown one.
      ++i;
      continue;
    }
    ASSERT_NE(shown_characters.find(text[i]), std::string_view::npos)
        << "character " << int{text[i]} << " at " << i;
    // The big font has 64 glyphs from character 32 on, so a character above 95 would index past
    // it.
    ASSERT_GE(text[i], 32);
    ASSERT_LE(text[i], 95);
    ++shown;
  }
  EXPECT_EQ(escapes, 32);
  EXPECT_EQ(shown, 1038);
  EXPECT_EQ(codes, (std::set<char>{'1', '2', '3', '5', '8', '9'}));
}

// Each phrase must stand unbroken: a code set inside it would fail the search.
TEST(ScrollText, NamesTheDiskAndTheChip) {
  const std::string_view text(scroll_text);
  for (std::string_view words : {"VOLMIRA BY KVR", "AY-3-8912", "YM2149", "ZX SPECTRUM 128K",
                                 "GENERAL INSTRUMENT", "YAMAHA"}) {
    EXPECT_NE(text.find(words), std::string_view::npos) << words;
  }
}

}  // namespace
}  // namespace volmira
