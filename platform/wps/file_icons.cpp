/*
 * Finds the picture for a file or folder and returns it as ARGB pixels. A request first settles
 * the MIME type, from a cache checked against the file's write time, then looks up the image by
 * type and size. Only on a miss does it ask the GTK theme, trying a list of names from specific to
 * generic, and convert the decoded pixels. A drawn image replaces whatever the theme could not
 * deliver. Both caches and the theme are used under one mutex, taken in icon_for, so the helpers
 * must not take it again.
 */
#include "wps/file_icons.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <fstream>

namespace os2::wps {
namespace {

template <typename T>
struct GObjectDeleter {
  void operator()(T* object) const { g_object_unref(object); }
};
template <typename T>
using GRef = std::unique_ptr<T, GObjectDeleter<T>>;

struct GFreeDeleter {
  void operator()(void* memory) const { g_free(memory); }
};
using GChars = std::unique_ptr<char, GFreeDeleter>;

// The icon theme the user chose for GTK programs ("gtk-icon-theme-name"
// in gtk-3.0/settings.ini, the user's before the system's); empty when
// none is set, and GTK's default applies.
std::string configured_theme() {
  // The order is the precedence: the first directory that yields a non-empty name ends the search.
  std::vector<std::string> dirs{g_get_user_config_dir()};
  for (const gchar* const* dir = g_get_system_config_dirs(); *dir; ++dir) dirs.emplace_back(*dir);
  for (const std::string& dir : dirs) {
    GKeyFile* settings = g_key_file_new();
    std::string file = dir + "/gtk-3.0/settings.ini";
    GChars name;
    // A missing or unreadable file leaves name null, and the loop goes on to the next directory.
    if (g_key_file_load_from_file(settings, file.c_str(), G_KEY_FILE_NONE, nullptr))
      name.reset(g_key_file_get_string(settings, "Settings", "gtk-icon-theme-name", nullptr));
    g_key_file_free(settings);
    if (name && *name) return name.get();
  }
  return {};
}

// The names to look for, best first: the type's own icons, then the
// theme's generic icon for its kind. Symbolic (one-colour) icons are for
// toolbars, not for objects.
std::vector<std::string> icon_names(const std::string& type, IconKind kind) {
  std::vector<std::string> names;
  if (kind == IconKind::Folder) return {"folder", "inode-directory"};
  GRef<GIcon> icon(g_content_type_get_icon(type.c_str()));
  if (icon && G_IS_THEMED_ICON(icon.get()))
    for (const gchar* const* name = g_themed_icon_get_names(G_THEMED_ICON(icon.get())); *name; ++name)
      if (!g_str_has_suffix(*name, "-symbolic")) names.emplace_back(*name);
  // Appended last, so they count only when the theme has none of the type's own names.
  names.insert(names.end(), {"application-x-generic", "text-x-generic"});
  return names;
}

// A decoded icon as 0xAARRGGBB pixels; GdkPixbuf keeps its rows as bytes
// R, G, B and (with alpha) A, not premultiplied.
gpi::ArgbImage to_argb(GdkPixbuf* pixbuf) {
  gpi::ArgbImage image;
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  // The empty image returned here is not valid, which makes load() draw the icon instead.
  if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || channels < 3) return image;
  image.width = gdk_pixbuf_get_width(pixbuf);
  image.height = gdk_pixbuf_get_height(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* bytes = gdk_pixbuf_read_pixels(pixbuf);
  image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      // Rows may be padded, so the offset uses the stride and not width times channels: with 3
      // channels, width 5 and stride 16, pixel (2, 1) starts at byte 16 + 6 = 22.
      const guchar* p = bytes + static_cast<ptrdiff_t>(y) * stride + static_cast<ptrdiff_t>(x) * channels;
      const uint32_t a = alpha ? p[3] : 0xff;
      // Opaque red, bytes ff 00 00, becomes 0xffff0000. The operands are unsigned 32-bit, so
      // shifting alpha into the top byte cannot overflow a signed int.
      image.pixels.push_back(a << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
    }
  return image;
}

}  // namespace

struct FileIcons::Theme {
  GRef<GtkIconTheme> icons;
};

FileIcons::FileIcons(IconThemeSource source) : m_theme(std::make_unique<Theme>()) {
  m_theme->icons.reset(gtk_icon_theme_new());
  if (!source.search_path.empty()) {
    std::vector<const gchar*> dirs;
    for (const auto& dir : source.search_path) dirs.push_back(dir.c_str());
    // This replaces GTK's default path, hence the check for an empty list. The pointers borrow
    // from source, which outlives the call.
    gtk_icon_theme_set_search_path(m_theme->icons.get(), dirs.data(), static_cast<gint>(dirs.size()));
  }
  std::string theme = source.theme.empty() ? configured_theme() : source.theme;
  if (!theme.empty()) gtk_icon_theme_set_custom_theme(m_theme->icons.get(), theme.c_str());
}

// Defined here because unique_ptr can delete a Theme only where the struct is complete.
FileIcons::~FileIcons() = default;

std::string FileIcons::content_type(const std::filesystem::path& file) {
  gboolean uncertain = FALSE;
  GChars type(g_content_type_guess(file.filename().c_str(), nullptr, 0, &uncertain));
  if (uncertain) {
    // The name does not tell (no known extension): the first bytes may.
    char head[4096];
    // A file that cannot be opened reads 0 bytes and keeps the guess from its name; one shorter
    // than the buffer still reports its true count.
    std::ifstream in(file, std::ios::binary);
    in.read(head, sizeof head);
    if (in.gcount() > 0)
      type.reset(g_content_type_guess(file.filename().c_str(), reinterpret_cast<const guchar*>(head),
                                      static_cast<gsize>(in.gcount()), nullptr));
  }
  GChars mime(g_content_type_get_mime_type(type.get()));
  return mime ? mime.get() : "application/octet-stream";
}

// Called with the lock held.
std::string FileIcons::type_of(const std::filesystem::path& file) {
  std::error_code error;
  // Taken before the type is found: if the file is written in between, the older time is stored
  // and the next call looks again. Without a time, nothing is cached.
  const auto written = std::filesystem::last_write_time(file, error);
  auto known = m_types.find(file);
  if (!error && known != m_types.end() && known->second.written == written) return known->second.type;
  std::string type = content_type(file);
  if (!error) m_types[file] = {written, type};
  return type;
}

gpi::ArgbImage FileIcons::icon_for(const std::filesystem::path& file, IconKind kind, int size) {
  std::lock_guard lock(m_mutex);
  const std::string type = kind == IconKind::Folder ? "inode/directory" : type_of(file);
  auto key = std::make_pair(type, size);
  auto found = m_icons.find(key);
  if (found != m_icons.end()) return found->second;
  return m_icons.emplace(key, load(type, kind, size)).first->second;
}

// Called with the lock held.
gpi::ArgbImage FileIcons::load(const std::string& type, IconKind kind, int size) {
  // Must outlive list, which only points into these strings.
  std::vector<std::string> names = icon_names(type, kind);
  std::vector<const gchar*> list;
  for (const auto& name : names) list.push_back(name.c_str());
  list.push_back(nullptr);
  GRef<GtkIconInfo> info(gtk_icon_theme_choose_icon(m_theme->icons.get(), list.data(), size,
                                                    GTK_ICON_LOOKUP_FORCE_SIZE));
  gpi::ArgbImage image;
  if (info) {
    GRef<GdkPixbuf> pixbuf(gtk_icon_info_load_icon(info.get(), nullptr));
    if (pixbuf) image = gpi::fit_within(to_argb(pixbuf.get()), size, size);
  }
  return image.valid() ? image : drawn_icon(kind, size);
}

FileIcons& file_icons() {
  // Built on the first call; C++ makes that initialisation happen once even when threads race to
  // it.
  static FileIcons s_icons;
  return s_icons;
}

}  // namespace os2::wps
