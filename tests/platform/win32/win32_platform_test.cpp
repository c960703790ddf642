#include "platform/win32/win32_platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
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

// Takes the files handed over, on whichever thread they come, for a test to wait for.
class RecordingTaker : public HandOverTaker {
 public:
  struct Taken {
    std::vector<std::string> paths;
    uint64_t launch;
    std::thread::id thread;
  };

  HandOverAnswer hand_over(const std::vector<std::string>& paths, uint64_t launch) override {
    std::lock_guard lock(mutex_);
    taken_.push_back({paths, launch, std::this_thread::get_id()});
    arrived_.notify_all();
    return {true, {}};
  }

  // What was taken once `count` hand-overs have come, or after a few seconds.
  std::vector<Taken> wait_for(size_t count) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, std::chrono::seconds(5), [&] { return taken_.size() >= count; });
    return std::exchange(taken_, {});
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Taken> taken_;
};

// A hand-over's bytes: the launch order, least significant byte first, then `paths`.
std::string handed_bytes(uint64_t launch, const std::string& paths) {
  std::string bytes;
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(launch >> (8 * i)));
  return bytes + paths;
}

LRESULT send_handed(HWND window, ULONG_PTR mark, std::string& bytes) {
  COPYDATASTRUCT handed{mark, static_cast<DWORD>(bytes.size()), bytes.data()};
  return SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&handed));
}

// A second copy's files go to the taker with its launch order, off the window's
// thread and without a drop; a last path without its 0 byte, and a WM_COPYDATA of
// any other mark, are left out.
TEST_F(Win32PlatformTest, FilesHandedOverByASecondCopyGoToTheTakerWithTheirLaunch) {
  // Kept for the suite: the platform holds on to its taker.
  static RecordingTaker taker;
  platform->take_hand_overs(taker);
  const uint64_t launch = 0x01DB5E8F12345678u;
  std::string bytes =
      handed_bytes(launch, std::string("C:\\tunes\\a.ym\0C:\\b dir\\c.psg\0cut", 32));
  EXPECT_EQ(send_handed(window, handed_files_mark, bytes), TRUE);
  std::vector<RecordingTaker::Taken> taken = taker.wait_for(1);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].paths, (std::vector<std::string>{"C:\\tunes\\a.ym", "C:\\b dir\\c.psg"}));
  EXPECT_EQ(taken[0].launch, launch);
  EXPECT_NE(taken[0].thread, std::this_thread::get_id());
  Message message;
  while (platform->peek_message(message)) EXPECT_NE(message.kind, MessageKind::files_dropped);
  EXPECT_EQ(send_handed(window, handed_files_mark + 1, bytes), FALSE);
  // A hand-over of no files, which follows, is the only other to come.
  std::string nothing = handed_bytes(launch, "");
  send_handed(window, handed_files_mark, nothing);
  std::string last = handed_bytes(launch + 1, std::string("C:\\last.ym\0", 11));
  send_handed(window, handed_files_mark, last);
  taken = taker.wait_for(1);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].paths, std::vector<std::string>{"C:\\last.ym"});
  EXPECT_EQ(taken[0].launch, launch + 1);
}

// A second copy started without files hands over all the same, for the window to
// come to the front: nothing is taken and no drop follows, with bytes or without.
TEST_F(Win32PlatformTest, AHandOverOfNoFilesIsTakenWithoutADrop) {
  // Kept for the suite: the platform holds on to its taker.
  static RecordingTaker taker;
  platform->take_hand_overs(taker);
  char nothing[] = "";
  std::string launch_alone = handed_bytes(7, "");
  for (COPYDATASTRUCT handed : {COPYDATASTRUCT{handed_files_mark, 0, nothing},
                                COPYDATASTRUCT{handed_files_mark, 0, nullptr},
                                COPYDATASTRUCT{handed_files_mark, 8, launch_alone.data()}}) {
    EXPECT_EQ(SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&handed)), TRUE);
    Message message;
    while (platform->peek_message(message)) EXPECT_NE(message.kind, MessageKind::files_dropped);
  }
  std::string one = handed_bytes(8, std::string("C:\\one.ym\0", 10));
  send_handed(window, handed_files_mark, one);
  const std::vector<RecordingTaker::Taken> taken = taker.wait_for(1);
  ASSERT_EQ(taken.size(), 1u) << "only the hand-over of a file is taken";
  EXPECT_EQ(taken[0].launch, 8u);
}

// A launch started after this one stands after it, and each stands where it stands.
TEST(Win32LaunchOrder, ALaunchStartedLaterStandsAfter) {
  wchar_t program[MAX_PATH];
  ASSERT_NE(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
  std::wstring command = std::wstring(L"\"") + program + L"\" --gtest_list_tests";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION later{};
  ASSERT_TRUE(CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                             nullptr, nullptr, &startup, &later));
  EXPECT_GT(launch_order_of(later.hProcess), launch_order_of_this_process());
  EXPECT_EQ(launch_order_of(later.hProcess), launch_order_of(later.hProcess));
  TerminateProcess(later.hProcess, 0);
  CloseHandle(later.hThread);
  CloseHandle(later.hProcess);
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
