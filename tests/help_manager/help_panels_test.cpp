// The blanks of the help source stay between the words whatever their
// looks: checked on a bold term in a list item and on every panel of
// QUENVALE.HLP as the help window lays them out. With $QV_HELP_PNG_DIR set
// each of those panels is also written there as a picture.
#include <cstdlib>
#include <filesystem>

#include "help/help_layout.h"
#include "help/help_library.h"
#include "help_fixture.h"

namespace helptest {
namespace {

using os2::help::LaidLine;
using os2::help::Panel;
using os2::help::ParagraphKind;
using os2::help::TextLook;

// Each segment starts where the one before ends as drawn, plus a blank of
// the body font where the line's text has one between them.
void ExpectBlanksKept(const os2::help::PanelLayout& layout, const std::string& where) {
  int space = os2::help::text_width(TextLook::Body, " ");
  for (const LaidLine& line : layout.lines) {
    size_t at = 0;
    for (size_t i = 0; i < line.segments.size(); ++i) {
      const auto& segment = line.segments[i];
      at = line.text.find(segment.text, at);
      ASSERT_NE(at, std::string::npos) << where << ": " << line.text;
      if (i > 0) {
        const auto& before = line.segments[i - 1];
        int end = before.x + os2::help::text_width(before.look, before.text);
        int blank = at > 0 && line.text[at - 1] == ' ' ? space : 0;
        EXPECT_GE(segment.x - end, blank) << where << ": \"" << before.text << "\" runs into \"" << segment.text
                                          << "\" in \"" << line.text << "\"";
      }
      at += segment.text.size();
    }
  }
}

TEST(HelpPanels, ABoldTermKeepsTheBlankAfterIt) {
  Panel panel;
  panel.paragraphs = {{ParagraphKind::Bullet, 1, 0,
                       {{"Minimize on pointer leave", 2, {}}, {" minimizes it again when the pointer", 0, {}}}},
                      {ParagraphKind::Text, 0, 0, {{"A ", 0, {}}, {"Float at the bottom", 2, {}}, {" list", 0, {}}}}};
  for (int width : {600, 230})
    ExpectBlanksKept(os2::help::layout_panel(panel, width), std::to_string(width));
}

class QuenvaleHelpPanels : public HelpTest {};

TEST_F(QuenvaleHelpPanels, EveryPanelKeepsItsBlanks) {
  auto path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "QUENVALE.HLP";
  auto library = os2::help::HelpLibrary::open(path.string());
  ASSERT_TRUE(library) << "QUENVALE.HLP beside the test";
  ASSERT_GE(library->panels().size(), 6u);
  for (const Panel& panel : library->panels())
    for (int width : {560, 300}) ExpectBlanksKept(os2::help::layout_panel(panel, width), panel.title);

  const char* dir = std::getenv("QV_HELP_PNG_DIR");
  if (!dir) return;
  make_app();
  instance = create_instance("QUENVALE.HLP");
  ASSERT_TRUE(WinAssociateHelpInstance(instance, client));
  int n = 0;
  for (const Panel& panel : library->panels()) {
    if (panel.number)
      WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(panel.number), MPFROMSHORT(HM_RESOURCEID));
    else
      WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMP(panel.name.c_str()), MPFROMSHORT(HM_PANELNAME));
    HWND help = help_window();
    ASSERT_NE(help, 0u) << panel.title;
    WinSetWindowPos(help, 0, 20, 20, 600, 700, SWP_MOVE | SWP_SIZE);
    pmtest::pump(hab);
    WinUpdateWindow(help);
    auto png = std::filesystem::path(dir) / ("quenvale_help_" + std::to_string(++n) + ".png");
    EXPECT_FALSE(desk().write_screen_image(png)) << png;
  }
}

}  // namespace
}  // namespace helptest
