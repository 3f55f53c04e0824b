// Writes each fuzz target's seed corpus from the project's own files: the
// resource scripts of the program and the tests (with their includes
// spliced in, as the fuzzed compiler reads one file), the images and help
// libraries compiled from them, and typical profiles, setup strings, host
// and agent requests and drop lists.
//
//   fuzz_seeds SOURCE_DIR OUTPUT_DIR
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pm/drag/item_wire.h"
#include "prf/profile_format.h"
#include "rc_fuzz_script.h"
#include "res/image_reader.h"
#include "tools/hc/hc_compiler.h"
#include "wps/host_protocol.h"

namespace fs = std::filesystem;

namespace {

// The directory every seed goes under. main must set it before it calls a seed function, because
// write_seed reads it.
fs::path g_out;

// Binary mode keeps line ends and NUL bytes as they are on disk. A file that can't be opened gives
// an empty string, not an error, so callers that care check that it exists first.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each target has its own directory, made on first use. A second seed of the same name in one
// target replaces the first, so names must differ within a target.
void write_seed(const std::string& target, const std::string& name, const void* data, size_t size) {
  fs::create_directories(g_out / target);
  std::ofstream(g_out / target / name, std::ios::binary).write(static_cast<const char*>(data), size);
}

// The length comes from the string, not from a terminator, so a seed with a NUL inside is written
// whole.
void write_seed(const std::string& target, const std::string& name, const std::string& text) {
  write_seed(target, name, text.data(), text.size());
}

// A header gives a script only its directives (continued lines included).
std::string directives_of(const std::string& header) {
  std::istringstream in(header);
  std::string out, line;
  bool continued = false;
  while (std::getline(in, line)) {
    size_t first = line.find_first_not_of(" \t");
    // A line after a trailing backslash is kept whatever it starts with: of "#define A \" and "
    // 1" both lines stay, since the first means nothing without the second.
    if (continued || (first != std::string::npos && line[first] == '#')) out += line + "\n";
    continued = !line.empty() && line.back() == '\\';
  }
  return out;
}

// The script with every #include "x" that is not a layer header replaced
// by x's text (a header's directives only), and the headers of its folder
// the build names on the command line put first.
std::string spliced(const fs::path& script, int depth = 0) {
  std::istringstream in(read_file(script));
  std::string out, line;
  while (std::getline(in, line)) {
    size_t open = line.find("#include \"");
    // Includes below the fifth level are left as written, which also ends the recursion when a
    // script includes itself.
    if (open == std::string::npos || depth > 4) {
      out += line + "\n";
      continue;
    }
    // 10 is the length of the text searched for, up to and including the opening quote. For
    // #include "a.rc" at column 0 the closing quote is at 14, so the name is the 14 - 0 - 10 = 4
    // characters from column 10.
    std::string name = line.substr(open + 10, line.find('"', open + 10) - open - 10);
    fs::path included = script.parent_path() / name;
    // A name not found beside the script is taken for a layer header, and its line stays for the
    // compiler to resolve.
    if (!fs::exists(included)) {
      out += line + "\n";
    } else if (included.extension() == ".h") {
      out += directives_of(read_file(included));
    } else {
      // Names inside the included script are looked up in that script's own folder, as the call
      // passes its full path.
      out += spliced(included, depth + 1);
    }
  }
  // Only the outermost script gets the folder's headers; otherwise each nested script would bring
  // in another copy.
  if (depth > 0) return out;
  std::string headers;
  for (const auto& entry : fs::directory_iterator(script.parent_path()))
    if (entry.path().extension() == ".h" && entry.path().filename().string().find("ids") != std::string::npos)
      headers += directives_of(read_file(entry.path()));
  // The name test_styles.h lacks the "ids" that the loop above looks for, so the two scripts that
  // take it are named here.
  if (script.filename() == "test.rc" || script.filename() == "plugin.rc")
    headers += directives_of(read_file(script.parent_path() / "test_styles.h"));
  // The headers come first so that their names are defined before the script uses them.
  return headers + out;
}

// One script seeds two targets at three stages: its spliced text, the compiled image, and each
// resource cut out of that image. A script that isn't in the source tree is skipped.
void resource_seeds(const fs::path& source) {
  const char* const scripts[] = {"resources/quenvale.rc",     "tests/res/test.rc",
                                 "tests/res/plugin.rc",       "tests/menus/menus.rc",
                                 "tests/dialogs/dialogs.rc",  "tests/entry_spin/fields.rc",
                                 "tests/help_manager/help_manager.rc", "tests/notebook_control/notebook_pages.rc"};
  for (const char* name : scripts) {
    fs::path path = source / name;
    if (!fs::exists(path)) continue;
    std::string script = spliced(path);
    std::string stem = path.stem().string();
    // Written before compiling, so a script that fails to compile still seeds the compiler's own
    // target.
    write_seed("rc_script", stem + ".rc", script);
    auto out = os2::fuzz::compile_script(script);
    if (!out) {
      std::fprintf(stderr, "fuzz_seeds: %s: %s\n", name, out.error().c_str());
      continue;
    }
    write_seed("res_image", stem + ".res", out->image.data(), out->image.size());
    auto image = os2::res::ImageReader::open(out->image);
    // The res_image target also reads its input as a bare resource of every type, so single
    // entries are useful seeds beside the whole image. Type and id in the name keep them apart.
    for (const auto& entry : image->entries())
      write_seed("res_image", stem + "." + std::to_string(entry.type) + "." + std::to_string(entry.id),
                 entry.data.data(), entry.data.size());
  }
}

// The source text seeds the compiler's target and the library built from it seeds the reader's. A
// source that fails to compile still leaves its text seed.
void help_seeds(const fs::path& source) {
  for (const char* name : {"resources/quenvale.ipf", "tests/help/test.ipf", "tests/help_manager/helpmgr.ipf"}) {
    fs::path path = source / name;
    if (!fs::exists(path)) continue;
    std::string text = read_file(path);
    write_seed("help_compiler", path.filename().string(), text);
    auto library = os2::help::compile_help_source(name, text);
    if (!library) {
      std::fprintf(stderr, "fuzz_seeds: %s\n", library.error().c_str());
      continue;
    }
    write_seed("help_library", path.stem().string() + ".hlp", library->data(), library->size());
  }
}

void profile_seeds() {
  os2::ProfileData one;
  one.set("Quenvale", "Corner", {1, 0, 0, 0});
  // A copy, so the second profile holds the first one's entry as well as the three added below.
  os2::ProfileData several = one;
  several.set("Quenvale", "Objects", {'<', 'W', 'P', '_', 'D', 'R', 'I', 'V', 'E', 'S', '>', 0});
  several.set("PM_Workplace:Location", "<WP_DESKTOP>", {'/', 'h', 'o', 'm', 'e', 0});
  // 300 bytes is more than a one-byte length could hold, and the value has no terminator.
  several.set("Other", "Binary", std::vector<uint8_t>(300, 0xA5));
  int n = 0;
  for (const os2::ProfileData* data : {&one, &several}) {
    auto file = os2::encode_profile(*data);
    // The number goes up only when the profile was encoded, so the file names have no gaps.
    if (file) write_seed("profile_reader", "profile" + std::to_string(++n) + ".ini", file->data(), file->size());
  }
}

void text_seeds() {
  const char* const setups[] = {"OBJECTID=<QUENVALE_FOLDER>;TITLE=Quenvale;", "FILTER=a^;b;OPEN=DEFAULT",
                                "TITLE=x;FILTER=*.txt;OPEN=DEFAULT", "FILTER=first;FILTER=second",
                                "ICONVIEW=FLOWED;DEFAULTVIEW=ICON;^^;;NOVALUE"};
  int n = 0;
  for (const char* setup : setups) write_seed("setup_string", "setup" + std::to_string(++n), setup);

  const char* const lists[] = {"file:///home/user/a.txt\r\nfile:///tmp/b%20c\r\n",
                               "# comment\nfile://localhost/etc/hosts\nhttp://example.invalid/x\n",
                               "file:///%E2%82%AC\r\nfile://other/x\r\nfile:///bad%2\r\n"};
  // The first byte bounds the number of paths: below, at and above what
  // each list holds.
  n = 0;
  for (const char* list : lists) {
    ++n;
    write_seed("uri_list", "list" + std::to_string(n), std::string(1, static_cast<char>(n - 1)) + list);
  }
  // Found by the fuzzer: a NUL inside a URI must refuse it, not end the path.
  write_seed("uri_list", "nul-in-path", std::string("\x02file:///\"\0me/user/a.txt\r\nfile:///t", 34));
}

void host_request_seeds() {
  for (uint32_t command = 1; command <= 6; ++command) {
    // Zeroed first, so the bytes after each string don't vary from run to run.
    os2::wps::HostRequest request{};
    request.magic = os2::wps::kRequestMagic;
    request.handle = 0x30000 + command;
    // The target traps if a request passes whose reply queue lacks this prefix, so the seeds carry
    // it to get through the check. snprintf also ends the string within its field.
    std::snprintf(request.reply_queue, sizeof request.reply_queue, "%s1234.%u", os2::wps::kReplyPrefix, command);
    // Command 2 gets a setup string as its text, the others an object's name.
    std::snprintf(request.text, sizeof request.text, command == 2 ? "TITLE=x;OPEN=DEFAULT" : "<WP_DESKTOP>");
    // The layout the target reads back: four bytes of command, then the request as it lies in
    // memory.
    std::vector<uint8_t> bytes(4 + sizeof request);
    std::memcpy(bytes.data(), &command, 4);
    std::memcpy(bytes.data() + 4, &request, sizeof request);
    write_seed("host_request", "command" + std::to_string(command), bytes.data(), bytes.size());
  }
}

// An element of the agent's main queue: request code, length field, the
// data address's offset in the shared page (0x7FFF: null), the page.
void agent_request_seed(const std::string& name, uint32_t code, uint32_t length, int16_t offset,
                        const std::vector<uint8_t>& page) {
  // Four bytes of code, four of length and two of offset make the 10-byte head. The page may be
  // short or empty, since the target fills the rest with zeros.
  std::vector<uint8_t> bytes(10);
  std::memcpy(bytes.data(), &code, 4);
  std::memcpy(bytes.data() + 4, &length, 4);
  std::memcpy(bytes.data() + 8, &offset, 2);
  bytes.insert(bytes.end(), page.begin(), page.end());
  write_seed("agent_request", name, bytes.data(), bytes.size());
}

void agent_request_seeds() {
  const uint32_t hobject = 0x30004;
  std::vector<uint8_t> switch_block(12, 0);
  const uint32_t words[] = {hobject, 0, 5};  // default view, five seconds
  std::memcpy(switch_block.data(), words, sizeof words);
  agent_request_seed("switch", 1, 12, 0, switch_block);
  // 4096 - 12 = 4084 puts the 12-byte block's end exactly on the page's end, the last place where
  // it still fits.
  agent_request_seed("switch-page-end", 1, 12, 4096 - 12, std::vector<uint8_t>(4096, 0));
  // With a null address the reply is named by the length field, here 0x1234. The next seed has the
  // same field but an address at offset 8, which then names the reply instead.
  agent_request_seed("handle", 2, 0x1234, 0x7FFF, {});
  agent_request_seed("handle-marker", 2, 0x1234, 8, {});
  agent_request_seed("name-real", 3, hobject, 0, {1, 1});
  agent_request_seed("name-title", 3, hobject, 0, {0, 0});
  agent_request_seed("dropped", 4, 0, 0, {});
}

// What a folder view of the shell host sends: an object, and a file that
// offers both mechanisms.
void drag_items_seeds() {
  using os2::pm::drag::WireItem;
  WireItem object{0x10002, 0, 3, 0, 0, "Plain Text", "<DRM_OBJECT,DRF_OBJECT>", "C:\\", "Notes", "Notes"};
  WireItem file{0x10003, 0, 3, 0, 0, "UNKNOWN", "<DRM_OBJECT,DRF_OBJECT>,<DRM_OS2FILE,DRF_UNKNOWN>",
                "C:\\Links\\", "a.txt", "a.txt"};
  int n = 0;
  // The first drag has one item and the second two, so the item list is also seeded with more than
  // one entry.
  for (const auto& drag : {os2::pm::drag::WireDrag{0, {object}}, os2::pm::drag::WireDrag{16, {object, file}}})
    if (auto bytes = os2::pm::drag::serialize_drag(drag)) write_seed("drag_items", "drag" + std::to_string(++n), *bytes);
}

}  // namespace

// A script or help source that fails to compile is reported on stderr but doesn't change the exit
// status; only a wrong argument count does.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: fuzz_seeds SOURCE_DIR OUTPUT_DIR\n", stderr);
    return 2;
  }
  g_out = argv[2];
  resource_seeds(argv[1]);
  help_seeds(argv[1]);
  profile_seeds();
  text_seeds();
  host_request_seeds();
  agent_request_seeds();
  drag_items_seeds();
  return 0;
}
