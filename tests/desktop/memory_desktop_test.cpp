// The memory desktop on its own: the one stack of ours and other
// programs' windows, activation, the action log, events and the clock.
#include "desktop/memory_desktop.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

namespace {

using namespace os2::desktop;
using Kind = MemoryDesktop::LogEntry::Kind;

// Every test gets a new desktop, so its stack, log and event queue start out empty.
class MemoryDesktopTest : public ::testing::Test {
 protected:
  MemoryDesktop d;
};

TEST_F(MemoryDesktopTest, OneStackBottomToTopForSurfacesAndPrograms) {
  WindowId a = d.add_program("A", {0, 0, 10, 10});
  WindowId s = d.create_surface({"ours", {0, 0, 5, 5}, true});
  WindowId b = d.add_program("B", {0, 0, 10, 10});
  EXPECT_EQ(d.stacking(), (std::vector<WindowId>{a, s, b}));
  // Moving b to the bottom turns a, s, b into b, a, s. Placing a behind s then means directly
  // below it, where it already is, so the order stays.
  EXPECT_TRUE(d.restack(b, StackPlace::kBottom, 0));
  EXPECT_TRUE(d.restack(a, StackPlace::kBehind, s));
  EXPECT_EQ(d.stacking(), (std::vector<WindowId>{b, a, s}));
  // A window cannot be placed behind one that does not exist or behind itself. Both calls are
  // refused.
  EXPECT_FALSE(d.restack(a, StackPlace::kBehind, 9999));
  EXPECT_FALSE(d.restack(a, StackPlace::kBehind, a));
  d.destroy_surface(s);
  d.remove_program(a);
  EXPECT_EQ(d.stacking(), (std::vector<WindowId>{b}));
  EXPECT_TRUE(d.is_foreign(b));
  EXPECT_FALSE(d.is_foreign(s));
}

TEST_F(MemoryDesktopTest, ActivationRestoresRaisesAndIsLogged) {
  WindowId a = d.add_program("A", {0, 0, 10, 10}, true, WindowState::kMinimized);
  WindowId b = d.add_program("B", {0, 0, 10, 10});
  // One call restores the minimized program, raises it over b and makes it active. The log tells
  // of the restore first and the activation second; raising has no entry of its own, and neither
  // has adding the programs.
  ASSERT_TRUE(d.activate(a));
  EXPECT_EQ(d.active_window(), a);
  EXPECT_EQ(d.stacking().back(), a);
  EXPECT_EQ(d.foreign_program(a)->state, WindowState::kNormal);
  auto log = d.log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].kind, Kind::kRestored);
  EXPECT_EQ(log[1].kind, Kind::kActivated);
  EXPECT_EQ(log[1].id, a);
  EXPECT_TRUE(d.move_foreign(b, {1, 2, 3, 4}));
  EXPECT_EQ(d.log().back().frame, (Rect{1, 2, 3, 4}));
  EXPECT_FALSE(d.activate(12345));
  EXPECT_TRUE(d.launch("/home/ann/notes.txt"));
  EXPECT_EQ(d.launched(), std::vector<std::string>{"/home/ann/notes.txt"});
}

TEST_F(MemoryDesktopTest, InputBecomesEventsAndWakesTheLayer) {
  int wakes = 0;
  d.set_wake_handler([&] { ++wakes; });
  // Setting the modifiers wakes nobody and makes no event. They travel in the state of the pointer
  // events that follow, which is why three wakes are expected from four calls.
  d.set_modifiers(kCtrl);
  d.move_pointer(5, 6);
  d.press_button(kButton2);
  d.release_button(kButton2);
  EXPECT_EQ(wakes, 3);
  auto events = d.take_events();
  ASSERT_EQ(events.size(), 3u);
  auto down = std::get<PointerEvent>(events[1]);
  EXPECT_EQ(down.kind, PointerEvent::Kind::kDown);
  EXPECT_EQ(down.button, uint32_t{kButton2});
  EXPECT_EQ(down.state.x, 5);
  EXPECT_EQ(down.state.modifiers, uint32_t{kCtrl});
  // An event carries the state after the change, so the release already shows no button held.
  EXPECT_EQ(std::get<PointerEvent>(events[2]).state.buttons, 0u);
  EXPECT_TRUE(d.take_events().empty());
}

TEST_F(MemoryDesktopTest, ManualClockMovesOnlyWhenAdvanced) {
  int wakes = 0;
  d.set_wake_handler([&] { ++wakes; });
  // Switching to the manual clock is the first wake and advancing it the second; the time goes
  // from 500 to 750.
  d.use_manual_clock(500);
  EXPECT_TRUE(d.manual_clock());
  EXPECT_EQ(d.now_ms(), 500u);
  d.advance_clock(250);
  EXPECT_EQ(d.now_ms(), 750u);
  EXPECT_EQ(wakes, 2) << "switching and advancing both wake waiting queues";
  d.use_real_clock();
  EXPECT_FALSE(d.manual_clock());
}

// Every change to another program's window is an event for the layer, and
// wakes it; a reset tells of the programs it takes away.
TEST_F(MemoryDesktopTest, ProgramChangesBecomeEvents) {
  using Change = ProgramChanged::Kind;
  WindowId a = d.add_program("A", {0, 0, 10, 10});
  WindowId b = d.add_program("B", {0, 0, 10, 10}, true, WindowState::kMinimized);
  int wakes = 0;
  d.set_wake_handler([&] { ++wakes; });
  // Drops the two events from adding A and B, so that each step below starts with an empty queue.
  d.take_events();
  struct Step {
    std::function<void()> act;
    Change kind;
    WindowId id;
  };
  // The steps run later and capture by reference. The last one writes the new program's id into b,
  // which is not known while the table is built, so its row holds 0 and the loop compares with b
  // instead.
  std::vector<Step> steps = {
      {[&] { d.set_program_title(a, "A2"); }, Change::kRetitled, a},
      {[&] { d.move_foreign(a, {5, 5, 10, 10}); }, Change::kChanged, a},
      {[&] { d.set_foreign_visible(a, false); }, Change::kChanged, a},
      {[&] { d.set_foreign_state(a, WindowState::kMaximized); }, Change::kChanged, a},
      {[&] { d.activate(b); }, Change::kChanged, b},  // restored from minimized
      {[&] { d.remove_program(a); }, Change::kRemoved, a},
      {[&] { b = d.add_program("C", {0, 0, 1, 1}); }, Change::kAdded, 0},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i].act();
    auto events = d.take_events();
    // Exactly one event for each step, and after the loop one wake for each: seven steps, seven
    // wakes.
    ASSERT_EQ(events.size(), 1u) << "step " << i;
    auto change = std::get<ProgramChanged>(events[0]);
    EXPECT_EQ(change.kind, steps[i].kind) << "step " << i;
    EXPECT_EQ(change.id, steps[i].id ? steps[i].id : b) << "step " << i;
  }
  EXPECT_EQ(wakes, static_cast<int>(steps.size()));
  EXPECT_TRUE(d.activate(b)) << "activating a shown program changes nothing of it";
  EXPECT_TRUE(d.take_events().empty());

  d.set_program_title(b, "C2");
  d.move_pointer(1, 1);
  // The first reset takes away two programs: C, which b now names, and B, which was never removed.
  // With the retitling before it that makes three events. The second reset finds no programs and
  // adds nothing.
  d.reset();
  d.reset();
  auto events = d.take_events();
  ASSERT_EQ(events.size(), 3u) << "the pointer move is dropped, the program events kept";
  EXPECT_EQ(std::get<ProgramChanged>(events[0]).kind, Change::kRetitled);
  EXPECT_EQ(std::get<ProgramChanged>(events[1]).kind, Change::kRemoved);
  EXPECT_EQ(std::get<ProgramChanged>(events[2]).kind, Change::kRemoved);
}

// The topmost shown, unminimized foreign frame at a point, whatever
// changed since the last question.
TEST_F(MemoryDesktopTest, ForeignWindowAtFollowsFramesStackAndState) {
  WindowId low = d.add_program("low", {0, 0, 200, 200});
  WindowId s = d.create_surface({"ours", {0, 0, 500, 500}, true});
  WindowId high = d.add_program("high", {100, 100, 200, 200});
  // Covers x from -50 to 1949 and y from 700 to 1099, so -51 below is the first column outside it.
  WindowId wide = d.add_program("wide", {-50, 700, 2000, 400});  // past the screen's edges
  EXPECT_EQ(d.foreign_window_at(50, 50), low) << "our surface above it does not count";
  EXPECT_EQ(d.foreign_window_at(150, 150), high);
  // Our own surface covers this point, but high ends before 300, so no foreign window is there.
  EXPECT_EQ(d.foreign_window_at(350, 350), 0u);
  EXPECT_EQ(d.foreign_window_at(0, 767), wide);
  EXPECT_EQ(d.foreign_window_at(1500, 800), wide) << "a point off the screen";
  EXPECT_EQ(d.foreign_window_at(-51, 800), 0u);

  // The same point, 150 and 150, lies in both low and high, so the answer follows the changes: low
  // when raised, high when activated, low again once high is minimized, and nothing once low is
  // hidden as well.
  d.restack(low, StackPlace::kTop, 0);
  EXPECT_EQ(d.foreign_window_at(150, 150), low);
  d.user_activate(high);
  EXPECT_EQ(d.foreign_window_at(150, 150), high);
  d.set_foreign_state(high, WindowState::kMinimized);
  EXPECT_EQ(d.foreign_window_at(150, 150), low);
  d.set_foreign_visible(low, false);
  EXPECT_EQ(d.foreign_window_at(150, 150), 0u);
  // The frame is moved while the window is minimized. Activating restores it, and it must then be
  // found at the new place, which covers 300 to 309 both ways.
  d.move_foreign(high, {300, 300, 10, 10});
  d.activate(high);
  EXPECT_EQ(d.foreign_window_at(305, 305), high);
  d.remove_program(high);
  EXPECT_EQ(d.foreign_window_at(305, 305), 0u);
  d.set_screen_size(2048, 1536);
  EXPECT_EQ(d.foreign_window_at(1500, 800), wide) << "the grid grows with the screen";
  d.destroy_surface(s);
}

TEST_F(MemoryDesktopTest, SurfaceUpdatesAreLoggedAndPaintsKept) {
  WindowId s = d.create_surface({"ours", {0, 0, 5, 5}, false});
  // One update that changes frame, visibility and state is logged as three entries in this order.
  // Creating the hidden surface logs nothing.
  d.update_surface(s, {"ours", {1, 1, 5, 5}, true, WindowState::kMinimized});
  auto log = d.log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].kind, Kind::kMoved);
  EXPECT_EQ(log[1].kind, Kind::kShown);
  EXPECT_EQ(log[2].kind, Kind::kMinimized);
  d.surface_painted(s, {0, 0, 2, 2});
  EXPECT_EQ(d.surface(s)->paints.size(), 1u);
  EXPECT_FALSE(d.surface(12345));
}

}  // namespace
