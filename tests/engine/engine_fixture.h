// An engine test case: its own system directory and QUENVALE.INI, the
// memory desktop on a manual clock, and QUENVALE started as a user starts
// it. Helpers add other programs, move the pointer, let time pass and read
// back what happened to the programs' windows.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "actions.h"
#include "corner_config.h"
#include "desktop/memory_desktop.h"
#include "engine_state.h"
#include "multi_string.h"
#include "pm/test_support.h"
#include "profile_path.h"
#include "startup.h"
#include "status_line.h"
#include "temp_system_dir.h"

namespace engine_test {

using os2::desktop::MemoryDesktop;
using os2::desktop::Rect;
using os2::desktop::WindowId;
using Kind = MemoryDesktop::LogEntry::Kind;

inline std::string Os2Name(const std::filesystem::path& host) {
  std::string name = "C:" + host.string();
  for (char& c : name)
    if (c == '/') c = '\\';
  return name;
}

inline void SetList(PCONFIGBLOCK block, std::initializer_list<const char*> strings) {
  std::vector<PCSZ> list(strings);
  ASSERT_TRUE(MultiStringStore(block, list.data(), (ULONG)list.size()));
}

// XDG_RUNTIME_DIR of the case's own while it runs, so that the queues that
// QUENVALE and a shell host create are the case's alone.
class OwnRuntimeDir {
 public:
  void Enter() {
    m_path = std::filesystem::temp_directory_path() / ("engine-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_path);
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    if (const char* old = ::getenv("XDG_RUNTIME_DIR")) m_old = old;
    ::setenv("XDG_RUNTIME_DIR", m_path.c_str(), 1);
  }
  void Leave() {
    if (m_old)
      ::setenv("XDG_RUNTIME_DIR", m_old->c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
  std::optional<std::string> m_old;
};

class EngineTest : public os2_test::TempSystemDir {
 protected:
  void SetUp() override {
    TempSystemDir::SetUp();
    md = os2::desktop::memory_desktop();
    ASSERT_NE(md, nullptr);
    md->reset();
    md->use_manual_clock(1000);
    ResetConfig();
    free(ProgramDirectory);
    free(ProfilePath);
    ProgramDirectory = strdup(Os2Name(work_dir()).c_str());
    BuildProfilePath();
  }
  void TearDown() override {
    if (started) QuenvaleStop();
    started = false;
    ResetConfig();
    md->use_real_clock();
    TempSystemDir::TearDown();
  }

  static void ResetConfig() {
    ClearConfig();
    for (FLOATLIST& f : CornerConfig.floats) {
      FreeBlock(&f.titles);
      FreeBlock(&f.substrings);
    }
    CornerConfig.Delay = DEFAULT_DELAY;
    LastTriggerState = 0;
  }

  void Start() {
    started = QuenvaleStart();
    ASSERT_TRUE(started);
    Pump();
    md->clear_log();
  }
  void Stop() {
    QuenvaleStop();
    started = false;
  }

  void Pump() { os2::pm::test::pump_until_idle(Hab); }
  void Advance(uint64_t ms) { os2::pm::test::advance(ms, Hab); }
  void MoveTo(LONG x, LONG y) {
    md->move_pointer(x, y);
    Pump();
  }

  std::filesystem::path ini() const { return work_dir() / "QUENVALE.INI"; }

  WindowId AddProgram(const std::string& title, Rect frame = {100, 100, 200, 100}, bool visible = true) {
    return md->add_program(title, frame, visible);
  }

  // The program's frame window as the switch list names it.
  static HWND HwndOf(const std::string& title) {
    ULONG n = WinQuerySwitchList(0, NULL, 0);
    std::vector<BYTE> buffer(n * sizeof(SWENTRY) + sizeof(ULONG));
    PSWBLOCK block = (PSWBLOCK)buffer.data();
    n = WinQuerySwitchList(0, block, (ULONG)buffer.size());
    for (ULONG i = 0; i < n; i++)
      if (title == block->aswentry[i].swctl.szSwtitle) return block->aswentry[i].swctl.hwnd;
    return NULLHANDLE;
  }

  // Windows the log shows as getting the given treatment, oldest first.
  std::vector<WindowId> Logged(Kind kind) const {
    std::vector<WindowId> out;
    for (const auto& entry : md->log())
      if (entry.kind == kind) out.push_back(entry.id);
    return out;
  }
  std::vector<WindowId> Activated() const { return Logged(Kind::kActivated); }

  Rect FrameOf(WindowId id) const { return md->foreign_program(id)->frame; }

  // Our stack of the given windows only, top first.
  std::vector<WindowId> TopDown(const std::vector<WindowId>& only) const {
    std::vector<WindowId> out;
    auto stack = md->stacking();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
      for (WindowId id : only)
        if (id == *it) out.push_back(id);
    return out;
  }

  POSITIONTABLES& At(ULONG id) { return *PositionTables(id); }

  MemoryDesktop* md = nullptr;
  bool started = false;
};

}  // namespace engine_test
