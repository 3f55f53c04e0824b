// Process and thread information, the executable's module name and the
// system values.
#include <algorithm>
#include <cstring>
#include <thread>

#include "os2.h"
#include "temp_system_dir.h"

namespace {

namespace fs = std::filesystem;

class Info : public os2_test::TempSystemDir {};

std::string os2_name_of(const fs::path& host) {
  std::string out = "C:" + host.string();
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

TEST_F(Info, ExecutableModuleNameIsItsFullOs2Name) {
  PPIB pib = nullptr;
  PTIB tib = nullptr;
  ASSERT_EQ(DosGetInfoBlocks(&tib, &pib), NO_ERROR);
  EXPECT_EQ(pib->pib_ulpid, PID(::getpid()));
  // Ample room for the name. The later call passes exactly strlen(name), one byte too few because
  // of the closing zero.
  char name[4096];
  ASSERT_EQ(DosQueryModuleName(pib->pib_hmte, sizeof name, name), NO_ERROR);
  EXPECT_EQ(name, os2_name_of(fs::read_symlink("/proc/self/exe")));
  EXPECT_GT(std::strlen(pib->pib_pchcmd), 0u);  // the program, as started

  // Too small a buffer fails rather than cutting the name.
  EXPECT_EQ(DosQueryModuleName(pib->pib_hmte, ULONG(std::strlen(name)), name), ERROR_BAD_LENGTH);
  EXPECT_EQ(DosQueryModuleName(0x12345, sizeof name, name), ERROR_INVALID_HANDLE);

  // The bare file name, without its directory, must find the same handle.
  HMODULE self = 0;
  EXPECT_EQ(DosQueryModuleHandle(fs::read_symlink("/proc/self/exe").filename().c_str(), &self), NO_ERROR);
  EXPECT_EQ(self, pib->pib_hmte);
}

TEST_F(Info, ThreadOrdinals) {
  PTIB tib = nullptr;
  ASSERT_EQ(DosGetInfoBlocks(&tib, nullptr), NO_ERROR);
  EXPECT_EQ(tib->tib_ordinal, 1u);
  EXPECT_EQ(tib->tib_ptib2->tib2_ultid, 1u);
  // The new thread asks twice, to show that its ordinal stays the same between calls. Both results
  // are read only after join.
  ULONG other = 0, again = 0;
  std::thread([&] {
    PTIB t = nullptr;
    DosGetInfoBlocks(&t, nullptr);
    other = t->tib_ordinal;
    DosGetInfoBlocks(&t, nullptr);
    again = t->tib_ordinal;
  }).join();
  EXPECT_GT(other, 1u);
  EXPECT_EQ(again, other);
}

TEST_F(Info, SystemValues) {
  ULONG values[14] = {};
  // First and last index are equal, so one value is written, at the start of the buffer and not at
  // its index.
  ASSERT_EQ(DosQuerySysInfo(QSV_MAX_PATH_LENGTH, QSV_MAX_PATH_LENGTH, values, 4), NO_ERROR);
  EXPECT_GE(values[0], 260u);
  ASSERT_EQ(DosQuerySysInfo(1, 14, values, sizeof values), NO_ERROR);
  // The range began at 1, so the value with index n stands at n - 1.
  EXPECT_EQ(values[QSV_PAGE_SIZE - 1], ULONG(::sysconf(_SC_PAGESIZE)));
  ULONG first = values[QSV_MS_COUNT - 1], later = 0;
  ASSERT_EQ(DosQuerySysInfo(QSV_MS_COUNT, QSV_MS_COUNT, &later, 4), NO_ERROR);
  // Equality is allowed, as both calls may fall within the same millisecond.
  EXPECT_GE(later, first);

  // Two values need 8 bytes and only 4 are offered.
  EXPECT_EQ(DosQuerySysInfo(1, 2, values, 4), ERROR_BUFFER_OVERFLOW);
  // Index 0 lies below the first value; the next two calls try a reversed range and a null buffer.
  EXPECT_EQ(DosQuerySysInfo(0, 1, values, 4), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosQuerySysInfo(2, 1, values, 4), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosQuerySysInfo(1, 1, nullptr, 4), ERROR_INVALID_PARAMETER);
}

}  // namespace
