#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/utf8_path.h"
#include "tests/support/fresh_folder.h"
#include "tools/files/file_bytes.h"
#include "tools/files/png_file.h"
#include "tools/files/wav_file.h"

namespace volmira {
namespace {

// The tools' writers and readers take UTF-8 paths, and a file gets the name it was
// given, on Windows too, where a narrow path is read in the ANSI code page and these
// letters are not in it.
TEST(Utf8FileNames, EachWriterNamesItsFileAsGivenAndReadsItBack) {
  const std::filesystem::path dir =
      fresh_folder("Utf8FileNames", "Writers") / path_of_utf8("Музыка");
  std::filesystem::create_directories(dir);
  const std::string folder = utf8_of_path(dir) + "/";
  const std::vector<uint8_t> bytes = {1, 2, 3, 4};
  const uint32_t pixel = 0x123456;
  struct Writer {
    const char* name;
    std::function<bool(const std::string&)> write;
  };
  const Writer writers[] = {
      {"тема.ym", [&](const std::string& path) { return write_file_parts(path, {bytes}); }},
      {"тема.wav",
       [&](const std::string& path) {
         return write_wav_stream(path, {}, [&](const SoundSink& sink) { sink(bytes.data(), 4); });
       }},
      {"тема.png", [&](const std::string& path) { return write_png(path, &pixel, 1, 1); }},
  };
  std::set<std::string> written;
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.name);
    EXPECT_TRUE(writer.write(folder + writer.name));
    written.insert(writer.name);
  }
  std::set<std::string> listed;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    listed.insert(utf8_of_path(entry.path().filename()));
  EXPECT_EQ(listed, written);

  std::vector<uint8_t> read;
  EXPECT_EQ(read_file_bytes(folder + "тема.ym", read), std::nullopt);
  EXPECT_EQ(read, bytes);
  std::vector<uint32_t> pixels;
  int width = 0;
  int height = 0;
  EXPECT_TRUE(read_png(folder + "тема.png", pixels, width, height));
  EXPECT_EQ(pixels, std::vector<uint32_t>{pixel});
}

}  // namespace
}  // namespace volmira
