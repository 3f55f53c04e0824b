// The icons that folder views show: a file's icon is its MIME type's icon
// in the user's XDG icon theme (GIO names the type and its icons, GTK's
// icon theme finds the image along the theme's inheritance and decodes
// PNG or SVG at the size asked for). A type the theme has no icon for gets
// the theme's generic file icon, a folder the theme's folder icon, and
// when the theme has neither, a drawn page or folder stands in.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gpi/argb_image.h"

namespace os2::wps {

enum class IconKind { File, Folder };

// Where the icons come from. The default is the user's theme along the XDG
// data directories; a test names its own folders and theme.
struct IconThemeSource {
  std::vector<std::filesystem::path> search_path;  // empty: the XDG data directories' "icons"
  std::string theme;                               // empty: the user's GTK icon theme setting
};

class FileIcons {
 public:
  explicit FileIcons(IconThemeSource source = {});
  ~FileIcons();
  FileIcons(const FileIcons&) = delete;
  FileIcons& operator=(const FileIcons&) = delete;

  // The icon of a file or folder, `size` pixels square; always a valid
  // image. Icons are kept per type and size once loaded.
  gpi::ArgbImage icon_for(const std::filesystem::path& file, IconKind kind, int size);

  // The MIME type of a file: by its name, and by its first bytes when the
  // name does not tell.
  static std::string content_type(const std::filesystem::path& file);

 private:
  struct Theme;
  gpi::ArgbImage load(const std::string& type, IconKind kind, int size);
  std::string type_of(const std::filesystem::path& file);

  std::unique_ptr<Theme> m_theme;
  std::mutex m_mutex;  // the theme serves one thread at a time
  std::map<std::pair<std::string, int>, gpi::ArgbImage> m_icons;
  // Each file's type as long as the file is not written: a view paints
  // often, and a type found from the bytes costs a read.
  struct KnownType {
    std::filesystem::file_time_type written;
    std::string type;
  };
  std::map<std::filesystem::path, KnownType> m_types;
};

// The process's icons, from the user's theme.
FileIcons& file_icons();

// The drawn stand-ins for a theme without the icon.
gpi::ArgbImage drawn_icon(IconKind kind, int size);

}  // namespace os2::wps
