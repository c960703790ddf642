#include "platform/linux_desktop/mpris_file_uri.h"

#include <gtest/gtest.h>

namespace volmira {
namespace {

// What a media control may send: only a file of this machine has a path.
TEST(LocalFilePath, IsTheDecodedPathOfALocalFileUriAndNothingForAnyOther) {
  const struct {
    const char* uri;
    std::optional<std::string> path;
  } cases[] = {
      {"file:///home/me/tunes/a.ym", "/home/me/tunes/a.ym"},
      {"file:///home/me/My%20Tunes/%C3%A9t%C3%A9.psg", "/home/me/My Tunes/été.psg"},
      {"file://localhost/tunes/a.ym", "/tunes/a.ym"},
      {"file://LocalHost/tunes/a.ym", "/tunes/a.ym"},
      {"FILE:///tunes/a.ym", "/tunes/a.ym"},
      {"file://elsewhere/tunes/a.ym", std::nullopt},
      {"https://example.org/a.ym", std::nullopt},
      {"/tunes/a.ym", std::nullopt},
      {"file:a.ym", std::nullopt},
      {"file:///tunes/a%00b.ym", std::nullopt},
      {"file:///tunes/a%2Fb.ym", std::nullopt},
      {"file:///tunes/a.ym#part", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(local_file_path(c.uri), c.path) << c.uri;
}

}  // namespace
}  // namespace volmira
