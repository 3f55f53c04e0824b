// qvhc, the help compiler: turns a help source into a help library (see
// ipf_parser.h for the source format, help/help_library_codec.h for the
// library's).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/hc/hc_compiler.h"
#include "tools/rc/build_outputs.h"

int main(int argc, char** argv) {
  if (argc != 4 || std::string(argv[1]) != "-o") {
    std::fputs("usage: qvhc -o library.hlp source.ipf\n", stderr);
    return 2;
  }
  std::string output = argv[2], source = argv[3];
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "qvhc: cannot read %s: %s\n", source.c_str(), std::strerror(errno));
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto library = os2::help::compile_help_source(source, text.str());
  if (!library) {
    std::fprintf(stderr, "%s\n", library.error().c_str());
    return 1;
  }
  if (!os2::rc::write_file(output, std::string(library->begin(), library->end()))) {
    std::fprintf(stderr, "qvhc: cannot write %s: %s\n", output.c_str(), std::strerror(errno));
    return 1;
  }
  return 0;
}
