// Painting, presentation parameters and dialog units.
#include <cstring>

#include "pm/paint.h"
#include "pm_fixture.h"

namespace pmtest {
namespace {

class PaintTest : public PmTest {
 protected:
  // The parent is also the owner. WS_VISIBLE makes the window need painting from creation, so the
  // tests get WM_PAINT without calling WinShowWindow.
  HWND make_visible(HWND parent, LONG x, LONG y, LONG cx, LONG cy, ULONG id = 1) {
    return WinCreateWindow(parent, kRecorderClass, "", WS_VISIBLE, x, y, cx, cy, parent, HWND_TOP, id, nullptr,
                           nullptr);
  }
};

// Records what a canvas was asked to draw, to check the seam.
struct DrawnCall {
  std::string what;
  RECTL rect;
  LONG color;
};
std::vector<DrawnCall> g_drawn;
// The factory hands each canvas over to the layer, so a test has no hold on it afterwards; the
// calls go into the global g_drawn instead. Text has a start point but no extent, so it is stored
// as an empty rectangle at x, y, and the background colour is dropped.
class RecordingCanvas : public os2::pm::Canvas {
 public:
  void fill_rect(const RECTL& r, LONG color) override { g_drawn.push_back({"fill", r, color}); }
  void draw_text(LONG x, LONG y, std::string_view text, LONG fore, LONG) override {
    g_drawn.push_back({std::string("text:") + std::string(text), RECTL{x, y, x, y}, fore});
  }
};

TEST_F(PaintTest, InvalidRegionsBecomeOnePaintAndBeginPaintValidates) {
  HWND top = make_visible(HWND_DESKTOP, 10, 10, 200, 100);
  HWND child = make_visible(top, 5, 5, 50, 20, 2);
  log().name(top, "top");
  log().name(child, "child");
  log().clear();
  static const Expected first_paint_seq[] = {{WM_PAINT, kPosted, "top"}, {WM_PAINT, kPosted, "child"}, {0}};
  // This first round also uses up the areas left invalid by creation. Without it the union
  // measured below would take in the whole window.
  pump(hab);
  CHECK_SEQUENCE(first_paint_seq);

  RECTL a{100, 50, 110, 60}, b{150, 80, 160, 90};  // clear of the child
  WinInvalidateRect(top, &a, FALSE);
  WinInvalidateRect(top, &b, FALSE);
  // The message is peeked and not dispatched, so the recorder's default processing can't validate
  // the window before the test calls WinBeginPaint itself.
  QMSG q;
  ASSERT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(q.msg, ULONG{WM_PAINT});
  RECTL update;
  HPS hps = WinBeginPaint(top, 0, &update);
  ASSERT_NE(hps, 0u);
  // The smallest left and bottom and the largest right and top: min(100, 150) = 100, min(50, 80) =
  // 50, max(110, 160) = 160, max(60, 90) = 90.
  EXPECT_EQ((std::vector<LONG>{update.xLeft, update.yBottom, update.xRight, update.yTop}),
            (std::vector<LONG>{100, 50, 160, 90}))
      << "two rectangles become their union";
  EXPECT_TRUE(WinEndPaint(hps));
  EXPECT_FALSE(WinEndPaint(hps)) << "a closed space is gone";
  EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) << "validated: no second WM_PAINT";

  // The child draws on its top window's surface, so the desktop has just one. It records sizes
  // instead of far edges: 160 - 100 = 60 wide and 90 - 50 = 40 high.
  auto record = desk().surface(desk().surfaces().at(0));
  ASSERT_TRUE(record);
  ASSERT_FALSE(record->paints.empty());
  EXPECT_EQ(record->paints.back(), (os2::desktop::Rect{100, 50, 60, 40})) << "x, y, cx, cy on the surface";
}

// A moved child repaints itself at its new place, and its parent repaints
// the place it left, also when the child only shrank.
TEST_F(PaintTest, MovedAndShrunkChildrenLeaveNoStalePixels) {
  HWND top = make_visible(HWND_DESKTOP, 10, 10, 200, 100);
  HWND child = make_visible(top, 5, 5, 50, 20, 2);
  log().name(top, "top");
  log().name(child, "child");
  pump(hab);
  log().clear();
  // The zero width and height are ignored without SWP_SIZE. The child goes from (5, 5)-(55, 25) to
  // (60, 40)-(110, 60), two places that don't touch, and no WM_SIZE is expected because the size
  // stays.
  WinSetWindowPos(child, 0, 60, 40, 0, 0, SWP_MOVE);
  pump(hab);
  static const Expected moved_seq[] = {
      {WM_WINDOWPOSCHANGED, kSent, "child"}, {WM_PAINT, kPosted, "top"}, {WM_PAINT, kPosted, "child"}, {0}};
  CHECK_SEQUENCE(moved_seq);

  log().clear();
  // Only the width changes, from 50 to 30, which uncovers the strip from x = 90 to 110 in the
  // parent. WM_SIZE is marked kDefProc because it comes out of the default processing of
  // WM_WINDOWPOSCHANGED.
  WinSetWindowPos(child, 0, 0, 0, 30, 20, SWP_SIZE);
  pump(hab);
  // The child is inside the place it left, so it repaints with the parent.
  static const Expected shrunk_seq[] = {{WM_WINDOWPOSCHANGED, kSent, "child"},
                                        {WM_SIZE, kSent | kDefProc, "child"},
                                        {WM_PAINT, kPosted, "top"},
                                        {WM_PAINT, kPosted, "child"},
                                        {0}};
  CHECK_SEQUENCE(shrunk_seq);
}

TEST_F(PaintTest, HiddenWindowsWaitAndPaintWhenShown) {
  HWND w = WinCreateWindow(HWND_DESKTOP, kRecorderClass, "", 0, 0, 0, 40, 40, 0, HWND_TOP, 1, nullptr, nullptr);
  log().name(w, "w");
  log().clear();
  // A null rectangle invalidates the whole window. While it is hidden this must not produce a
  // WM_PAINT.
  WinInvalidateRect(w, nullptr, FALSE);
  pump(hab);
  // A table with only the end marker demands that no message at all reached a named window.
  static const Expected nothing_seq[] = {{0}};
  CHECK_SEQUENCE(nothing_seq);
  WinShowWindow(w, TRUE);
  pump(hab);
  static const Expected shown_seq[] = {{WM_SHOW, kSent}, {WM_WINDOWPOSCHANGED, kSent}, {WM_PAINT, kPosted}, {0}};
  CHECK_SEQUENCE(shown_seq);
}

TEST_F(PaintTest, DrawingGoesThroughTheCanvasSeam) {
  // The list is global and outlives a test, so it is emptied before use.
  g_drawn.clear();
  os2::pm::set_canvas_factory([](const os2::pm::CanvasTarget&) { return std::make_unique<RecordingCanvas>(); });
  HWND w = make_visible(HWND_DESKTOP, 0, 0, 300, 100);
  HPS hps = WinGetPS(w);
  RECTL r{5, 5, 500, 30};
  EXPECT_TRUE(WinFillRect(hps, &r, SYSCLR_FIELDBACKGROUND));
  // A length of -1 means the text ends at its null character. The result is the number of
  // characters handled, 26 for this string.
  EXPECT_EQ(WinDrawText(hps, -1, "1. Error opening INI file.", &r, CLR_RED, CLR_CYAN, 0), 26);
  EXPECT_TRUE(WinReleasePS(hps));
  // The factory is global. It is put back before the ASSERT lines, since a failing ASSERT leaves
  // the test at once and later tests would then draw into the recorder.
  os2::pm::set_canvas_factory(nullptr);
  ASSERT_EQ(g_drawn.size(), 2u);
  EXPECT_EQ(g_drawn[0].what, "fill");
  EXPECT_EQ(g_drawn[0].color, SYSCLR_FIELDBACKGROUND);
  EXPECT_EQ(g_drawn[1].what, "text:1. Error opening INI file.");
  EXPECT_EQ(g_drawn[1].color, CLR_RED);
  // The variable still holds the old handle value, but the released space must be refused, with an
  // error that tells why.
  EXPECT_FALSE(WinFillRect(hps, &r, 0)) << "released";
  EXPECT_EQ(WinGetLastError(hab), ULONG{PMERR_INVALID_HPS});
}

TEST_F(PaintTest, QueryExtentMeasuresWithTheWindowFont) {
  HWND w = make_visible(HWND_DESKTOP, 0, 0, 300, 100);
  HPS hps = WinGetPS(w);
  RECTL box{0, 0, 300, 100};
  // DT_QUERYEXTENT draws nothing and rewrites box to the rectangle the text would take. With
  // DT_CENTER that rectangle is placed inside the original one: a width of 40 would give a left
  // edge of (300 - 40) / 2 = 130.
  ASSERT_EQ(WinDrawText(hps, 4, "Save", &box, 0, 0, DT_QUERYEXTENT | DT_CENTER | DT_VCENTER), 4);
  LONG width = box.xRight - box.xLeft, height = box.yTop - box.yBottom;
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);
  EXPECT_EQ(box.xLeft, (300 - width) / 2) << "centred";
  WinReleasePS(hps);

  // A larger font gives a larger extent.
  const char courier[] = "12.Courier";
  // The value's size counts the terminating null, so 11 bytes for the 10 characters of the name.
  WinSetPresParam(w, PP_FONTNAMESIZE, sizeof courier, const_cast<char*>(courier));
  hps = WinGetPS(w);
  RECTL bigger{0, 0, 300, 100};
  WinDrawText(hps, 4, "Save", &bigger, 0, 0, DT_QUERYEXTENT);
  EXPECT_GT(bigger.xRight - bigger.xLeft, width);
  RECTL narrow{0, 0, 60, 100};
  // The text has 17 characters. With word breaking the result counts only what went on the first
  // line, so a box 60 wide must give less.
  EXPECT_LT(WinDrawText(hps, -1, "word wrapped text", &narrow, 0, 0, DT_WORDBREAK | DT_QUERYEXTENT), 17);
  WinReleasePS(hps);
}

TEST_F(PaintTest, PresParamsInheritNotifyAndMapDialogUnits) {
  HWND parent = make_visible(HWND_DESKTOP, 0, 0, 100, 100);
  HWND child = make_visible(parent, 0, 0, 10, 10, 2);
  HWND own = make_visible(parent, 0, 0, 10, 10, 3);
  log().name(parent, "parent");
  log().name(child, "child");
  log().name(own, "own");
  const char tms[] = "9.Tms";
  // Set before the log is cleared, so that this window's own notification doesn't count in the
  // sequence below.
  WinSetPresParam(own, PP_FONTNAMESIZE, sizeof tms, const_cast<char*>(tms));
  pump(hab);
  log().clear();
  const char font[] = "9.WarpSans";
  ASSERT_TRUE(WinSetPresParam(parent, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font)));
  static const Expected WinSetPresParam_seq[] = {
      {WM_PRESPARAMCHANGED, kSent | kMp1, "parent", PP_FONTNAMESIZE},
      {WM_PRESPARAMCHANGED, kSent | kMp1, "child", PP_FONTNAMESIZE},
      {0}};  // "own" keeps its own font and hears nothing
  CHECK_SEQUENCE(WinSetPresParam_seq);

  char buf[32] = {};
  ULONG id = 0;
  // The child has no font of its own and gets the parent's, 10 characters and the null, so 11
  // bytes. QPF_NOINHERIT below stops the search at the child and finds nothing.
  EXPECT_EQ(WinQueryPresParam(child, PP_FONTNAMESIZE, 0, &id, sizeof buf, buf, 0), sizeof font);
  EXPECT_STREQ(buf, "9.WarpSans");
  EXPECT_EQ(id, ULONG{PP_FONTNAMESIZE});
  EXPECT_EQ(WinQueryPresParam(child, PP_FONTNAMESIZE, 0, &id, sizeof buf, buf, QPF_NOINHERIT), 0u);
  // Neither the child nor its parents have a foreground colour, so the font answers, and id tells
  // which of the two was found. Only 4 of its 11 bytes fit the given length.
  EXPECT_EQ(WinQueryPresParam(child, PP_FOREGROUNDCOLOR, PP_FONTNAMESIZE, &id, 4, buf, 0), 4u)
      << "the second id is tried when the first has no value; the copy stops at the buffer";
  EXPECT_EQ(id, ULONG{PP_FONTNAMESIZE});

  // Dialog units: a quarter of the average character width across, an
  // eighth of the character height up; back and forth.
  POINTL pts[2] = {{295, 255}, {30, 14}};
  // TRUE maps dialog units to window coordinates. For the desktop the units come from the 8.Helv
  // font.
  ASSERT_TRUE(WinMapDlgPoints(HWND_DESKTOP, pts, 2, TRUE));
  os2::pm::FontBox helv = os2::pm::font_box_of_name("8.Helv");
  EXPECT_EQ(pts[0].x, 295 * helv.ave_char_width / 4);
  EXPECT_EQ(pts[0].y, 255 * helv.char_height / 8);
  POINTL in_child{40, 16};
  WinMapDlgPoints(child, &in_child, 1, TRUE);
  os2::pm::FontBox warp = os2::pm::font_box_of_name("9.WarpSans");
  EXPECT_EQ(in_child.x, 40 * warp.ave_char_width / 4) << "the inherited font decides";
  // The way back is exact because 40 divides by 4 and 16 by 8: the forward step gives 10 character
  // widths and 2 heights, with no remainder lost.
  WinMapDlgPoints(child, &in_child, 1, FALSE);
  EXPECT_EQ(in_child.x, 40);
  EXPECT_EQ(in_child.y, 16);
}

}  // namespace
}  // namespace pmtest
