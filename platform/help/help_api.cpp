// The help manager's public calls and the instance window's procedure:
// thin entry points over help_instance.h.
#include "help/help_instance.h"
#include "help/help_manager.h"
#include "pm/messages.h"

namespace os2::help {

namespace {

constexpr const char* kInstanceClass = "QvHelpInstance";

// HM_EXT_HELP serves the active frame when this instance serves it, else
// the window the instance was last associated with.
HWND ext_help_frame(const HelpInstance& instance) {
  // Another instance may serve the active window, and its frame must not be used for this
  // instance's help.
  ServedFrame active = serving_frame(WinQueryActiveWindow(HWND_DESKTOP));
  return active.instance == instance.hwnd() ? active.frame : instance.active_frame();
}

MRESULT query(const HelpInstance& instance, USHORT what) {
  switch (what) {
    // The window handle is given only while a panel is shown, otherwise 0.
    case HMQW_COVERPAGE: return MRFROMLONG(instance.shown() ? instance.help_window() : 0);
    case HMQW_INSTANCE: return MRFROMLONG(instance.hwnd());
    case HMQW_ACTIVEWINDOW: return MRFROMLONG(instance.active_frame());
    default: return nullptr;
  }
}

// A child window is stored as its frame, and a zero window clears the active frame. The reply is
// TRUE either way.
MRESULT set_active(HelpInstance& instance, HWND window) {
  instance.set_active_frame(window ? frame_of(window) : 0);
  return MRFROMLONG(TRUE);
}

// Maps the window handle to its HelpInstance through the registry. Messages sent while
// WinCreateWindow is still running, or after WinDestroyHelpInstance has removed the entry, find no
// instance and get the default handling.
MRESULT EXPENTRY instance_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  InstancePtr instance = registry().find(hwnd);
  if (!instance) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case HM_DISPLAY_HELP: return MRFROMLONG(instance->display(mp1, mp2, instance->active_frame()));
    case HM_DISMISS_WINDOW: instance->dismiss(); return nullptr;
    case HM_EXT_HELP: return MRFROMLONG(instance->extended_help(ext_help_frame(*instance)));
    case HM_SET_ACTIVE_WINDOW: return set_active(*instance, HWNDFROMMP(mp1));
    case HM_LOAD_HELP_TABLE: return MRFROMLONG(instance->load_tables(static_cast<PHELPTABLE>(mp1), LONGFROMMP(mp2)));
    case HM_QUERY: return query(*instance, SHORT1FROMMP(mp1));
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// Initialising this constant registers the class, which must happen before WinCreateHelpInstance
// creates a window of it.
const bool g_instance_registered = WinRegisterClass(0, kInstanceClass, instance_proc, 0, 0);

}  // namespace

const char* instance_class() { return kInstanceClass; }

// An unknown handle and an instance that shows no panel both give nothing.
std::optional<ShownPanel> shown_panel(HWND help_instance) {
  InstancePtr instance = registry().find(help_instance);
  return instance ? instance->shown() : std::nullopt;
}

}  // namespace os2::help

using namespace os2::help;

extern "C" {

HWND APIENTRY WinCreateHelpInstance(HAB, PHELPINIT phinitHMInitStructure) {
  return os2::pm::guarded(HWND{0}, [&]() -> HWND {
    (void)g_instance_registered;
    PHELPINIT init = phinitHMInitStructure;
    // The size must match exactly, so a shorter or longer structure is refused before its other
    // fields are used.
    if (!init || init->cb != sizeof(HELPINIT)) return os2::pm::fail(PMERR_INVALID_PARAMETER, HWND{0});
    // An object window is not displayed; it receives the HM_ messages, and its handle identifies
    // the instance.
    HWND hwnd = WinCreateWindow(HWND_OBJECT, kInstanceClass, "", 0, 0, 0, 0, 0, 0, HWND_BOTTOM, 0, nullptr, nullptr);
    if (!hwnd) return 0;
    auto instance = std::make_shared<HelpInstance>(hwnd, *init);
    // An initialisation error is reported only here: the instance is still registered and its
    // handle returned, so a caller has to look at ulReturnCode as well.
    init->ulReturnCode = instance->init_error();
    registry().add(std::move(instance));
    return hwnd;
  });
}

BOOL APIENTRY WinDestroyHelpInstance(HWND hwndHelpInstance) {
  return os2::pm::guarded(BOOL{FALSE}, [&]() -> BOOL {
    // Leaves the registry first, so messages that arrive during the teardown no longer reach the
    // instance.
    InstancePtr instance = registry().remove(hwndHelpInstance);
    if (!instance) return os2::pm::fail(PMERR_INVALID_HWND, BOOL{FALSE});
    instance->close_window();
    WinDestroyWindow(hwndHelpInstance);
    return TRUE;
  });
}

// hwndApp is a frame or a window inside one; its frame is associated.
BOOL APIENTRY WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp) {
  return os2::pm::guarded(BOOL{FALSE}, [&]() -> BOOL {
    HWND frame = frame_of(hwndApp);
    if (!frame) return os2::pm::fail(PMERR_INVALID_HWND, BOOL{FALSE});
    // A zero instance undoes the frame's association, though hwndApp must still lead to a frame.
    if (!hwndHelpInstance) {
      registry().dissociate(frame);
      return TRUE;
    }
    // Looked up before anything is changed, so an unknown handle leaves the existing association
    // in place.
    InstancePtr instance = registry().find(hwndHelpInstance);
    if (!instance) return os2::pm::fail(PMERR_INVALID_HWND, BOOL{FALSE});
    registry().associate(frame, hwndHelpInstance);
    // Makes this the frame that HM_DISPLAY_HELP passes on, until another association or
    // HM_SET_ACTIVE_WINDOW replaces it.
    instance->set_active_frame(frame);
    return TRUE;
  });
}

// Uses the same lookup as ext_help_frame, so both agree on which instance serves a window.
HWND APIENTRY WinQueryHelpInstance(HWND hwndApp) {
  return os2::pm::guarded(HWND{0}, [&]() -> HWND { return serving_frame(hwndApp).instance; });
}

}  // extern "C"
