// Every control statement the compiler accepts, compiled alone and with
// the smallest texts, must come back out of the layer's dialog reader.
#include <os2.h>

#include "compile_fixture.h"
#include "res/dialog_codec.h"

namespace os2::res::test {
namespace {

// The dialog's resource bytes, or empty with a test failure.
std::vector<uint8_t> compiled_dialog(const std::string& controls, const std::string& title = "") {
  auto out = compile_script_text("DLGTEMPLATE 1\nBEGIN\n DIALOG \"" + title + "\", 1, 0, 0, 100, 100\n BEGIN\n" +
                                 controls + " END\nEND\n");
  EXPECT_TRUE(out.ok()) << (out.ok() ? "" : out.error());
  if (!out.ok()) return {};
  auto image = ImageReader::open(out->image);
  auto data = image.ok() ? image->find(ResourceType::Dialog, 1) : std::nullopt;
  EXPECT_TRUE(data.has_value());
  return data ? std::vector<uint8_t>(data->begin(), data->end()) : std::vector<uint8_t>{};
}

void expect_round_trip(const std::vector<uint8_t>& bytes, size_t children) {
  auto dialog = decode_dialog(bytes);
  ASSERT_TRUE(dialog.ok()) << dialog.error();
  EXPECT_EQ(dialog->root.children.size(), children);
  EXPECT_EQ(encode_dialog(*dialog), bytes);
}

TEST(DialogControls, EveryControlStatementAloneRoundTrips) {
  const char* const statements[] = {
      "PUSHBUTTON \"\", 2, 0, 0, 9, 9",
      "DEFPUSHBUTTON \"\", 2, 0, 0, 9, 9",
      "CHECKBOX \"\", 2, 0, 0, 9, 9",
      "AUTOCHECKBOX \"\", 2, 0, 0, 9, 9",
      "RADIOBUTTON \"\", 2, 0, 0, 9, 9",
      "AUTORADIOBUTTON \"\", 2, 0, 0, 9, 9",
      "GROUPBOX \"\", 2, 0, 0, 9, 9",
      "LTEXT \"\", 2, 0, 0, 9, 9",
      "CTEXT \"\", 2, 0, 0, 9, 9",
      "RTEXT \"\", 2, 0, 0, 9, 9",
      "ICON 1, 2, 0, 0, 9, 9",
      "ENTRYFIELD \"\", 2, 0, 0, 9, 9",
      "LISTBOX 2, 0, 0, 9, 9",
      "SPINBUTTON 2, 0, 0, 9, 9",
      "NOTEBOOK 2, 0, 0, 9, 9",
      "CONTROL \"\", 2, 0, 0, 9, 9, WC_BUTTON, BS_PUSHBUTTON",
      "CONTROL \"\", 2, 0, 0, 9, 9, \"\", 0",
      "DIALOG \"\", 2, 0, 0, 9, 9",
  };
  for (const char* statement : statements) {
    SCOPED_TRACE(statement);
    expect_round_trip(compiled_dialog(std::string("  ") + statement + "\n"), 1);
    // The smallest control last in a dialog whose title is empty too: the
    // reader must not ask more of the bytes that follow a count.
    expect_round_trip(compiled_dialog(std::string("  ") + statement + " BEGIN END\n"), 1);
  }
}

TEST(DialogControls, EmptyEntryFieldAndDefaultButtonRoundTrip) {
  expect_round_trip(compiled_dialog("  ENTRYFIELD \"\", 2, 5, 5, 80, 8\n  DEFPUSHBUTTON \"OK\", 1, 5, 20, 40, 14\n",
                                    "Name"),
                    2);
  expect_round_trip(compiled_dialog("  LISTBOX 2, 0, 0, 90, 90\n", "List"), 1);
}

// A control's default style follows the header's names as they stand when
// its dialog is compiled, #undef and #define between two dialogs included.
TEST(DialogControls, DefaultStylesFollowRedefinedNames) {
  const std::string dialog = " DIALOG \"\", 1, 0, 0, 100, 100\n BEGIN\n LISTBOX 2, 0, 0, 9, 9\n END\nEND\n";
  auto out = compile_script_text("DLGTEMPLATE 1\nBEGIN\n" + dialog + "#undef WS_VISIBLE\n#define WS_VISIBLE 0\n" +
                                 "DLGTEMPLATE 2\nBEGIN\n" + dialog);
  ASSERT_TRUE(out.ok()) << out.error();
  auto image = ImageReader::open(out->image);
  ASSERT_TRUE(image.ok());
  for (uint16_t id : {1, 2}) {
    auto data = image->find(ResourceType::Dialog, id);
    ASSERT_TRUE(data.has_value());
    auto decoded = decode_dialog(*data);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    ASSERT_EQ(decoded->root.children.size(), 1u);
    EXPECT_EQ((decoded->root.children[0].style & WS_VISIBLE) != 0, id == 1) << "dialog " << id;
  }
}

}  // namespace
}  // namespace os2::res::test
