#include "wps/contents_view.h"

#include <algorithm>
#include <map>
#include <unordered_set>
#include <vector>

#include "gpi/canvas.h"
#include "os2/gpi.h"
#include "pm/controls/control_support.h"
#include "pm/paint_raster.h"
#include "wps/file_icons.h"
#include "wps/shell_classes.h"

namespace os2::wps {
namespace {

constexpr int kIndent = 4;   // left margin before the icon
constexpr int kIconGap = 6;  // between the icon and the title

// The selected object of each view's client. Only the view's thread reads
// or writes it; nodes live as long as the store, so a pointer stays valid.
std::map<HWND, ObjectNode*> g_selected;

ObjectNode* selected(HWND client) {
  auto found = g_selected.find(client);
  return found == g_selected.end() ? nullptr : found->second;
}

// The objects that have a record in the view, in their folder's order.
std::vector<ObjectNode*> objects_shown(HWND client) {
  ObjectStore* store = current_store();
  if (!store) return {};
  const HWND frame = WinQueryWindow(client, QW_PARENT);
  std::lock_guard lock(store->mutex());
  ObjectNode* folder = store->object_of_view(frame);
  std::vector<ObjectNode*> shown;
  if (!folder) return shown;
  const std::vector<ObjectNode*> recorded = store->records().objects_in(frame);
  const std::unordered_set<ObjectNode*> has_record(recorded.begin(), recorded.end());
  for (ObjectNode* child : folder->contents)
    if (has_record.count(child)) shown.push_back(child);
  return shown;
}

// The object's icon: a shadow shows what it shadows, a shadow of nothing
// a plain file.
gpi::ArgbImage icon_of(ObjectNode& node) {
  ObjectNode* shown = &node;
  if (node.kind == ObjectKind::Shadow) {
    ObjectStore* store = current_store();
    shown = store ? store->shadowed(node) : nullptr;
    if (!shown) return file_icons().icon_for({}, IconKind::File, kIconSize);
  }
  const IconKind kind = shown->kind == ObjectKind::Folder ? IconKind::Folder : IconKind::File;
  return file_icons().icon_for(shown->host_path, kind, kIconSize);
}

void paint_line(gpi::Canvas& c, HWND client, ObjectNode& node, const gpi::Rect& line, bool chosen) {
  const gpi::Rgb back = pm::raster_color(chosen ? SYSCLR_HILITEBACKGROUND : SYSCLR_WINDOW);
  const gpi::Rgb fore = pm::raster_color(chosen ? SYSCLR_HILITEFOREGROUND : SYSCLR_WINDOWTEXT);
  c.fill_rect(line, back);
  const gpi::ArgbImage icon = icon_of(node);
  c.draw_image({line.left + kIndent, line.bottom + (line.height() - icon.height) / 2}, icon);
  const gpi::Rect text{line.left + kIndent + kIconSize + kIconGap, line.bottom, line.right, line.top};
  pm::controls::draw_control_text(&c, client, node.title, text, fore, back, DT_LEFT | DT_VCENTER);
}

void select(HWND client, ObjectNode* node) {
  if (selected(client) == node) return;
  g_selected[client] = node;
  WinInvalidateRect(client, nullptr, FALSE);
}

// A data file starts in its application, a folder opens (or comes
// forward), a shadow opens what it shadows; each through the method table,
// so a class library's override decides.
void open_object(ObjectNode* node) {
  if (!node || !node->face) return;
  WPObject* target = node->face;
  if (node->kind == ObjectKind::Shadow) target = _wpQueryShadowedObject(node->face, TRUE);
  if (target) _wpViewObject(target, NULLHANDLE, OPEN_DEFAULT, 0);
}

// The selection one line up or down, or at either end; the first line
// when nothing was selected.
void move_selection(HWND client, USHORT vk) {
  std::vector<ObjectNode*> objects = objects_shown(client);
  if (objects.empty()) return;
  const auto at = std::find(objects.begin(), objects.end(), selected(client));
  const long last = static_cast<long>(objects.size()) - 1;
  long index = at == objects.end() ? -1 : at - objects.begin();
  switch (vk) {
    case VK_UP: index = index < 0 ? 0 : std::max(0L, index - 1); break;
    case VK_DOWN: index = std::min(last, index + 1); break;
    case VK_HOME: index = 0; break;
    default: index = last; break;  // VK_END
  }
  select(client, objects[static_cast<size_t>(index)]);
}

bool key(HWND client, MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1), vk = SHORT2FROMMP(mp2);
  if (!(flags & KC_VIRTUALKEY) || (flags & (KC_ALT | KC_CTRL))) return false;
  const bool down = !(flags & KC_KEYUP);
  switch (vk) {
    case VK_ENTER:
    case VK_NEWLINE:
      if (down) open_object(selected(client));
      return true;
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
      if (down) move_selection(client, vk);
      return true;
    default: return false;
  }
}

POINTL point_of(MPARAM mp1) { return POINTL{SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)}; }

}  // namespace

ObjectNode* object_at(HWND client, POINTL at) {
  RECTL all{};
  WinQueryWindowRect(client, &all);
  if (at.y >= all.yTop || at.y < all.yBottom) return nullptr;
  const LONG line = (all.yTop - 1 - at.y) / kLineHeight;
  std::vector<ObjectNode*> objects = objects_shown(client);
  return static_cast<size_t>(line) < objects.size() ? objects[static_cast<size_t>(line)] : nullptr;
}

void paint_contents(HWND client) {
  pm::controls::PaintScope scope(client);
  if (!scope.canvas()) return;
  gpi::Canvas& c = *scope.canvas();
  const gpi::Rect all = scope.bounds();
  c.fill_rect(all, pm::raster_color(SYSCLR_WINDOW));
  gpi::Rect line{all.left, all.top - kLineHeight, all.right, all.top};
  for (ObjectNode* node : objects_shown(client)) {
    if (line.top <= all.bottom) break;
    paint_line(c, client, *node, line, node == selected(client));
    line = line.translated(0, -kLineHeight);
  }
}

bool contents_input(HWND client, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_BUTTON1DOWN:
      WinSetFocus(HWND_DESKTOP, client);
      select(client, object_at(client, point_of(mp1)));
      return false;  // the default activates the frame
    case WM_BUTTON1DBLCLK:
      open_object(object_at(client, point_of(mp1)));
      return true;
    case WM_CHAR: return key(client, mp1, mp2);
    default: return false;
  }
}

void forget_contents(HWND client) { g_selected.erase(client); }

}  // namespace os2::wps
