// QUENVALE's notebook on a private headless sway: the screen shows the
// pixels the memory desktop renders for the same window, title bar and
// all (grim), sharp on an output of scale 2, at its own size and under
// the program's name; a held key repeats; the virtual pointer and keyboard turn a page, tick a check
// box and type into the entry field; a drag of PM's title bar moves the
// window; a menu opens as a pop-up and a click outside closes it; the
// compositor's close ends the program with its configuration saved; a
// file dragged from another client lands in the Objects page's list, and
// so does an object dragged out of the shell host's folder view (the
// layer's own drag between two processes); and an idle process sleeps.
#include <errno.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "corner_config.h"
#include "desktop/desktop.h"
#include "desktop/wayland/wayland_desktop.h"
#include "drag_source_process.h"
#include "engine_state.h"
#include "gpi/pixel_buffer.h"
#include "notebook.h"
#include "notebook_ids.h"
#include "pm/controls/notebook_layout.h"
#include "pm/test_support.h"
#include "pm/window_manager.h"
#include "profile_path.h"
#include "program_folder.h"
#include "startup.h"
#include "wake_ups.h"
#include "x11_server.h"
#include "wps/host_client.h"
#include "wps/path_bridge.h"
#include "wayland_fixture.h"

namespace {

using namespace std::chrono_literals;

ULONG TopPageId(HWND notebook) {
  return LONGFROMMR(WinSendMsg(notebook, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_TOP, 0)));
}

std::string Text(HWND hwnd) {
  char text[256] = {};
  WinQueryWindowText(hwnd, sizeof text, text);
  return text;
}

using notebook_test::Picture;

// A rectangle of the compositor's screen, taken by grim as PPM.
std::optional<Picture> Screenshot(const std::string& display, const std::filesystem::path& file, int x, int y,
                                  int width, int height) {
  std::string command = "WAYLAND_DISPLAY='" + display + "' grim -t ppm -g '" + std::to_string(x) + "," +
                        std::to_string(y) + " " + std::to_string(width) + "x" + std::to_string(height) + "' '" +
                        file.string() + "'";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int max = 0;
  Picture p;
  in >> magic >> p.width >> p.height >> max;
  in.get();
  if (magic != "P6" || max != 255 || p.width <= 0 || p.height <= 0) return std::nullopt;
  std::vector<unsigned char> rgb(static_cast<size_t>(p.width) * p.height * 3);
  in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  if (!in) return std::nullopt;
  for (size_t i = 0; i < rgb.size(); i += 3) p.pixels.push_back(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  return p;
}

class NotebookOnWayland : public wayland_test::WaylandTest {
 protected:
  void SetUp() override {
    WaylandTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    auto root = notebook_test::use_fresh_program_folder();
    ASSERT_TRUE(root);
    m_root = *root;
    setenv("OS2_DESKTOP", "wayland", 1);
    ASSERT_STREQ(os2::desktop::desktop().backend_name(), "wayland");
    ASSERT_TRUE(QuenvaleStart());
    m_started = true;
    m_surface = os2::pm::wm().find_ours(FrameWindow)->desktop_id;
    ASSERT_TRUE(PumpUntil([&] { return View().has_value(); })) << "the notebook never showed";
    WinSetActiveWindow(HWND_DESKTOP, FrameWindow);
    os2::pm::test::pump_until_idle();
  }
  void TearDown() override {
    for (pid_t child : m_children) x11_test::end_process(child);
    if (m_started) QuenvaleStop();
    std::error_code ignored;
    if (!m_root.empty()) std::filesystem::remove_all(m_root, ignored);
  }

  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds wait = 10s) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    while (true) {
      os2::pm::test::pump_until_idle(0, &m_quit);
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(5ms);
    }
  }

  // The notebook as sway shows it, once mapped.
  std::optional<wayland_test::SwayView> View() {
    auto views = wayland_test::sway_views(sway());
    if (!views) return std::nullopt;
    for (const auto& v : *views)
      if (v.pid == getpid() && v.visible) return v;
    return std::nullopt;
  }
  std::optional<Picture> Shown() {
    auto v = View();
    if (!v) return std::nullopt;
    return Screenshot(sway().wayland_display(), m_root / "shown.ppm", v->x, v->y, v->width, v->height);
  }
  // Pixels on the screen that differ from `expected` (-1: no picture).
  long Differing(const Picture& expected, std::string* first = nullptr) {
    auto shown = Shown();
    if (!shown || shown->width != expected.width || shown->height != expected.height) return -1;
    long differ = 0;
    for (size_t i = 0; i < shown->pixels.size(); ++i)
      if (shown->pixels[i] != expected.pixels[i] && !differ++ && first)
        *first = std::to_string(i % shown->width) + "," + std::to_string(i / shown->width);
    return differ;
  }
  Picture Painted() {
    auto pixels = os2::desktop::desktop().surface_pixels(m_surface);
    Picture p{pixels->width(), pixels->height(), {}};
    for (const auto& px : pixels->pixels()) p.pixels.push_back(px);
    return p;
  }

  // A desktop point as a point on the compositor's screen: the window is
  // where sway put it, PM's frame where PM keeps it.
  std::pair<int, int> OnScreen(POINTL at) {
    SWP frame;
    WinQueryWindowPos(FrameWindow, &frame);
    auto v = View();
    return {v->x + at.x - frame.x, v->y + frame.y + frame.cy - 1 - at.y};
  }
  POINTL Middle(HWND hwnd) {
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    POINTL at{swp.cx / 2, swp.cy / 2};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &at, 1);
    return at;
  }
  void MoveTo(POINTL at) {
    auto [x, y] = OnScreen(at);
    input().move_to(x, y, kScreenWidth, kScreenHeight);
  }
  void ClickAt(POINTL at, uint32_t button = wayland_test::VirtualInput::kLeft) {
    MoveTo(at);
    PumpUntil([&] { return os2::desktop::desktop().pointer().x == at.x; });
    input().button(button, true);
    input().button(button, false);
  }
  // The headless compositor draws the cursor into the screen: out of the
  // way of a comparison of our pixels.
  void PointerAway() { input().move_to(kScreenWidth - 1, kScreenHeight - 1, kScreenWidth, kScreenHeight); }
  HWND Item(int page, ULONG id) { return WinWindowFromID(PageTable[page].hwndPage, id); }
  void TurnTo(int page) {
    HWND notebook = WinWindowFromID(ClientWindow, ID_NOTEBOOK);
    auto layout = os2::pm::controls::notebook_layout_of(notebook);
    ASSERT_GT(layout.tabs.size(), static_cast<size_t>(page));
    const auto& tab = layout.tabs[page];
    POINTL at{(tab.left + tab.right) / 2, (tab.bottom + tab.top) / 2};
    WinMapWindowPoints(notebook, HWND_DESKTOP, &at, 1);
    ClickAt(at);
    ASSERT_TRUE(PumpUntil([&] { return TopPageId(notebook) == PageTable[page].pageId; }));
  }
  // Our pop-ups showing on the compositor.
  int PopupsShown() {
    auto* desk = dynamic_cast<os2::desktop::wayland::WaylandDesktop*>(&os2::desktop::desktop());
    int shown = 0;
    for (auto id : desk->stacking()) {
      auto info = desk->surface_info(id);
      shown += info && info->popup && info->visible;
    }
    return shown;
  }

  // Programs beside the notebook, with the test's environment.
  pid_t Spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) == 0 ? pid : -1;
  }
  int Run(const std::vector<std::string>& argv) {
    pid_t pid = Spawn(argv);
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::filesystem::path m_root;
  std::vector<pid_t> m_children;
  bool m_started = false;
  bool m_quit = false;
  os2::desktop::WindowId m_surface = 0;
};

TEST_F(NotebookOnWayland, ScreenShowsWhatTheMemoryDesktopRendersTitleBarAndAll) {
  auto memory = notebook_test::memory_rendering(QV_MEMORY_RENDER, m_root / "memory.pixels");
  ASSERT_TRUE(memory) << "the memory desktop's rendering did not come";
  std::string first;
  long differ = -1;
  PumpUntil([&] { return (differ = Differing(*memory, &first)) == 0; });
  EXPECT_EQ(differ, 0) << "first at " << first;

  // A repaint after a change reaches the screen too.
  WinSetWindowText(FrameWindow, "Quenvale on Wayland");
  EXPECT_TRUE(PumpUntil([&] { return View() && View()->title == "Quenvale on Wayland"; }));
  EXPECT_TRUE(PumpUntil([&] { return Differing(Painted()) == 0; })) << Differing(Painted()) << " pixels differ";
}

TEST_F(NotebookOnWayland, ClicksAndKeysTickACheckBoxTypeIntoTheEntryAndTurnAPage) {
  HWND check = Item(PAGE_WINDOWLIST, ID_TRIGGER_ALT);
  HWND entry = Item(PAGE_WINDOWLIST, ID_SUBSTRING_ENTRY);
  ASSERT_NE(check, NULLHANDLE);
  ASSERT_NE(entry, NULLHANDLE);
  USHORT before = SHORT1FROMMR(WinSendMsg(check, BM_QUERYCHECK, 0, 0));
  ClickAt(Middle(check));
  EXPECT_TRUE(PumpUntil([&] { return SHORT1FROMMR(WinSendMsg(check, BM_QUERYCHECK, 0, 0)) != before; }));

  ClickAt(Middle(entry));
  ASSERT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP) == entry; }));
  for (uint32_t sym : {XKB_KEY_n, XKB_KEY_e, XKB_KEY_w, XKB_KEY_s}) input().key(sym, 0);
  EXPECT_TRUE(PumpUntil([&] { return Text(entry) == "news"; })) << Text(entry);

  TurnTo(PAGE_OPTIONS);
  PointerAway();
  EXPECT_TRUE(PumpUntil([&] { return Differing(Painted()) == 0; })) << Differing(Painted()) << " pixels differ";
}

// Each pixel as a square of `scale` pixels: what a sharp (not smoothed)
// rendering at an output scale shows.
Picture Enlarged(const Picture& p, int scale) {
  Picture out{p.width * scale, p.height * scale, {}};
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.pixels.push_back(p.pixels[(y / scale) * p.width + x / scale]);
  return out;
}

// On an output of scale 2 the compositor gets a buffer of twice the size
// with every pixel PM paints doubled, not a smoothed enlargement.
TEST_F(NotebookOnWayland, OutputOfScaleTwoShowsEveryPixelSharp) {
  Picture painted = Painted();
  ASSERT_TRUE(sway().message("output HEADLESS-1 mode 2560x1600 scale 2"));
  struct Back {
    ~Back() { sway().message("output HEADLESS-1 mode 1280x800 scale 1"); }
  } back;
  ASSERT_TRUE(PumpUntil([&] { return os2::desktop::desktop().screen_size().cx == kScreenWidth; }));
  PointerAway();
  WinInvalidateRect(FrameWindow, nullptr, TRUE);
  Picture sharp = Enlarged(painted, 2);
  std::string first;
  long differ = -1;
  PumpUntil([&] { return (differ = Differing(sharp, &first)) == 0; });
  EXPECT_EQ(differ, 0) << "first at " << first;
}

// The notebook's frame is not for sizing: the compositor shows it at PM's
// size (floating, not tiled to the output), under the program's name.
TEST_F(NotebookOnWayland, FixedFrameShowsAtItsOwnSizeUnderTheProgramsName) {
  auto v = View();
  ASSERT_TRUE(v);
  SWP frame;
  WinQueryWindowPos(FrameWindow, &frame);
  EXPECT_EQ(v->width, frame.cx);
  EXPECT_EQ(v->height, frame.cy);
  EXPECT_EQ(v->app_id, program_invocation_short_name);
}

// The compositor leaves repeating to clients: a held key types again at
// the seat's rate until it is let go.
TEST_F(NotebookOnWayland, HeldKeyRepeatsUntilLetGo) {
  HWND entry = Item(PAGE_WINDOWLIST, ID_SUBSTRING_ENTRY);
  ClickAt(Middle(entry));
  ASSERT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP) == entry; }));
  ASSERT_TRUE(input().key_state(XKB_KEY_x, true));
  EXPECT_TRUE(PumpUntil([&] { return Text(entry).size() >= 4; })) << Text(entry);
  ASSERT_TRUE(input().key_state(XKB_KEY_x, false));
  input().sync();
  os2::pm::test::pump_until_idle();
  std::string typed = Text(entry);
  EXPECT_EQ(typed, std::string(typed.size(), 'x'));
  // Longer than the seat's repeat delay: nothing more comes.
  std::this_thread::sleep_for(800ms);
  os2::pm::test::pump_until_idle();
  EXPECT_EQ(Text(entry), typed);
}

TEST_F(NotebookOnWayland, DragOfTheTitleBarMovesTheWindow) {
  auto before = View();
  ASSERT_TRUE(before);
  // Half way along the title bar, below the frame's top edge.
  SWP frame;
  WinQueryWindowPos(FrameWindow, &frame);
  POINTL title{frame.x + frame.cx / 2, frame.y + frame.cy - 12};
  MoveTo(title);
  ASSERT_TRUE(PumpUntil([&] { return os2::desktop::desktop().pointer().y == title.y; }));
  input().button(wayland_test::VirtualInput::kLeft, true);
  ASSERT_TRUE(PumpUntil([&] { return os2::desktop::desktop().pointer().buttons != 0; }));
  auto [x, y] = OnScreen(title);
  // The compositor takes the move on from PM's request, which travels on
  // another connection than the virtual pointer's: the window follows the
  // pointer from whichever motion comes after it.
  for (int step = 1; step <= 10; ++step) {
    input().move_to(x - 10 * step, y + 5 * step, kScreenWidth, kScreenHeight);
    os2::pm::test::pump_until_idle();
  }
  input().button(wayland_test::VirtualInput::kLeft, false);
  std::optional<wayland_test::SwayView> after;
  EXPECT_TRUE(PumpUntil([&] {
    after = View();
    return after && after->x < before->x && after->y > before->y && after->x >= before->x - 100 &&
           after->y <= before->y + 50;
  })) << (after ? std::to_string(after->x) + "," + std::to_string(after->y) : "gone");
}

TEST_F(NotebookOnWayland, MenuOpensAsAPopupAndAClickOutsideClosesIt) {
  TurnTo(PAGE_OBJECTS);
  HWND list = Item(PAGE_OBJECTS, ID_OBJECTLIST);
  ASSERT_NE(list, NULLHANDLE);
  ClickAt(Middle(list), wayland_test::VirtualInput::kRight);
  ASSERT_TRUE(PumpUntil([&] { return PopupsShown() == 1; }));
  // Outside every window of ours: the compositor ends the grab.
  auto v = View();
  input().move_to(v->x + v->width + 40, v->y + 20, kScreenWidth, kScreenHeight);
  input().button(wayland_test::VirtualInput::kLeft, true);
  input().button(wayland_test::VirtualInput::kLeft, false);
  EXPECT_TRUE(PumpUntil([&] { return PopupsShown() == 0; }));
}

TEST_F(NotebookOnWayland, CompositorCloseEndsTheProgramWithItsConfigurationSaved) {
  HWND check = Item(PAGE_WINDOWLIST, ID_TRIGGER_ALT);
  USHORT before = SHORT1FROMMR(WinSendMsg(check, BM_QUERYCHECK, 0, 0));
  ClickAt(Middle(check));
  ASSERT_TRUE(PumpUntil([&] { return SHORT1FROMMR(WinSendMsg(check, BM_QUERYCHECK, 0, 0)) != before; }));
  SWP frame;
  WinQueryWindowPos(FrameWindow, &frame);

  auto v = View();
  ASSERT_TRUE(v);
  ASSERT_TRUE(sway().message("'[con_id=" + std::to_string(v->con_id) + "] kill'"));
  ASSERT_TRUE(PumpUntil([&] { return m_quit; }));
  QuenvaleStop();
  m_started = false;

  // The place PM kept (Wayland told it no other) is what was saved.
  HINI hini = PrfOpenProfile(0, ProfilePath);
  ASSERT_NE(hini, NULLHANDLE);
  LONG x = 0, y = 0;
  ULONG size = sizeof(LONG);
  EXPECT_TRUE(PrfQueryProfileData(hini, APP_POSITION, KEY_X, &x, &size));
  size = sizeof(LONG);
  EXPECT_TRUE(PrfQueryProfileData(hini, APP_POSITION, KEY_Y, &y, &size));
  ULONG keys = 0;
  EXPECT_TRUE(PrfQueryProfileSize(hini, nullptr, nullptr, &keys));
  PrfCloseProfile(hini);
  EXPECT_EQ(x, frame.x);
  EXPECT_EQ(y, frame.y);
  EXPECT_GT(keys, 0u);
}

// The source's window floats at the screen's top left, over the tiled
// notebook; the pointer drags from it onto the list and lets go once the
// list (PM's DM_DRAGOVER) took the drag.
TEST_F(NotebookOnWayland, FileDroppedFromAnotherClientLandsInTheObjectList) {
  TurnTo(PAGE_OBJECTS);
  HWND list = Item(PAGE_OBJECTS, ID_OBJECTLIST);
  ASSERT_NE(list, NULLHANDLE);
  std::ofstream(m_root / "dropped note.txt") << "x";
  wayland_test::DragSourceProcess source({"Source", "file://" + m_root.string() + "/dropped%20note.txt"});
  ASSERT_TRUE(source.running());
  ASSERT_TRUE(PumpUntil([&] {
    auto views = wayland_test::sway_views(sway());
    for (const auto& v : views.value_or(std::vector<wayland_test::SwayView>{}))
      if (v.title == "Source" && v.visible) {
        if (v.x == 0 && v.y == 0) return true;
        sway().message("'[con_id=" + std::to_string(v.con_id) + "] move position 0 0'");
      }
    return false;
  }));
  input().move_to(100, 75, kScreenWidth, kScreenHeight);
  input().sync();
  input().button(wayland_test::VirtualInput::kLeft, true);
  input().sync();
  auto [to_x, to_y] = OnScreen(Middle(list));
  constexpr int kSteps = 10;
  for (int i = 1; i <= kSteps; ++i) {
    input().move_to(100 + (to_x - 100) * i / kSteps, 75 + (to_y - 75) * i / kSteps, kScreenWidth, kScreenHeight);
    os2::pm::test::pump_until_idle();
  }
  EXPECT_TRUE(PumpUntil([&] { return source.accepted(); }));
  input().button(wayland_test::VirtualInput::kLeft, false);
  EXPECT_TRUE(PumpUntil([&] { return SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0)) == 1; }));
  char text[300] = {};
  WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(0, sizeof text), MPFROMP(text));
  EXPECT_NE(std::string(text).find("dropped note.txt"), std::string::npos) << text;
  int status = -1;
  EXPECT_TRUE(PumpUntil([&] { return (status = source.wait_exit(0ms)) >= 0; }));
  EXPECT_EQ(status, 0);  // the source heard the drop finished
}

// The list's answers to DM_DRAGOVER, seen from a subclass of it: the
// button is let go once the list would take the drop.
PFNWP g_list_proc = nullptr;
bool g_list_would_drop = false;
MRESULT EXPENTRY WatchedList(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  MRESULT answer = g_list_proc(hwnd, msg, mp1, mp2);
  if (msg == DM_DRAGOVER) g_list_would_drop = SHORT1FROMMR(answer) == DOR_DROP;
  return answer;
}

// The host's view floats to the right of the notebook; its first line
// holds a link (a shadow), dragged with PM's drag button (the right one)
// onto the list, which resolves it to the linked file. The host (another
// process of the layer) may still be busy when the button goes down, and
// then sees press and release together and starts no drag: the gesture is
// made again until the list has answered.
TEST_F(NotebookOnWayland, ObjectDraggedFromAHostFolderViewLandsInTheObjectList) {
  namespace fs = std::filesystem;
  fs::path folder_path = m_root / "Links", target = m_root / "Notes.txt";
  fs::create_directories(folder_path);
  std::ofstream(target) << "notes\n";
  fs::create_symlink(target, folder_path / "Notes link");
  TurnTo(PAGE_OBJECTS);
  HWND list = Item(PAGE_OBJECTS, ID_OBJECTLIST);
  ASSERT_NE(list, NULLHANDLE);
  ASSERT_EQ(Run({TOLVANE, "i"}), 1);  // TOLVANE always ends with 1
  // The view floats from its start: a tiled window made floating takes
  // its new place only when the host has drawn it again.
  ASSERT_TRUE(sway().message("'for_window [app_id=\"wpshost\"] floating enable'"));
  pid_t host = Spawn({WPSHOST});
  ASSERT_GT(host, 0);
  m_children.push_back(host);

  std::string folder_name = os2::wps::os2_name_of(folder_path).value_or("");
  HOBJECT folder = NULLHANDLE;
  ASSERT_TRUE(PumpUntil([&] { return (folder = os2::wps::client_query_object(folder_name.c_str())) != NULLHANDLE; }));
  ASSERT_TRUE(os2::wps::client_set_object_data(folder, "OPEN=DEFAULT"));
  std::optional<wayland_test::SwayView> view;
  ASSERT_TRUE(PumpUntil([&] {
    auto views = wayland_test::sway_views(sway());
    for (const auto& v : views.value_or(std::vector<wayland_test::SwayView>{}))
      if (v.pid == host && v.visible) {
        if (v.x == 840 && v.y == 100) view = v;
        else sway().message("'[con_id=" + std::to_string(v.con_id) + "] move position 840 100'");
      }
    return view.has_value();
  }));
  int top = static_cast<int>(WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER) +
                             WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR));
  int from_x = view->x + 40, from_y = view->y + top + 9;

  std::string expected = os2::wps::os2_name_of(target).value_or("?");
  g_list_proc = WinSubclassWindow(list, WatchedList);
  g_list_would_drop = false;
  for (int attempt = 0; attempt < 5 && !g_list_would_drop; ++attempt) {
    auto [to_x, to_y] = OnScreen(Middle(list));
    input().move_to(from_x, from_y, kScreenWidth, kScreenHeight);
    input().sync();
    input().button(wayland_test::VirtualInput::kRight, true);
    input().sync();
    constexpr int kSteps = 20;
    for (int i = 1; i <= kSteps; ++i) {
      input().move_to(from_x + (to_x - from_x) * i / kSteps, from_y + (to_y - from_y) * i / kSteps, kScreenWidth,
                      kScreenHeight);
      input().sync();
      os2::pm::test::pump_until_idle();
    }
    // A drag that started waits for the button; one that did not is over.
    PumpUntil([&] { return g_list_would_drop; }, 2s);
    input().button(wayland_test::VirtualInput::kRight, false);
  }
  ASSERT_TRUE(g_list_would_drop);
  PumpUntil([&] { return SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0)) > 0; });
  ASSERT_EQ(SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0)), 1);
  char text[300] = {};
  WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(0, sizeof text), MPFROMP(text));
  EXPECT_EQ(std::string(text), expected);
}

TEST_F(NotebookOnWayland, IdleProgramMakesNoWakeUps) {
  PointerAway();
  ASSERT_TRUE(PumpUntil([&] { return Differing(Painted()) == 0; }));
  os2::pm::test::pump_until_idle();
  uint64_t before = x11_test::context_switches(getpid(), gettid(), x11_test::Switches::kWakeUps);
  std::this_thread::sleep_for(3s);
  EXPECT_EQ(x11_test::context_switches(getpid(), gettid(), x11_test::Switches::kWakeUps), before);
}

}  // namespace
