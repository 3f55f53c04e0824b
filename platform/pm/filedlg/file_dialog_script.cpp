// See file_dialog_script.h.
#include "pm/filedlg/file_dialog_script.h"

#include <mutex>

namespace os2::pm {

namespace {

// Holds one process-wide script behind a mutex; readers get a copy, so it runs without the lock
// and may replace itself.
std::mutex g_mutex;

FileDialogScript& script_slot() {
  static FileDialogScript script;
  return script;
}

}  // namespace

void set_file_dialog_script(FileDialogScript script) {
  std::lock_guard lock(g_mutex);
  script_slot() = std::move(script);
}

FileDialogScript file_dialog_script() {
  std::lock_guard lock(g_mutex);
  return script_slot();
}

}  // namespace os2::pm
