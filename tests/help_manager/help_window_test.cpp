// The help window: its title, the panel's text wrapped to the window's
// width, scrolling by keys, closing that only hides, and a picture of it
// (written to $QV_HELP_PNG_DIR when that is set).
#include <cstdlib>
#include <filesystem>

#include "gpi/font_cache.h"
#include "gpi/text_box.h"
#include "help/help_layout.h"
#include "help/help_window.h"
#include "help_fixture.h"
#include "screen_pixels.h"

namespace helptest {
namespace {

using pmtest::count_pixels;

using os2::help::help_view_state;

// Adds an open help window to the fixture. Tests call show first, since the other helpers use the
// window handle it stores.
class HelpWindowTest : public HelpTest {
 protected:
  // The request goes straight to the instance by panel number, so neither the focus nor the help
  // table has a say in the panel. The click at the end moves the focus from the application to the
  // help text, ready for vkey.
  void show(ULONG panel, ULONG show_ids = CMIC_HIDE_PANEL_ID) {
    make_app();
    instance = create_instance("HELPMGR.HLP", nullptr, PHELPTABLEFROMID(ID_HELPTABLE), show_ids);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, client));
    ASSERT_EQ(LONGFROMMR(WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(panel), MPFROMSHORT(HM_RESOURCEID))), 0);
    help_frame = help_window();
    ASSERT_NE(help_frame, 0u);
    pmtest::pump(hab);
    click(WinWindowFromID(help_frame, FID_CLIENT));  // the keys go to the text from now on
  }
  std::string title() const {
    char text[200] = "";
    WinQueryWindowText(help_frame, sizeof text, text);
    return text;
  }
  // Reads the state through the returned value without a check, so the help window must exist.
  int scroll() const { return help_view_state(help_frame)->scroll; }
  // With SWP_SIZE alone the position and order arguments are ignored. The pump lets the window
  // handle its new size before the test reads the state.
  void resize(LONG cx, LONG cy) {
    WinSetWindowPos(help_frame, 0, 0, 0, cx, cy, SWP_SIZE);
    pmtest::pump(hab);
  }

  HWND help_frame = 0;
};

TEST_F(HelpWindowTest, TitleNamesTheInstanceAndThePanel) {
  show(PANEL_BUTTONS);
  EXPECT_EQ(title(), "Help Test - Buttons");
  EXPECT_TRUE(WinIsWindowVisible(help_frame));
}

// The number goes between the instance's title and the panel's, followed by a colon.
TEST_F(HelpWindowTest, TitleShowsThePanelNumberWhenAsked) {
  show(PANEL_BUTTONS, CMIC_SHOW_PANEL_ID);
  EXPECT_EQ(title(), "Help Test - 1100: Buttons");
}

TEST_F(HelpWindowTest, TextWrapsToTheWindowsWidth) {
  show(PANEL_LONG);
  resize(600, 300);
  // A copy, so the wide values survive the second resize.
  auto wide = *help_view_state(help_frame);
  resize(250, 300);
  auto narrow = *help_view_state(help_frame);
  EXPECT_LT(narrow.text_width, wide.text_width);
  EXPECT_GT(narrow.line_count, wide.line_count);
  EXPECT_GT(narrow.max_scroll, wide.max_scroll);
}

// The steps form one sequence, each starting where the last one ended: 0, one line, two lines,
// back to one, then the end. Keys pressed at either end must leave the position unchanged.
TEST_F(HelpWindowTest, KeysScrollWithinTheText) {
  show(PANEL_LONG);
  resize(300, 200);
  int line = os2::help::line_height_of(os2::help::TextLook::Body);
  int max = help_view_state(help_frame)->max_scroll;
  // Makes sure two steps down are not cut short by the end of the text.
  ASSERT_GT(max, 3 * line);
  struct Step {
    USHORT key;
    int expected;
  } steps[] = {
      {VK_UP, 0},  // already at the top
      {VK_DOWN, line},
      {VK_DOWN, 2 * line},
      {VK_UP, line},
      {VK_END, max},
      {VK_DOWN, max},  // already at the end
      {VK_PAGEUP, -1},  // somewhere above, checked below
      {VK_HOME, 0},
      {VK_PAGEDOWN, -1},
  };
  for (const Step& s : steps) {
    int before = scroll();
    vkey(s.key);
    if (s.expected >= 0) {
      EXPECT_EQ(scroll(), s.expected) << "key " << s.key;
    } else {
      // The page keys are checked by distance, more than one line, rather than by an exact
      // position.
      EXPECT_GT(std::abs(scroll() - before), line) << "key " << s.key;
    }
  }
}

TEST_F(HelpWindowTest, ClickingALinkShowsThePanelItNames) {
  show(PANEL_BUTTONS);
  HWND view = WinWindowFromID(help_frame, FID_CLIENT);
  auto at = os2::help::link_point(help_frame, "the window list");
  ASSERT_TRUE(at.has_value());
  // PM coordinates grow upwards, so this point lies 40 above the link.
  click(view, {at->x, at->y + 40});  // beside the link: nothing happens
  EXPECT_EQ(shown_id(), ULONG{PANEL_BUTTONS});
  click(view, *at);
  auto shown = os2::help::shown_panel(instance);
  ASSERT_TRUE(shown.has_value());
  // Compared by name because this panel has no number to tell it by.
  EXPECT_EQ(shown->name, "WindowList");
  EXPECT_EQ(title(), "Help Test - Window List");
}

TEST_F(HelpWindowTest, AShortPanelDoesNotScroll) {
  show(PANEL_GENERAL);
  EXPECT_EQ(help_view_state(help_frame)->max_scroll, 0);
  vkey(VK_PAGEDOWN);
  EXPECT_EQ(scroll(), 0);
}

// Tries two ways of closing. The panel is displayed again in between, since a window that is
// already hidden would pass the second check without doing anything.
TEST_F(HelpWindowTest, EscapeAndCloseOnlyHide) {
  show(PANEL_BUTTONS);
  vkey(VK_ESC);
  EXPECT_FALSE(shown_id().has_value());
  WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(PANEL_BUTTONS), MPFROMSHORT(HM_RESOURCEID));
  WinPostMsg(help_frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), nullptr);
  pmtest::pump(hab);
  EXPECT_FALSE(shown_id().has_value());
  EXPECT_TRUE(WinIsWindow(hab, help_frame));
}

// Builds the paragraphs by hand, so the layout is tested without a library or a window. A list
// marker and its text become two entries in the line list, and the number 2 becomes "2.".
TEST(HelpLayout, ListsExamplesAndNotesKeepTheirShape) {
  os2::help::Panel panel;
  panel.title = "Title";
  using os2::help::ParagraphKind;
  panel.paragraphs = {
      {ParagraphKind::Bullet, 1, 0, {{"first item", 0, {}}}},
      {ParagraphKind::Numbered, 1, 2, {{"second", 0, {}}}},
      {ParagraphKind::Example, 0, 0, {{"  keep   this\nline two", 0, {}}}},
      {ParagraphKind::Note, 0, 0, {{"careful", 0, {}}}},
  };
  auto layout = os2::help::layout_panel(panel, 400);
  std::vector<std::string> texts;
  for (const auto& line : layout.lines) texts.push_back(line.text);
  // The example keeps its leading and repeated blanks and breaks at its newline, while the note
  // gains a "Note:" line ahead of its text.
  std::vector<std::string> expected{"Title", "\xE2\x80\xA2", "first item", "2.", "second", "  keep   this",
                                    "line two", "Note:", "careful"};
  EXPECT_EQ(texts, expected);
  // Markers hang left of their text, on the same line.
  EXPECT_EQ(layout.lines[1].y, layout.lines[2].y);
  EXPECT_LT(layout.lines[1].x, layout.lines[2].x);
  EXPECT_GE(layout.height, layout.lines.back().y + layout.lines.back().height);
}

// One paragraph of five spans must come out as one line cut into segments, where a change of look
// is not a word break: "bold" and "er then" join to "bolder".
TEST(HelpLayout, HighlightsAndLinksKeepTheirLooksWithinALine) {
  using os2::help::Ink;
  using os2::help::TextLook;
  os2::help::Panel panel;
  os2::help::Link link{os2::help::LinkKind::Name, 0, "WindowList"};
  panel.paragraphs = {{os2::help::ParagraphKind::Text, 0, 0,
                       {{"plain ", 0, {}}, {"bold", 2, {}}, {"er then", 0, {}}, {" the link", 0, link}, {".", 0, {}}}}};
  auto layout = os2::help::layout_panel(panel, 600);
  ASSERT_EQ(layout.lines.size(), 2u);  // the empty title, then the text
  const auto& line = layout.lines[1];
  EXPECT_EQ(line.text, "plain bolder then the link.");
  struct Expected {
    std::string text;
    TextLook look;
    Ink ink;
    bool underline;
  } expected[] = {{"plain", TextLook::Body, Ink::Text, false},
                  {"bold", TextLook::Bold, Ink::Text, false},
                  {"er then", TextLook::Body, Ink::Text, false},
                  {"the link", TextLook::Body, Ink::Link, true},
                  {".", TextLook::Body, Ink::Text, false}};
  ASSERT_EQ(line.segments.size(), std::size(expected));
  // Each segment must also start to the right of the one before.
  for (size_t i = 0; i < line.segments.size(); ++i) {
    const auto& got = line.segments[i];
    EXPECT_EQ(got.text, expected[i].text) << i;
    EXPECT_EQ(got.look, expected[i].look) << i;
    EXPECT_EQ(got.ink, expected[i].ink) << i;
    EXPECT_EQ(got.underline, expected[i].underline) << i;
    if (i > 0) {
      EXPECT_GT(got.x, line.segments[i - 1].x) << i;
    }
  }
}

TEST(HelpLayout, WrappedLinesFitTheWidth) {
  os2::help::Panel panel;
  panel.title = "T";
  std::string words;
  // Each word has its own number and a blank after it, so a lost, doubled or swapped word changes
  // the joined text.
  for (int i = 0; i < 40; ++i) words += "word" + std::to_string(i) + " ";
  panel.paragraphs = {{os2::help::ParagraphKind::Text, 0, 0, {{words, 0, {}}}}};
  const int width = 150;
  auto layout = os2::help::layout_panel(panel, width);
  // The title takes one line, so at least four must come from the text; fewer would hardly test
  // the wrapping.
  ASSERT_GT(layout.lines.size(), 4u);
  auto font = os2::gpi::open_font_by_name(os2::help::font_of(os2::help::TextLook::Body));
  std::string joined;
  // Starts at 1 to leave out the title.
  for (size_t i = 1; i < layout.lines.size(); ++i) {
    const auto& line = layout.lines[i];
    // DT_QUERYEXTENT measures without drawing, so no pixel buffer is needed. The box is far wider
    // than the limit, so a line that is too long shows its real width.
    auto extent = os2::gpi::draw_text_box(nullptr, *font, line.text, {0, 0, 1000, 20}, 0, 0, DT_QUERYEXTENT).extent;
    EXPECT_LE(extent.width(), width) << line.text;
    joined += line.text + " ";
  }
  EXPECT_EQ(joined, words);  // nothing lost or doubled at the breaks
}

TEST_F(HelpWindowTest, PaintsTheHeadingAndTheText) {
  show(PANEL_BUTTONS);
  // Paints what is still pending, so the screen image read below holds the finished window.
  WinUpdateWindow(help_frame);
  HWND view = WinWindowFromID(help_frame, FID_CLIENT);
  RECTL r;
  WinQueryWindowRect(view, &r);
  // A RECTL has the layout of two points, so one call maps both corners to desktop coordinates,
  // which the pixel count needs.
  WinMapWindowPoints(view, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&r), 2);
  os2::gpi::PixelBuffer screen = desk().screen_image();
  // Lower bounds on pixels of each colour, which do not depend on the exact shapes of the letters.
  EXPECT_GT(count_pixels(screen, r, os2::gpi::rgb(0x10, 0x30, 0x80)), 20) << "the heading";
  EXPECT_GT(count_pixels(screen, r, *os2::gpi::color_from_index(SYSCLR_WINDOWTEXT)), 100) << "the text";
  if (const char* dir = std::getenv("QV_HELP_PNG_DIR")) {
    auto png = std::filesystem::path(dir) / "help_window.png";
    // A true result counts as a failure to write.
    EXPECT_FALSE(desk().write_screen_image(png)) << png;
    resize(300, 220);
    WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(PANEL_LONG), MPFROMSHORT(HM_RESOURCEID));
    vkey(VK_DOWN);
    WinUpdateWindow(help_frame);
    EXPECT_FALSE(desk().write_screen_image(std::filesystem::path(dir) / "help_window_long.png"));
  }
}

}  // namespace
}  // namespace helptest
