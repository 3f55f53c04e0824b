// Icons from an icon theme of the test's own: the type's icon in PNG or
// SVG at the size asked for, the theme's folder icon for folders, and the
// drawn stand-ins when the theme has nothing for the object.
#include <gtest/gtest.h>

#include <fstream>

#include "gpi/png_writer.h"
#include "wps/file_icons.h"
#include "wps_fixture.h"

namespace {

namespace fs = std::filesystem;
using os2::wps::FileIcons;
using os2::wps::IconKind;

// Opaque ARGB, as the icons come back; write_square takes its colours without the alpha byte.
constexpr uint32_t kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff;

class FileIconsTest : public wps_test::WpsEnvironmentTest {
 protected:
  void SetUp() override {
    WpsEnvironmentTest::SetUp();
    m_icons = make_dir("icons");
    fs::path theme = make_dir("icons/qvtest");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a FileIcons reads it.
    std::ofstream(theme / "index.theme") << "[Icon Theme]\nName=qvtest\n"
                                            "Directories=16x16/mimetypes,32x32/places,scalable/mimetypes\n\n"
                                            "[16x16/mimetypes]\nSize=16\nType=Fixed\n\n"
                                            "[32x32/places]\nSize=32\nType=Fixed\n\n"
                                            "[scalable/mimetypes]\nSize=16\nMinSize=8\nMaxSize=256\nType=Scalable\n";
    write_square(theme / "16x16/mimetypes/text-plain.png", 16, 0xff0000);
    write_square(theme / "32x32/places/folder.png", 32, 0x00ff00);
    // An ofstream does not create directories; those of the PNG files are made by write_square.
    fs::create_directories(theme / "scalable/mimetypes");
    std::ofstream(theme / "scalable/mimetypes/image-png.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
           "<rect width='16' height='16' fill='#0000ff'/></svg>";
  }

  static void write_square(const fs::path& file, int size, os2::gpi::Rgb color) {
    fs::create_directories(file.parent_path());
    ASSERT_FALSE(os2::gpi::write_png(os2::gpi::PixelBuffer(size, size, color), file));
  }

  fs::path m_icons;
};

uint32_t middle(const os2::gpi::ArgbImage& image) {
  // Row-major index of the centre: for a 16 by 16 image, 8 * 16 + 8 = 136.
  return image.pixels[static_cast<size_t>(image.height / 2) * image.width + image.width / 2];
}

TEST_F(FileIconsTest, EachObjectGetsItsThemesIconAtTheSizeAsked) {
  FileIcons icons({{m_icons}, "qvtest"});
  FileIcons no_theme({{make_dir("empty")}, "qvtest"});
  struct Case {
    FileIcons* icons;
    const char* name;
    IconKind kind;
    std::optional<uint32_t> colour;  // none: the drawn stand-in
  };
  const Case cases[] = {
      {&icons, "notes.txt", IconKind::File, kRed},          // PNG at its own size
      {&icons, "photo.png", IconKind::File, kBlue},         // SVG rendered at the size
      {&icons, "Projects", IconKind::Folder, kGreen},       // 32 pixels made 16
      {&icons, "data.qvunknown", IconKind::File, {}},       // no icon for the type, no generic one
      {&no_theme, "notes.txt", IconKind::File, {}},         // no theme at all
      {&no_theme, "Projects", IconKind::Folder, {}},
  };
  for (const Case& c : cases) {
    fs::path file = make_file(std::string("files/") + c.name, "\x01\x02\x03 binary");
    // No fixed directory of the theme has size 24, so the 16 pixel PNG must be enlarged and the 32
    // pixel folder reduced.
    for (int size : {16, 24}) {
      os2::gpi::ArgbImage image = c.icons->icon_for(file, c.kind, size);
      ASSERT_TRUE(image.valid()) << c.name;
      EXPECT_EQ(image.width, size) << c.name;
      EXPECT_EQ(image.height, size) << c.name;
      if (c.colour) EXPECT_EQ(middle(image), *c.colour) << c.name << " at " << size;
      else EXPECT_EQ(image.pixels, os2::wps::drawn_icon(c.kind, size).pixels) << c.name << " at " << size;
    }
  }
  EXPECT_NE(os2::wps::drawn_icon(IconKind::File, 16).pixels, os2::wps::drawn_icon(IconKind::Folder, 16).pixels);
}

TEST_F(FileIconsTest, TypeComesFromTheNameOrElseTheFirstBytes) {
  struct Case {
    const char* name;
    const char* content;
    const char* type;
  };
  // The first two files are empty, so only the name can decide; the last two have no extension, so
  // only the bytes can.
  const Case cases[] = {
      {"letter.txt", "", "text/plain"},
      {"page.html", "", "text/html"},
      {"start-me", "#!/bin/sh\necho hi\n", "application/x-shellscript"},
      {"picture", "\x89PNG\r\n\x1a\n", "image/png"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileIcons::content_type(make_file(c.name, c.content)), c.type) << c.name;

  // A file written again is looked at again.
  FileIcons icons({{m_icons}, "qvtest"});
  // With no extension the type follows the content: the PNG signature leads to the blue icon, the
  // plain words to the red one. One FileIcons serves both calls, so a stale answer kept from the
  // first would show.
  fs::path changing = make_file("changing", "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(middle(icons.icon_for(changing, IconKind::File, 16)), kBlue);
  std::ofstream(changing) << "plain words, nothing else\n";
  // Both writes may fall within one tick of the file system's clock; five seconds more make the
  // change visible in the timestamp.
  fs::last_write_time(changing, fs::last_write_time(changing) + std::chrono::seconds(5));
  EXPECT_EQ(middle(icons.icon_for(changing, IconKind::File, 16)), kRed);
}

}  // namespace
