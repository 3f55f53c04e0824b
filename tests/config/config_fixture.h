// A configuration test case: its own system directory, QUENVALE.INI in its
// own work folder reached by an OS/2 name, an empty configuration, a fresh
// status line and a corner margin standing in for the hook's.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "corner_config.h"
#include "multi_string.h"
#include "profile_path.h"
#include "status_line.h"
#include "temp_system_dir.h"

namespace config_test {

using Bytes = std::vector<uint8_t>;

// C:\... name of a host path (C: is the host root).
inline std::string Os2Name(const std::filesystem::path& host) {
  std::string name = "C:" + host.string();
  for (char& c : name)
    if (c == '/') c = '\\';
  return name;
}

inline Bytes MultiBytes(std::initializer_list<const char*> strings) {
  Bytes out;
  for (const char* s : strings) out.insert(out.end(), s, s + strlen(s) + 1);
  out.push_back(0);
  return out;
}

inline Bytes BlockBytes(const CONFIGBLOCK& block) {
  if (block.data == nullptr) return {};
  return Bytes(block.data, block.data + block.size);
}

inline void SetList(PCONFIGBLOCK block, std::initializer_list<const char*> strings) {
  std::vector<PCSZ> list(strings);
  ASSERT_TRUE(MultiStringStore(block, list.data(), (ULONG)list.size()));
}

inline void SetObjects(PCONFIGBLOCK block, std::initializer_list<HOBJECT> handles) {
  std::vector<HOBJECT> list(handles);
  ASSERT_TRUE(StoreBlock(block, list.data(), (ULONG)(list.size() * sizeof(HOBJECT))));
}

class ConfigTest : public os2_test::TempSystemDir {
 protected:
  void SetUp() override {
    TempSystemDir::SetUp();
    ResetConfig();
    free(ProgramDirectory);
    free(ProfilePath);
    ProgramDirectory = strdup(Os2Name(work_dir()).c_str());
    BuildProfilePath();
    StatusText[0] = 0;
    MessageCounter = 1;
    StatusWindow = NULLHANDLE;
  }
  void TearDown() override {
    ResetConfig();
    TempSystemDir::TearDown();
  }

  void ResetConfig() {
    ClearConfig();
    for (FLOATLIST& f : CornerConfig.floats) {
      FreeBlock(&f.titles);
      FreeBlock(&f.substrings);
    }
    CornerConfig.Delay = DEFAULT_DELAY;
    margin = 5;
    CornerConfig.CornerMargin = &margin;
  }

  std::filesystem::path ini() const { return work_dir() / "QUENVALE.INI"; }

  // The value of a key in QUENVALE.INI as the file holds it now, or nothing.
  std::optional<Bytes> Stored(const char* app, const char* key) {
    HINI hini = PrfOpenProfile(0, ProfilePath);
    EXPECT_NE(hini, NULLHANDLE);
    std::optional<Bytes> out;
    ULONG size = 0;
    if (PrfQueryProfileSize(hini, app, key, &size)) {
      Bytes bytes(size);
      ULONG got = size;
      if (PrfQueryProfileData(hini, app, key, bytes.data(), &got)) out = bytes;
    }
    PrfCloseProfile(hini);
    return out;
  }

  void Store(const char* app, const char* key, const Bytes& bytes) {
    HINI hini = PrfOpenProfile(0, ProfilePath);
    ASSERT_NE(hini, NULLHANDLE);
    ASSERT_TRUE(PrfWriteProfileData(hini, app, key, (PVOID)bytes.data(), (ULONG)bytes.size()));
    ASSERT_TRUE(PrfCloseProfile(hini));
  }

  SHORT margin = 5;
};

}  // namespace config_test
