// The switch list in the SWBLOCK layout, and switching to programs.
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "pm_fixture.h"

namespace pmtest {
namespace {

// Copies the bytes instead of casting the pointer, which would break the aliasing rules and might
// be misaligned. The caller must leave at least sizeof(ULONG) bytes after offset.
ULONG read_ulong(const std::vector<BYTE>& b, size_t offset) {
  ULONG v;
  std::memcpy(&v, b.data() + offset, sizeof v);
  return v;
}

class SwitchListTest : public PmTest {
 protected:
  // Every test starts with two entries, the editor at index 0 and our frame at index 1.
  void SetUp() override {
    PmTest::SetUp();
    editor = desk().add_program("Editor - notes.txt", {100, 100, 300, 200});
    frame = make_frame("Quenvale");
  }
  // The desktop's own id for the program, not an HWND; tests get the HWND from the list or from a
  // window query.
  os2::desktop::WindowId editor = 0;
  HWND frame = 0;
};

// Reads raw bytes at fixed offsets instead of going through the structs, so a wrong struct layout
// cannot hide by being used on both sides.
TEST_F(SwitchListTest, BlockBytesSitAtTheDocumentedOffsets) {
  ASSERT_EQ(WinQuerySwitchList(hab, nullptr, 0), 2u) << "with no buffer: the number of entries";
  std::vector<BYTE> buf(4 + 2 * 100, 0xcc);
  ASSERT_EQ(WinQuerySwitchList(hab, reinterpret_cast<PSWBLOCK>(buf.data()), static_cast<ULONG>(buf.size())), 2u);
  EXPECT_EQ(read_ulong(buf, 0), 2u) << "count at offset 0";
  // Entry k starts at 4 + 100k: hswitch, then SWCNTRL with hwnd first and
  // the 64-byte title at offset 28 of SWCNTRL.
  const char* titles[] = {"Editor - notes.txt", "Quenvale"};
  for (size_t k = 0; k < 2; ++k) {
    // For k = 1 the entry starts at 104, its hwnd is at 108 and its title at 104 + 4 + 28 = 136.
    size_t entry = 4 + 100 * k;
    HSWITCH hswitch = read_ulong(buf, entry);
    HWND hwnd = read_ulong(buf, entry + 4);
    EXPECT_NE(hswitch, 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(buf.data() + entry + 4 + 28), titles[k]);
    // The handle and the window must lead to each other, in both directions.
    EXPECT_EQ(WinQuerySwitchHandle(hwnd, 0), hswitch);
    SWCNTRL ctl;
    ASSERT_EQ(WinQuerySwitchEntry(hswitch, &ctl), 0u);
    EXPECT_EQ(ctl.hwnd, hwnd);
  }
  EXPECT_EQ(static_cast<HWND>(read_ulong(buf, 104 + 4)), frame);
}

TEST_F(SwitchListTest, ShortBufferGetsOnlyWholeEntries) {
  // The count and one entry take 104 bytes; the 50 left over are too few for a second entry.
  std::vector<BYTE> buf(4 + 150, 0xcc);
  ASSERT_EQ(WinQuerySwitchList(hab, reinterpret_cast<PSWBLOCK>(buf.data()), static_cast<ULONG>(buf.size())), 1u);
  EXPECT_EQ(read_ulong(buf, 0), 1u);
  // Offset 104 is the first byte after entry 0, so the fill value must still be there.
  EXPECT_EQ(buf[104], 0xcc) << "nothing written past the one whole entry";
  EXPECT_EQ(WinQuerySwitchList(hab, reinterpret_cast<PSWBLOCK>(buf.data()), 3), 0u) << "no room for the count";
}

TEST_F(SwitchListTest, TitlesFollowTheWindowAndTheProgram) {
  desk().set_program_title(editor, "Editor - todo.txt");
  WinSetWindowText(frame, "Renamed");
  std::vector<BYTE> buf(4 + 200);
  WinQuerySwitchList(hab, reinterpret_cast<PSWBLOCK>(buf.data()), static_cast<ULONG>(buf.size()));
  // Points into buf, so it shows the list as it was at this query. That is why the editor's handle
  // can still be read from it after the program is removed.
  auto* block = reinterpret_cast<PSWBLOCK>(buf.data());
  EXPECT_STREQ(block->aswentry[0].swctl.szSwtitle, "Editor - todo.txt");
  EXPECT_STREQ(block->aswentry[1].swctl.szSwtitle, "Renamed");
  desk().remove_program(editor);
  EXPECT_EQ(WinQuerySwitchList(hab, nullptr, 0), 1u);
  EXPECT_NE(WinQuerySwitchEntry(block->aswentry[0].hswitch, &block->aswentry[0].swctl), 0u)
      << "the entry of a program that went away";
}

// What a query gives: each entry's handle, title and visibility.
struct Listed {
  HSWITCH hswitch;
  std::string title;
  bool visible;
  // Lets a test compare a whole list, handles included, in one EXPECT_EQ.
  bool operator==(const Listed&) const = default;
};
// GoogleTest uses this to print the entries when a comparison fails. It is found by argument
// lookup, so it must stay in the namespace of Listed.
std::ostream& operator<<(std::ostream& os, const Listed& l) {
  return os << "{" << l.hswitch << ", " << l.title << ", " << l.visible << "}";
}

// Asks for the count first, then for the entries with a buffer of that size, 4 bytes being the
// count itself. The loop runs to got, the number really written, in case the list shrank between
// the two calls.
std::vector<Listed> query(HAB hab) {
  ULONG n = WinQuerySwitchList(hab, nullptr, 0);
  std::vector<BYTE> buf(4 + n * sizeof(SWENTRY));
  ULONG got = WinQuerySwitchList(hab, reinterpret_cast<PSWBLOCK>(buf.data()), static_cast<ULONG>(buf.size()));
  auto* block = reinterpret_cast<PSWBLOCK>(buf.data());
  std::vector<Listed> out;
  for (ULONG i = 0; i < got; ++i) {
    const SWCNTRL& ctl = block->aswentry[i].swctl;
    // The title becomes a std::string here, so the result does not depend on buf after the return.
    out.push_back({block->aswentry[i].hswitch, ctl.szSwtitle, ctl.uchVisibility == SWL_VISIBLE});
  }
  return out;
}

// Programs that come, go, change and restack show in the very next query,
// whether or not a queue pumped the desktop's events in between, and each
// keeps its handle while it lives.
TEST_F(SwitchListTest, ChangesShowInTheNextQueryWithStableHandles) {
  auto first = query(hab);
  ASSERT_EQ(first.size(), 2u);
  const HSWITCH h_editor = first[0].hswitch, h_frame = first[1].hswitch;

  auto mail = desk().add_program("Mail", {0, 0, 100, 100});
  auto term = desk().add_program("Terminal", {0, 0, 100, 100});
  auto second = query(hab);
  ASSERT_EQ(second.size(), 4u);
  // New programs are listed after the editor but before our frame, which moves from index 1 to 3.
  const HSWITCH h_mail = second[1].hswitch, h_term = second[2].hswitch;
  EXPECT_EQ(second, (std::vector<Listed>{{h_editor, "Editor - notes.txt", true},
                                         {h_mail, "Mail", true},
                                         {h_term, "Terminal", true},
                                         {h_frame, "Quenvale", false}}));
  EXPECT_NE(h_mail, h_term);

  // The order matters: the pumped round runs last and leaves the title "Mail - inbox" and the
  // terminal visible, as the checks after the loop expect.
  for (bool pumped : {false, true}) {
    SCOPED_TRACE(pumped ? "pumped" : "not pumped");
    desk().set_program_title(mail, pumped ? "Mail - inbox" : "Mail - sent");
    desk().set_foreign_visible(term, pumped);
    // Raising one program and lowering another must leave the listing order alone.
    desk().user_activate(editor);
    desk().restack(term, os2::desktop::StackPlace::kBottom, 0);
    if (pumped) os2::pm::test::pump_until_idle(hab);
    EXPECT_EQ(query(hab), (std::vector<Listed>{{h_editor, "Editor - notes.txt", true},
                                               {h_mail, pumped ? "Mail - inbox" : "Mail - sent", true},
                                               {h_term, "Terminal", pumped},
                                               {h_frame, "Quenvale", false}}));
  }

  // No query runs between the removal and the addition, so the list meets both changes at once and
  // must not take the new program for the old one.
  desk().remove_program(editor);
  auto news = desk().add_program("News", {0, 0, 100, 100});
  auto last = query(hab);
  ASSERT_EQ(last.size(), 4u);
  EXPECT_EQ(last[0], (Listed{h_mail, "Mail - inbox", true}));
  EXPECT_EQ(last[1], (Listed{h_term, "Terminal", true}));
  EXPECT_EQ(last[2].title, "News");
  EXPECT_NE(last[2].hswitch, h_editor) << "a gone program's handle is not handed out again";
  EXPECT_EQ(last[3].hswitch, h_frame);
  SWCNTRL ctl;
  EXPECT_EQ(WinQuerySwitchEntry(h_editor, &ctl), ULONG{PMERR_INVALID_HSWITCH});
  ASSERT_EQ(WinQuerySwitchEntry(last[2].hswitch, &ctl), 0u);
  EXPECT_EQ(ctl.idProcess, desk().foreign_program(news)->pid);
}

// Programs come and go in random runs, several per query: the list keeps
// the Desktop's listing order, with our frame after them.
TEST_F(SwitchListTest, RandomProgramsComingAndGoingKeepTheListingOrder) {
  // A fixed seed gives the same run every time, so a failure can be repeated.
  std::mt19937 random(24);
  std::vector<std::pair<os2::desktop::WindowId, std::string>> model{{editor, "Editor - notes.txt"}};
  int made = 0;
  for (int round = 0; round < 60; ++round) {
    // From 0 to 39 changes happen before each query, so a round without any change is covered too.
    for (unsigned change = random() % 40; change > 0; --change) {
      // An empty model always adds, which also keeps the modulo below from dividing by zero.
      // Otherwise two changes in three add, so the list tends to grow.
      if (model.empty() || random() % 3) {
        std::string title = "Program " + std::to_string(made++);
        model.emplace_back(desk().add_program(title, {0, 0, 100, 100}), title);
      } else {
        size_t gone = random() % model.size();
        desk().remove_program(model[gone].first);
        // Erasing keeps the order of the rest, just as the list must.
        model.erase(model.begin() + static_cast<long>(gone));
      }
    }
    ULONG count = WinQuerySwitchList(hab, nullptr, 0);
    // The extra entry is our own frame.
    ASSERT_EQ(count, model.size() + 1);
    std::vector<BYTE> buf(4 + count * sizeof(SWENTRY));
    ASSERT_EQ(WinQuerySwitchList(hab, reinterpret_cast<PSWBLOCK>(buf.data()), static_cast<ULONG>(buf.size())), count);
    auto* block = reinterpret_cast<PSWBLOCK>(buf.data());
    for (size_t i = 0; i < model.size(); ++i) ASSERT_STREQ(block->aswentry[i].swctl.szSwtitle, model[i].second.c_str());
    ASSERT_STREQ(block->aswentry[model.size()].swctl.szSwtitle, "Quenvale");
  }
}

// A query on one thread sees a program another thread's desktop change
// brought, while the test thread's queue never pumps.
TEST_F(SwitchListTest, AQueryOnAnotherThreadSeesEveryEarlierChange) {
  std::vector<Listed> seen;
  std::thread other([&] {
    desk().add_program("Calculator", {0, 0, 10, 10});
    // This thread has no anchor block, so it passes 0.
    seen = query(0);
  });
  // Must come before seen is read, since the other thread writes it.
  other.join();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].title, "Calculator");
  EXPECT_EQ(query(hab), seen);
}

TEST_F(SwitchListTest, SwitchingRestoresRaisesAndActivates) {
  // Minimised with a position of 30, so the checks below can tell that restoring brings back the
  // old place.
  WinSetWindowPos(frame, 0, 30, 30, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_MINIMIZE);
  WinSetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
  HSWITCH ours = WinQuerySwitchHandle(frame, 0);
  ASSERT_EQ(WinSwitchToProgram(ours), 0u);
  SWP swp;
  WinQueryWindowPos(frame, &swp);
  EXPECT_FALSE(swp.fl & SWP_MINIMIZE);
  EXPECT_EQ(swp.x, 30);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
  EXPECT_EQ(desk().stacking().back(), desk().surfaces().at(0));

  desk().set_foreign_state(editor, os2::desktop::WindowState::kMinimized);
  // Relies on the switch above: with our frame raised, the editor is the bottom window.
  HSWITCH theirs = WinQuerySwitchHandle(WinQueryWindow(HWND_DESKTOP, QW_BOTTOM), 0);
  ASSERT_NE(theirs, 0u);
  ASSERT_EQ(WinSwitchToProgram(theirs), 0u);
  EXPECT_EQ(desk().active_window(), editor);
  EXPECT_EQ(desk().foreign_program(editor)->state, os2::desktop::WindowState::kNormal);
  // A handle that belongs to no entry gives an error code.
  EXPECT_NE(WinSwitchToProgram(0x1bad0001), 0u);
}

}  // namespace
}  // namespace pmtest
