// WinLoadDlg and WinDlgBox's first half: a dialog template from a module's
// resources turned into windows. Places and sizes are dialog units of the
// dialog's font (its own PP_FONTNAMESIZE, else the one it inherits); the
// controls' presentation parameters are theirs, and what they lack they
// inherit from the dialog, as in PM.
#include <cstring>
#include <vector>

#include "pm/dialog.h"
#include "pm/dialog_state.h"
#include "pm/messages.h"
#include "pm/paint.h"
#include "res/module_handles.h"
#include "res/module_resources.h"

namespace os2::pm {

namespace {

// A PRESPARAMS block: cb, then each record's id, cb and bytes.
std::vector<BYTE> pres_params_block(const std::vector<res::PresParam>& params) {
  // The leading ULONG is room for the total, which is not known until the records are in. It is
  // filled in last.
  std::vector<BYTE> block(sizeof(ULONG));
  auto put = [&](const void* p, size_t n) {
    const BYTE* b = static_cast<const BYTE*>(p);
    block.insert(block.end(), b, b + n);
  };
  for (const res::PresParam& p : params) {
    ULONG id = p.id, cb = static_cast<ULONG>(p.value.size());
    put(&id, sizeof id);
    put(&cb, sizeof cb);
    put(p.value.data(), p.value.size());
  }
  // The total leaves out its own field. With a four-byte ULONG, one record with a 7-byte value
  // makes 4 + 4 + 7 = 15, in a block of 19 bytes.
  ULONG total = static_cast<ULONG>(block.size() - sizeof(ULONG));
  std::memcpy(block.data(), &total, sizeof total);
  return block;
}

PCSZ class_of(const res::DialogItem& item) {
  // An atom travels as the pointer value itself and must not be read as a string. A class name is
  // borrowed from the item, which has to outlive the call.
  if (item.class_atom) return reinterpret_cast<PCSZ>(static_cast<uintptr_t>(item.class_atom));
  return item.class_name.c_str();
}

// The dialog's font: its own, else what its parent would pass down.
std::string dialog_font(HWND parent, const res::DialogItem& root) {
  // The value is read within its stored size, then cut at the first NUL, so a terminator in the
  // resource does not become part of the name.
  for (const res::PresParam& p : root.pres_params)
    if (p.id == PP_FONTNAMESIZE && !p.value.empty())
      return std::string(reinterpret_cast<const char*>(p.value.data()), p.value.size()).c_str();
  return parent == HWND_DESKTOP ? std::string("8.Helv") : font_name_of_window(parent);
}

struct Place {
  LONG x, y, cx, cy;
};

Place to_pixels(const res::DialogItem& item, const FontBox& box) {
  // Multiplying before dividing keeps the fraction until the end: x = 10 with an average width of
  // 6 gives 60 / 4 = 15, while 6 / 4 first would give 10.
  return {item.x * box.ave_char_width / 4, item.y * box.char_height / 8, item.cx * box.ave_char_width / 4,
          item.cy * box.char_height / 8};
}

// Nested items get the item above them as parent, but the dialog stays the owner at every depth.
// On failure the windows already made are left for the caller to destroy.
bool create_items(HWND parent, HWND dialog, const std::vector<res::DialogItem>& items, const FontBox& box) {
  for (const res::DialogItem& item : items) {
    Place p = to_pixels(item, box);
    std::vector<BYTE> params = pres_params_block(item.pres_params);
    // Each item goes below the ones before it, so z-order from the top equals template order, the
    // order in which enum_dialog_item walks.
    HWND hwnd = WinCreateWindow(parent, class_of(item), item.text.c_str(), item.style, p.x, p.y, p.cx, p.cy, dialog,
                                HWND_BOTTOM, item.id, nullptr, item.pres_params.empty() ? nullptr : params.data());
    if (!hwnd) return false;
    if (!create_items(hwnd, dialog, item.children, box)) return false;
  }
  return true;
}

HWND create_frame(HWND parent, HWND owner, const res::DialogItem& root, const FontBox& box) {
  Place p = to_pixels(root, box);
  FRAMECDATA data{sizeof(FRAMECDATA), root.frame_flags, 0, root.id};
  std::vector<BYTE> params = pres_params_block(root.pres_params);
  // The frame starts hidden whatever the template says, so it does not appear before its controls
  // exist. create_dialog looks at the template's WS_VISIBLE later.
  return WinCreateWindow(parent, WC_FRAME, root.text.c_str(), root.style & ~WS_VISIBLE, p.x, p.y, p.cx, p.cy, owner,
                         HWND_TOP, root.id, &data, root.pres_params.empty() ? nullptr : params.data());
}

}  // namespace

HWND create_dialog(HWND parent, HWND owner, PFNWP dialog_proc, const res::DialogTemplate& dialog, PVOID create_params) {
  const res::DialogItem& root = dialog.root;
  // The font is settled before any window exists, because the frame's own place is in its units
  // too.
  FontBox box = font_box_of_name(dialog_font(parent, root));
  HWND frame = create_frame(parent, owner, root, box);
  if (!frame) return 0;
  if (!create_items(frame, frame, root.children, box)) {
    WinDestroyWindow(frame);
    return fail(PMERR_CLASS_NOT_FOUND, HWND{0});
  }
  // The dialog procedure takes over only after the controls are made. The frame's old procedure is
  // recorded before WM_INITDLG, since WinDefDlgProc looks it up to pass messages on.
  PFNWP frame_proc = WinSubclassWindow(frame, dialog_proc ? dialog_proc : WinDefDlgProc);
  remember_dialog(frame, frame_proc);
  HWND first = enum_dialog_item(frame, 0, EDI_FIRSTTABITEM);
  // A nonzero reply means the procedure has placed the focus itself, and the first tab item is
  // then left alone.
  bool focus_set = send_message(frame, WM_INITDLG, MPFROMHWND(first), create_params) != nullptr;
  if (!WinIsWindow(0, frame)) return 0;  // the dialog ended itself in WM_INITDLG
  // A template without WS_VISIBLE stays hidden here; WinProcessDlg shows it when the modal loop
  // starts.
  if (root.style & WS_VISIBLE) {
    WinShowWindow(frame, TRUE);
    if (!focus_set && first) WinSetFocus(HWND_DESKTOP, first);
  }
  return frame;
}

}  // namespace os2::pm

extern "C" HWND APIENTRY WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                                    PVOID pCreateParams) {
  using namespace os2;
  return pm::guarded(HWND{0}, [&]() -> HWND {
    auto dl = res::dl_handle_for_module(hmod);
    if (!dl) return pm::fail(PMERR_INVALID_PARAMETER, HWND{0});
    // Only the low 16 bits of idDlg select the template.
    auto dialog = res::load_dialog(*dl, static_cast<uint16_t>(idDlg));
    if (!dialog) return pm::fail(PMERR_RESOURCE_NOT_FOUND, HWND{0});
    return pm::create_dialog(hwndParent, hwndOwner, pfnDlgProc, *dialog, pCreateParams);
  });
}
