#include "app/whole_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace volmira {
namespace {

struct NumberCase {
  const char* text;
  std::optional<int32_t> as_signed;
  std::optional<uint32_t> as_unsigned;
};

// What every option parser builds on: the whole text, in range of the type, or nothing.
TEST(WholeNumber, AcceptsOnlyTheWholeTextInRangeOfTheType) {
  const NumberCase cases[] = {
      {"42", 42, 42u},
      {"", std::nullopt, std::nullopt},
      {"+1", std::nullopt, std::nullopt},
      {" 1", std::nullopt, std::nullopt},
      {"12x", std::nullopt, std::nullopt},
      {"-1", -1, std::nullopt},
      {"4294967295", std::nullopt, 4294967295u},
      {"4294967296", std::nullopt, std::nullopt},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(parse_whole_number<int32_t>(c.text), c.as_signed);
    EXPECT_EQ(parse_whole_number<uint32_t>(c.text), c.as_unsigned);
  }
}

}  // namespace
}  // namespace volmira
