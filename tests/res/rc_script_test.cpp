// The test script compiled and read back, resource kind by resource kind.
#include <os2.h>

#include "compile_fixture.h"
#include "res/accel_codec.h"
#include "res/dialog_codec.h"
#include "res/help_table_codec.h"
#include "res/menu_codec.h"
#include "res/pointer_codec.h"
#include "test_styles.h"

namespace os2::res::test {
namespace {

// The test script is compiled once for the whole suite, and each test decodes one resource from
// the shared image and compares it with values written out here. Tests go through resource(),
// which finds the bytes by type and id, and then through the decoder for that kind. This checks
// compiler, image and decoders together. The last test compiles again, because the list of files
// read is not part of the image.
class RcScript : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_image = compile_test_script(); }

  std::span<const uint8_t> resource(ResourceType type, uint16_t id) {
    // The span returned is used after this reader is gone, so it must point into s_image, which
    // lives as long as the suite.
    auto reader = ImageReader::open(s_image);
    EXPECT_TRUE(reader.ok());
    auto data = reader.ok() ? reader->find(type, id) : std::nullopt;
    EXPECT_TRUE(data.has_value()) << "resource " << static_cast<int>(type) << ":" << id;
    // A missing resource has already been recorded as a failure. The empty span lets the caller go
    // on to its decoder, which refuses data of no length.
    return data.value_or(std::span<const uint8_t>{});
  }

  static inline std::vector<uint8_t> s_image;
};

// The WC_ names are small numbers cast to string pointers, not addresses of text. They are turned
// back into numbers here and must never be read through.
uint32_t atom(PCSZ cls) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(cls)); }

std::vector<uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.begin() + s.size() + 1}; }
// Lowest byte first: 0x00FF0000 becomes 00, 00, FF, 00.
std::vector<uint8_t> bytes_of(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// The pairs are compared in order, so this also fixes the directory's order: by type, then by id
// within a type, as with 19:2000 before 19:2001.
TEST_F(RcScript, DirectoryHoldsEveryResourceOnce) {
  auto reader = ImageReader::open(s_image);
  ASSERT_TRUE(reader.ok());
  std::vector<std::pair<uint32_t, uint32_t>> keys;
  for (const auto& e : reader->entries()) keys.emplace_back(e.type, e.id);
  std::vector<std::pair<uint32_t, uint32_t>> expected{{1, 1}, {1, 2}, {3, 600}, {5, 100}, {8, 1}, {18, 1000},
                                                      {19, 2000}, {19, 2001}};
  EXPECT_EQ(keys, expected);
}

TEST_F(RcScript, DialogFrame) {
  auto dialog = decode_dialog(resource(ResourceType::Dialog, 100));
  ASSERT_TRUE(dialog.ok()) << dialog.error();
  const DialogItem& root = dialog->root;
  EXPECT_EQ(root.class_atom, atom(WC_FRAME));
  EXPECT_EQ(root.text, "Window List");
  EXPECT_EQ(root.id, 100);
  // The tuples compare all four values in one check.
  EXPECT_EQ(std::tuple(root.x, root.y, root.cx, root.cy), std::tuple(0, 0, 300, 135));
  // The dialog's own defaults, less what NOT took away.
  EXPECT_EQ(root.style, uint32_t(WS_CLIPSIBLINGS | WS_SAVEBITS | WS_CLIPCHILDREN));
  EXPECT_EQ(root.frame_flags, uint32_t(FCF_NOBYTEALIGN));
  EXPECT_EQ(root.pres_params, (std::vector<PresParam>{{PP_FONTNAMESIZE, bytes_of(std::string("8.Helv"))}}));
  // Only direct children count here. The script has 19 controls, and one of them sits inside the
  // last child.
  EXPECT_EQ(root.children.size(), 18u);
}

// What one control must decode to. A class is given either as an atom with an empty name, or as a
// name with atom 0, as for MyClass.
struct ControlRow {
  uint32_t class_atom;
  const char* class_name;
  const char* text;
  uint16_t id;
  int16_t x, y, cx, cy;
  uint32_t style;
};

TEST_F(RcScript, DialogControlsInDialogOrder) {
  // Short names for the three styles that recur in nearly every row.
  constexpr uint32_t V = WS_VISIBLE, T = WS_TABSTOP, G = WS_GROUP;
  const uint32_t text = SS_TEXT | DT_TOP | G | V;
  // The rows follow the order of the children, with the nested control last. An id of 0xffff is -1
  // in 16 bits. Where a row lacks V, T or G, the style must be absent from the control, since
  // styles are compared whole.
  const ControlRow rows[] = {
      {atom(WC_STATIC), "", "Screen", 0xffff, 8, 140, 48, 40, SS_GROUPBOX | V},
      {atom(WC_BUTTON), "", "", 200, 12, 162, 8, 10, BS_AUTORADIOBUTTON | G | V},
      {atom(WC_BUTTON), "", "Mouse Button ~1", 506, 8, 100, 80, 10, BS_AUTOCHECKBOX | G | T | V},
      {atom(WC_BUTTON), "", "Check", 507, 8, 90, 80, 10, BS_CHECKBOX | T | V},
      {atom(WC_BUTTON), "", "Radio", 208, 42, 152, 8, 10, BS_RADIOBUTTON | T | V},
      {atom(WC_BUTTON), "", "R~efresh", 509, 106, 165, 40, 14, BS_PUSHBUTTON | T | V},
      {atom(WC_BUTTON), "", "~OK", 510, 1, 1, 40, 14, BS_PUSHBUTTON | BS_DEFAULT | T | V},
      {atom(WC_STATIC), "", "Hello", 0xffff, 156, 167, 50, 8, text | DT_LEFT},
      {atom(WC_STATIC), "", "Centre", 0xffff, 10, 10, 50, 8, text | DT_CENTER},
      {atom(WC_STATIC), "", "Right", 0xffff, 10, 20, 50, 8, text | DT_RIGHT},
      {atom(WC_STATIC), "", "#1", 1, 130, 143, 22, 16, SS_ICON | V},
      {atom(WC_ENTRYFIELD), "", "", 402, 107, 65, 85, 8, ES_LEFT | ES_MARGIN | ES_AUTOSCROLL | T | V},
      {atom(WC_LISTBOX), "", "", 300, 106, 90, 150, 75, LS_MULTIPLESEL | T | V},
      {atom(WC_SPINBUTTON), "", "", 700, 100, 165, 48, 12, SPBS_MASTER | SPBS_NUMERICONLY | SPBS_JUSTRIGHT | T | V},
      {atom(WC_NOTEBOOK), "", "", 42, 0, 0, 100, 50, BKS_SPIRALBIND | T | V},
      {0, "MyClass", "Named", 43, 1, 2, 3, 4, V},
      {atom(WC_STATIC), "", "#1", 44, 1, 2, 3, 4, SS_ICON},
      {atom(WC_STATIC), "", "", 45, 0, 0, 10, 10, SS_GROUPBOX | V},
      {atom(WC_BUTTON), "", "inner", 46, 1, 1, 5, 5, BS_PUSHBUTTON | V},
  };
  auto dialog = decode_dialog(resource(ResourceType::Dialog, 100));
  ASSERT_TRUE(dialog.ok());
  // Pointers into the decoded dialog, which stays unchanged while they are used.
  std::vector<const DialogItem*> items;
  for (const DialogItem& child : dialog->root.children) items.push_back(&child);
  // Checked before the next line takes the first element.
  ASSERT_EQ(items.back()->children.size(), 1u);
  // This flattens the tree: 18 children and the one below the last give the 19 rows.
  items.push_back(&items.back()->children[0]);  // the one nested control
  // The loop indexes both lists with one counter, so a difference in length has to stop the test
  // first.
  ASSERT_EQ(items.size(), std::size(rows));
  for (size_t i = 0; i < items.size(); ++i) {
    const DialogItem& c = *items[i];
    const ControlRow& r = rows[i];
    SCOPED_TRACE("control " + std::to_string(i) + " \"" + c.text + "\"");
    EXPECT_EQ(c.class_atom, r.class_atom);
    EXPECT_EQ(c.class_name, r.class_name);
    EXPECT_EQ(c.text, r.text);
    EXPECT_EQ(c.id, r.id);
    EXPECT_EQ(std::tuple(c.x, c.y, c.cx, c.cy), std::tuple(r.x, r.y, r.cx, r.cy));
    EXPECT_EQ(c.style, r.style);
  }
}

TEST_F(RcScript, PresentationParametersBelongToTheirControl) {
  auto dialog = decode_dialog(resource(ResourceType::Dialog, 100));
  ASSERT_TRUE(dialog.ok());
  // Child 7 is the "Hello" text and child 8 "Centre", counted from 0 in the order of the rows
  // above. The next control must have no parameters, which shows that they stay with the control
  // they follow.
  const auto& label = dialog->root.children[7];
  EXPECT_EQ(label.pres_params, (std::vector<PresParam>{{PP_FOREGROUNDCOLOR, bytes_of(0x00FF0000u)},
                                                       {PP_BACKGROUNDCOLOR, bytes_of(0x000000FFu)}}));
  EXPECT_TRUE(dialog->root.children[8].pres_params.empty());
}

TEST_F(RcScript, Menu) {
  auto menu = decode_menu(resource(ResourceType::Menu, 600));
  ASSERT_TRUE(menu.ok()) << menu.error();
  // Each item has its kind, id, style, attribute, text and children. A submenu's style includes
  // MIS_SUBMENU beside MIS_TEXT, and MIA_DISABLED is held apart from the style.
  MenuTemplate expected{{
      {MenuItemKind::Text, 601, MIS_TEXT, 0, "~Add...    Ins", {}},
      {MenuItemKind::Separator, 0, MIS_SEPARATOR, 0, "", {}},
      {MenuItemKind::Submenu, 610, MIS_TEXT | MIS_SUBMENU, 0, "~More",
       {{MenuItemKind::Text, 602, MIS_TEXT, MIA_DISABLED, "~Delete    Del", {}}}},
  }};
  EXPECT_EQ(*menu, expected);
}

TEST_F(RcScript, AcceleratorTable) {
  auto table = decode_accel_table(resource(ResourceType::AccelTable, 1));
  ASSERT_TRUE(table.ok()) << table.error();
  using namespace accel_flag;
  // The four entries cover a character, a virtual key and a scan code, with each modifier used at
  // least once. Joining flags with | gives a wider integer, so the casts bring it back to 16 bits.
  AccelTable expected{{
      {uint16_t(character | alt), 'w', 100},
      {uint16_t(virtual_key | alt), VK_UP, 900},
      {uint16_t(character | control | shift), 'x', 901},
      {uint16_t(scan_code | lone_key), 0x3b, 902},
  }};
  EXPECT_EQ(*table, expected);
}

TEST_F(RcScript, HelpTables) {
  auto table = decode_help_table(resource(ResourceType::HelpTable, 1000));
  ASSERT_TRUE(table.ok()) << table.error();
  // The item's second value, 2000, is the id of the subtable decoded next.
  EXPECT_EQ(*table, (HelpTable{{{1, 2000, 1000}}}));

  auto sub = decode_help_subtable(resource(ResourceType::HelpSubtable, 2000));
  ASSERT_TRUE(sub.ok()) << sub.error();
  // With an item size of 2 there are no extra values, so the last list of each item is empty.
  EXPECT_EQ(*sub, (HelpSubtable{2, {{800, 1100, {}}, {801, 1100, {}}, {802, 1100, {}}}}));

  auto wide = decode_help_subtable(resource(ResourceType::HelpSubtable, 2001));
  ASSERT_TRUE(wide.ok()) << wide.error();
  // With an item size of 3, the third value goes into the list of extras.
  EXPECT_EQ(*wide, (HelpSubtable{3, {{1, 2, {3}}}}));
}

TEST_F(RcScript, IconDecodedToArgb) {
  // Both icons must decode to the same size, hotspot and pixels.
  for (uint16_t id : {1, 2}) {
    auto icon = decode_pointer(resource(ResourceType::Pointer, id));
    ASSERT_TRUE(icon.ok()) << icon.error();
    EXPECT_EQ(std::tuple(icon->width, icon->height, icon->hotspot_x, icon->hotspot_y), std::tuple(4, 3, 1, 2));
    // pixel() takes the column first and then the row, with row 0 at the top.
    EXPECT_EQ(icon->pixel(0, 0), 0xFFFF0000u);  // top row red
    EXPECT_EQ(icon->pixel(0, 1), 0x00000000u);  // transparent
    EXPECT_EQ(icon->pixel(1, 1), 0x8000FF00u);  // RRGGBBAA moved to AARRGGBB
    EXPECT_EQ(icon->pixel(3, 2), 0xFF0000FFu);
  }
}

TEST_F(RcScript, DependenciesNameEveryFileRead) {
  // The fixture keeps only the image bytes, so the script is compiled again to get its
  // dependencies.
  auto out = rc::compile_resource_script(std::string(QV_TEST_RES_DIR) + "/test.rc", test_script_options());
  ASSERT_TRUE(out.ok());
  auto has = [&](const std::string& suffix) {
    // Only the end of each path is compared, as the directories differ between machines. The
    // leading slash in each name keeps "/test.rc" from matching a longer file name.
    return std::any_of(out->dependencies.begin(), out->dependencies.end(),
                       [&](const std::string& d) { return d.ends_with(suffix); });
  };
  // The list covers the script, headers and the icon's pixmap, so a build can tell when any of
  // them has changed.
  for (const char* file : {"/test.rc", "/test_ids.h", "/test_styles.h", "/os2/win.h", "/test_icon.pix"})
    EXPECT_TRUE(has(file)) << file;
}

}  // namespace
}  // namespace os2::res::test
