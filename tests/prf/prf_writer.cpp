// prf_writer FILE APP PREFIX ROUNDS KEYS: opens FILE ROUNDS times, each time
// writing KEYS keys "<PREFIX><round>.<n>" into APP and closing it again.
// Exits 0 when every call succeeded.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "os2.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: prf_writer FILE APP PREFIX ROUNDS KEYS\n");
    return 2;
  }
  int rounds = std::atoi(argv[4]), keys = std::atoi(argv[5]);
  for (int round = 0; round < rounds; ++round) {
    HINI hini = PrfOpenProfile(0, argv[1]);
    if (!hini) return 1;
    for (int n = 0; n < keys; ++n) {
      std::string key = std::string(argv[3]) + std::to_string(round) + "." + std::to_string(n);
      if (!PrfWriteProfileString(hini, argv[2], key.c_str(), key.c_str())) return 1;
    }
    if (!PrfCloseProfile(hini)) return 1;
  }
  return 0;
}
