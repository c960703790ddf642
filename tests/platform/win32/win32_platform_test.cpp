#include "platform/win32/win32_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/silent_sound_device.h"

namespace volmira {
namespace {

constexpr char window_name[] = "Volmira Win32 test";

// One window for the whole suite: the window procedure reaches the one platform
// object, and a class registers once per process.
class Win32PlatformTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform = new Win32Platform(*new SilentSoundDevice);
    ASSERT_TRUE(platform->register_window_class(window_name));
    ASSERT_TRUE(platform->create_window(window_name, {40, 30}, 286, 236));
    window = FindWindowA(window_name, window_name);
    ASSERT_NE(window, nullptr);
  }

  void SetUp() override { drain(); }

  static void drain() {
    Message message;
    while (platform->peek_message(message)) {
    }
  }

  static Win32Platform* platform;
  static HWND window;
};

Win32Platform* Win32PlatformTest::platform = nullptr;
HWND Win32PlatformTest::window = nullptr;

struct Translation {
  const char* name;
  UINT message;
  WPARAM first;
  LPARAM second;
  MessageKind kind;
  uint32_t delivered_first;
  uint32_t delivered_second;
};

constexpr LPARAM repeated_key = LPARAM{1} << 30;

// Every message the window procedure hands on, with what the application gets.
TEST_F(Win32PlatformTest, EveryWindowMessageReachesTheApplicationAsItsOwnKind) {
  const Translation cases[] = {
      {"WM_PAINT", WM_PAINT, 0, 0, MessageKind::paint, 0, 0},
      {"WM_CLOSE", WM_CLOSE, 0, 0, MessageKind::close, 0, 0},
      {"WM_ACTIVATEAPP(1)", WM_ACTIVATEAPP, 1, 0, MessageKind::activate_app, 1, 0},
      {"WM_ACTIVATEAPP(7)", WM_ACTIVATEAPP, 7, 0, MessageKind::activate_app, 1, 0},
      {"WM_ACTIVATEAPP(0)", WM_ACTIVATEAPP, 0, 0, MessageKind::activate_app, 0, 0},
      {"WM_ERASEBKGND", WM_ERASEBKGND, 0, 0, MessageKind::erase_background, 0, 0},
      {"WM_LBUTTONDOWN", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 200),
       MessageKind::left_button_down, 0, pack_position(12, 200)},
      {"WM_LBUTTONUP", WM_LBUTTONUP, 0, MAKELPARAM(285, 3), MessageKind::left_button_up, 0,
       pack_position(285, 3)},
      {"WM_MOUSEMOVE", WM_MOUSEMOVE, 0, MAKELPARAM(140, 235), MessageKind::mouse_move, 0,
       pack_position(140, 235)},
      {"WM_MOUSEMOVE left of the window", WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-3, 7),
       MessageKind::mouse_move, 0, 0xFFFDu | 7u << 16},
      {"WM_KEYDOWN Escape", WM_KEYDOWN, VK_ESCAPE, 1, MessageKind::key_down, key_escape, 0},
      {"WM_KEYDOWN media next", WM_KEYDOWN, VK_MEDIA_NEXT_TRACK, 1, MessageKind::key_down,
       key_media_next, 0},
      {"WM_KEYDOWN Q", WM_KEYDOWN, 'Q', 1, MessageKind::key_down, key_other, 0},
      {"WM_TIMER", WM_TIMER, 0, 0, MessageKind::other, 0, 0},
  };
  for (const Translation& c : cases) {
    SCOPED_TRACE(c.name);
    SendMessageA(window, c.message, c.first, c.second);
    // The window system may send messages of its own meanwhile: those are others.
    Message message;
    ASSERT_TRUE(platform->peek_message(message));
    while (c.kind != MessageKind::other && message.kind == MessageKind::other) {
      ASSERT_TRUE(platform->peek_message(message));
    }
    EXPECT_EQ(message.kind, c.kind);
    EXPECT_EQ(message.first, c.delivered_first);
    EXPECT_EQ(message.second, c.delivered_second);
    drain();
  }
}

TEST_F(Win32PlatformTest, AKeyHeldDownIsOnePress) {
  SendMessageA(window, WM_KEYDOWN, 'Z', 1);
  SendMessageA(window, WM_KEYDOWN, 'Z', 1 | repeated_key);
  SendMessageA(window, WM_KEYDOWN, 'Z', 1 | repeated_key);
  Message message;
  ASSERT_TRUE(platform->peek_message(message));
  EXPECT_EQ(message.kind, MessageKind::key_down);
  EXPECT_EQ(message.first, key_z);
  while (platform->peek_message(message)) EXPECT_NE(message.kind, MessageKind::key_down);
}

// Messages sent one after the other arrive in order, one for one; a run of others
// counts as one.
TEST_F(Win32PlatformTest, MessagesArriveInTheOrderTheyWereSent) {
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 2));
  SendMessageA(window, WM_TIMER, 0, 0);
  SendMessageA(window, WM_TIMER, 0, 0);
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(3, 4));
  SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 6));
  const std::vector<MessageKind> expected = {MessageKind::left_button_down, MessageKind::other,
                                             MessageKind::mouse_move, MessageKind::left_button_up};
  std::vector<MessageKind> kinds;
  Message message;
  while (platform->peek_message(message)) {
    // Whatever the window system sent before the first one is not the test's.
    if (!kinds.empty() || message.kind != MessageKind::other) kinds.push_back(message.kind);
  }
  ASSERT_GE(kinds.size(), expected.size());
  kinds.resize(expected.size());
  EXPECT_EQ(kinds, expected);
}

TEST_F(Win32PlatformTest, APostedQuitArrivesAsTheQuitMessage) {
  platform->post_quit();
  Message message;
  ASSERT_TRUE(platform->peek_message(message));
  EXPECT_EQ(message.kind, MessageKind::quit);
}

// The application asks to minimise at every message until the window is activated
// again: once the window was restored, the repeated requests leave it be, and the
// first request after a show minimises again.
TEST_F(Win32PlatformTest, OneMinimiseForEachRequestUntilTheWindowIsShownAgain) {
  platform->show_window();
  platform->minimize_window();
  EXPECT_TRUE(IsIconic(window));
  ShowWindow(window, SW_RESTORE);
  platform->minimize_window();
  platform->minimize_window();
  EXPECT_FALSE(IsIconic(window));
  platform->show_window();
  platform->minimize_window();
  EXPECT_TRUE(IsIconic(window));
  ShowWindow(window, SW_RESTORE);
  platform->show_window();
}

// A second copy's files arrive as a drop; a last path without its 0 byte, and a
// WM_COPYDATA of any other mark, are left out.
TEST_F(Win32PlatformTest, FilesHandedOverByASecondCopyArriveAsADrop) {
  static const char paths[] = "C:\\tunes\\a.ym\0C:\\b dir\\c.psg\0cut";
  COPYDATASTRUCT handed{handed_files_mark, sizeof paths - 1, const_cast<char*>(paths)};
  EXPECT_EQ(SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&handed)), TRUE);
  // The window system's own messages may come first.
  bool dropped = false;
  Message message;
  while (!dropped && platform->peek_message(message)) {
    dropped = message.kind == MessageKind::files_dropped;
  }
  EXPECT_TRUE(dropped);
  EXPECT_EQ(platform->take_dropped_paths(),
            (std::vector<std::string>{"C:\\tunes\\a.ym", "C:\\b dir\\c.psg"}));
  drain();
  COPYDATASTRUCT other{handed_files_mark + 1, sizeof paths - 1, const_cast<char*>(paths)};
  EXPECT_EQ(SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&other)), FALSE);
  while (platform->peek_message(message)) EXPECT_NE(message.kind, MessageKind::files_dropped);
  EXPECT_TRUE(platform->take_dropped_paths().empty());
}

// A second copy started without files hands over all the same, for the window to
// come to the front: no drop follows, with bytes or without.
TEST_F(Win32PlatformTest, AHandOverOfNoFilesIsTakenWithoutADrop) {
  char nothing[] = "";
  for (COPYDATASTRUCT handed : {COPYDATASTRUCT{handed_files_mark, 0, nothing},
                                COPYDATASTRUCT{handed_files_mark, 0, nullptr}}) {
    EXPECT_EQ(SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&handed)), TRUE);
    Message message;
    while (platform->peek_message(message)) EXPECT_NE(message.kind, MessageKind::files_dropped);
  }
}

// A change of density is kept for the scaled window, as the whole scale nearest
// to it, and the window resizes about its centre to a new surface.
TEST_F(Win32PlatformTest, ADensityChangeIsKeptAndTheWindowResizesAboutItsCentre) {
  EXPECT_EQ(platform->density_scale(), 0);
  RECT suggested{0, 0, 429, 354};
  SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(platform->density_scale(), 1);
  SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(platform->density_scale(), 2);
  const Point before = platform->window_origin();
  platform->resize_window(572, 472);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right - client.left, 572);
  EXPECT_EQ(client.bottom - client.top, 472);
  const Point after = platform->window_origin();
  EXPECT_EQ(after.x, before.x - 143);
  EXPECT_EQ(after.y, before.y - 118);
  // The new surface holds a whole frame of the new size.
  const std::vector<uint32_t> pixels(572 * 472, 0x00123456);
  platform->present(pixels.data(), 572, 472);
  platform->resize_window(286, 236);
}

}  // namespace
}  // namespace volmira
