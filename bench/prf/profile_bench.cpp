// A profile the size of a full configuration: 2,048 keys of up to 64
// bytes, written back to disk and read again through the Prf calls.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "os2.h"

namespace {

namespace fs = std::filesystem;

// Each benchmark works in its own temporary folder and derives names and values from an index
// below kKeys, so the read loop asks for exactly what write_all stored. Writing times the open,
// the writes and the close; reading fills the file once, untimed, then times the queries with
// their open and close.
constexpr int kKeys = 2048;

struct Folder {
  fs::path path;
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "prfbench.XXXXXX").string();
    // mkdtemp fills in the X's in place, so the pattern has to be a writable string.
    path = ::mkdtemp(pattern.data());
    ::setenv("OS2_SYSTEM", (path / "system").c_str(), 1);
  }
  ~Folder() { fs::remove_all(path); }
};

// Index 300 gives "Position 4", "Windows 37" and 45 bytes of value 44; remainder and quotient
// together keep every name pair distinct.
std::string app_of(int i) { return "Position " + std::to_string(i % 8); }
std::string key_of(int i) { return "Windows " + std::to_string(i / 8); }
std::vector<uint8_t> value_of(int i) { return std::vector<uint8_t>(1 + i % 64, uint8_t(i)); }

void write_all(const std::string& file) {
  HINI hini = PrfOpenProfile(0, file.c_str());
  for (int i = 0; i < kKeys; ++i) {
    auto value = value_of(i);
    PrfWriteProfileData(hini, app_of(i).c_str(), key_of(i).c_str(), value.data(), ULONG(value.size()));
  }
  PrfCloseProfile(hini);
}

void BM_WriteBack2048Keys(benchmark::State& state) {
  Folder folder;
  std::string file = (folder.path / "BENCH.INI").string();
  for (auto _ : state) {
    // Without this, later passes would overwrite existing keys instead of building the file from
    // nothing.
    fs::remove(file);
    write_all(file);
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_WriteBack2048Keys)->Unit(benchmark::kMillisecond);

void BM_Read2048Keys(benchmark::State& state) {
  Folder folder;
  std::string file = (folder.path / "BENCH.INI").string();
  write_all(file);
  // Holds the longest value, 1 + 63 bytes.
  uint8_t buffer[64];
  for (auto _ : state) {
    HINI hini = PrfOpenProfile(0, file.c_str());
    for (int i = 0; i < kKeys; ++i) {
      ULONG size = 0;
      PrfQueryProfileSize(hini, app_of(i).c_str(), key_of(i).c_str(), &size);
      PrfQueryProfileData(hini, app_of(i).c_str(), key_of(i).c_str(), buffer, &size);
    }
    PrfCloseProfile(hini);
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_Read2048Keys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
