// prfedit: shows and changes profile files from the command line. It goes
// through the Prf calls, so it reads and writes exactly what programs of
// the layer do, and merges with them like any other writer.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/last_error.h"
#include "dos/paths.h"
#include "os2.h"
#include "profile_text.h"

namespace {

// The same text serves a wrong argument count and an unknown command, so the forms listed here
// must match what arity_fits accepts.
constexpr const char* kUsage =
    "usage: prfedit dump PROFILE [APP [KEY]]\n"
    "       prfedit set PROFILE APP KEY TEXT     store TEXT with a terminating zero\n"
    "       prfedit sethex PROFILE APP KEY HEX   store bytes given as hex digits (\"01 ff\")\n"
    "       prfedit delete PROFILE APP [KEY]     remove a key, or a whole application\n"
    "PROFILE is a file name (C:\\dir\\x.ini or a host path), --user or --system.\n";

// Status 2 means the command line itself was malformed; status 1 means a well-formed command
// failed.
constexpr int kExitError = 1, kExitUsage = 2;

int usage() {
  std::fputs(kUsage, stderr);
  return kExitUsage;
}

int error(const std::string& what) {
  std::fprintf(stderr, "prfedit: %s\n", what.c_str());
  return kExitError;
}

std::string reason(uint32_t code) {
  switch (code) {
    case PRFERR_INVALID_FILE: return "not a valid profile file";
    case PRFERR_WRITE_FAILED: return "could not write the file";
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_INVALID_DRIVE: return "no such drive in the drive table";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "no such file or folder";
    default: return "error " + std::to_string(code);
  }
}

// An open profile that is closed (and so written back) exactly once.
class OpenProfile {
 public:
  // Covers a path that leaves without calling close(). The result of the call is dropped here, so
  // a failed write back can only be reported through close().
  ~OpenProfile() {
    if (m_owned && m_hini) PrfCloseProfile(m_hini);
  }
  // Returns an empty string on success, else why it failed.
  std::string open(const std::string& name, bool must_exist) {
    if (name == "--user" || name == "--system") {
      // These two handles are not opened here, so m_owned stays false and neither close() nor the
      // destructor closes them.
      m_hini = name == "--user" ? HINI_USERPROFILE : HINI_SYSTEMPROFILE;
      return {};
    }
    // The resolved path serves only the checks and their messages; PrfOpenProfile below gets the
    // name as it was typed.
    auto host = os2::resolve_file_name(name);
    if (!host) return name + ": " + reason(host.error());
    if (must_exist && !std::filesystem::exists(*host)) return name + ": no such profile";
    m_hini = PrfOpenProfile(0, name.c_str());
    if (!m_hini) return name + ": " + reason(os2::last_error());
    m_owned = true;
    return {};
  }
  // Writes the changes back; false when that failed.
  bool close() {
    if (!m_owned) return true;
    // Cleared before the call, so the destructor does not close the handle a second time, even
    // when this close fails.
    m_owned = false;
    return PrfCloseProfile(m_hini);
  }
  HINI handle() const { return m_hini; }

 private:
  HINI m_hini = NULLHANDLE;
  bool m_owned = false;
};

// Asks for the size first and then fetches that many bytes. A size of zero still counts as found
// and gives an empty vector without the second call, so callers must look at found, not at the
// length, to tell a missing name.
std::vector<uint8_t> query(HINI hini, const char* app, const char* key, bool& found) {
  ULONG size = 0;
  found = PrfQueryProfileSize(hini, app, key, &size);
  std::vector<uint8_t> out(size);
  if (found && size) found = PrfQueryProfileData(hini, app, key, out.data(), &size);
  return out;
}

// Passing a null key makes the query return a list of key names instead of a value; with a null
// app as well, it lists the applications.
std::vector<std::string> names(HINI hini, const char* app) {
  bool found = false;
  std::vector<uint8_t> list = query(hini, app, nullptr, found);
  std::vector<std::string> out;
  // The list is a run of zero-terminated names closed by an empty one. For "ab\0cd\0\0" at goes 0,
  // 3, 6 and stops on the zero there. The step uses the name just appended, so it must run after
  // the loop body.
  for (size_t at = 0; found && at < list.size() && list[at]; at += out.back().size() + 1)
    out.emplace_back(reinterpret_cast<const char*>(list.data() + at));
  return out;
}

int dump(HINI hini, const std::vector<std::string>& args) {
  std::vector<std::string> apps = args.size() > 0 ? std::vector<std::string>{args[0]} : names(hini, nullptr);
  // The whole dump is collected before anything is printed, so an error halfway leaves standard
  // output empty.
  std::string out;
  for (const auto& app : apps) {
    std::vector<std::string> keys = args.size() > 1 ? std::vector<std::string>{args[1]} : names(hini, app.c_str());
    // A missing application shows up as an empty key list. When KEY is given the list holds that
    // one entry, so a missing application is then reported as a missing key below.
    if (keys.empty()) return error("no application \"" + app + "\"");
    out += prfedit::format_app(app);
    for (const auto& key : keys) {
      bool found = false;
      auto value = query(hini, app.c_str(), key.c_str(), found);
      if (!found) return error("no key \"" + key + "\" in \"" + app + "\"");
      out += prfedit::format_key(key, value);
    }
  }
  std::fputs(out.c_str(), stdout);
  return 0;
}

int write(HINI hini, const std::string& app, const std::string& key, std::vector<uint8_t> value) {
  if (app.empty() || key.empty()) return error("application and key names must not be empty");
  // Text from set carries its terminating zero and so passes; it is sethex with blank digits that
  // ends here.
  if (value.empty()) return error("a value needs at least one byte (use delete to remove a key)");
  if (!PrfWriteProfileData(hini, app.c_str(), key.c_str(), value.data(), ULONG(value.size())))
    return error("cannot write: " + reason(os2::last_error()));
  return 0;
}

int remove(HINI hini, const std::vector<std::string>& args) {
  const char* key = args.size() > 1 ? args[1].c_str() : nullptr;
  ULONG size = 0;
  // Looks the name up before deleting, so that deleting something absent is an error and not a
  // silent success. A null key asks about the whole application.
  if (!PrfQueryProfileSize(hini, args[0].c_str(), key, &size))
    return error(key ? "no key \"" + args[1] + "\" in \"" + args[0] + "\"" : "no application \"" + args[0] + "\"");
  if (!PrfWriteProfileData(hini, args[0].c_str(), key, nullptr, 0))
    return error("cannot delete: " + reason(os2::last_error()));
  return 0;
}

// Indexes args without checking their count, so arity_fits must have accepted the command first.
// That check also leaves delete as the only command that can reach the last line.
int run(const std::string& command, OpenProfile& profile, const std::vector<std::string>& args) {
  HINI hini = profile.handle();
  if (command == "dump") return dump(hini, args);
  if (command == "set") {
    std::vector<uint8_t> text(args[2].begin(), args[2].end());
    text.push_back(0);
    return write(hini, args[0], args[1], std::move(text));
  }
  if (command == "sethex") {
    auto bytes = prfedit::parse_hex(args[2]);
    if (!bytes) return error("\"" + args[2] + "\" is not a sequence of hex bytes");
    return write(hini, args[0], args[1], *bytes);
  }
  return remove(hini, args);
}

// The count leaves out the command and PROFILE, so "set PROFILE APP KEY TEXT" counts 3.
bool arity_fits(const std::string& command, size_t count) {
  if (command == "dump") return count <= 2;
  if (command == "set" || command == "sethex") return count == 3;
  if (command == "delete") return count == 1 || count == 2;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string command = argv[1];
  std::vector<std::string> args(argv + 3, argv + argc);
  if (!arity_fits(command, args.size())) return usage();

  OpenProfile profile;
  // Only dump insists that the file exists; the other commands leave a missing file to
  // PrfOpenProfile.
  if (auto failed = profile.open(argv[2], command == "dump"); !failed.empty()) return error(failed);
  int status = run(command, profile, args);
  // Closes even when the command failed, and before returning, so that changes which cannot be
  // written back turn into exit status 1.
  if (!profile.close()) return error(std::string(argv[2]) + ": cannot write back: " + reason(os2::last_error()));
  return status;
}
