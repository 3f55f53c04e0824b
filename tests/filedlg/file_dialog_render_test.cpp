// Renders a file dialog into the memory desktop's screen and writes it as
// file_dialog.png in the build folder, for a person to look at; checks that
// the lists show the folder's entries and the buttons their text.
#include <filesystem>

#include "file_dialog_fixture.h"
#include "gpi/color.h"
#include "pm/filedlg/file_dialog_template.h"
#include "screen_pixels.h"

namespace {

using pmtest::screen_rect;
using pmtest::count_pixels;

using namespace filedlgtest;

TEST_F(FileDialogTest, RendersItsControls) {
  FILEDLG fd = request(kAddFlags, TempTree::on_c(docs / "b.txt"));
  set_file_dialog_script([&](HWND dialog, const FILEDLG&) {
    os2::pm::test::pump_until_idle(hab);
    WinUpdateWindow(dialog);
    os2::gpi::PixelBuffer screen = desk().screen_image();
    auto png = std::filesystem::path(QV_FILEDLG_PNG_DIR) / "file_dialog.png";
    EXPECT_FALSE(desk().write_screen_image(png)) << png;
    const os2::gpi::Rgb text = *os2::gpi::color_from_index(SYSCLR_WINDOWTEXT);
    using namespace os2::pm::filedlg;
    for (ULONG id : {ULONG{kFolderList}, ULONG{kFileList}, ULONG{DID_OK}, ULONG{DID_CANCEL}})
      EXPECT_GT(count_pixels(screen, screen_rect(WinWindowFromID(dialog, id)), text), 10) << "text of " << id;
    return FileDialogAnswer{false, {}};
  });
  WinFileDlg(HWND_DESKTOP, owner, &fd);
}

}  // namespace
