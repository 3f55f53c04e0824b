// qvrc, the resource compiler: turns a resource script into a resource
// image, and the image into a C++ source that links it into a module (see
// cmake/QuenvaleResources.cmake for how the build calls it).
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/rc/build_outputs.h"
#include "tools/rc/rc_compiler.h"

namespace {

const char usage[] =
    "usage: qvrc [-I dir]... [--header file]... [-o image] [--cpp source] [--depfile file] script.rc\n"
    "  -I dir          look for included files in dir\n"
    "  --header file   read the #define lines of a header before the script\n"
    "  -o image        write the resource image\n"
    "  --cpp source    write a C++ source that embeds the image in a module\n"
    "  --depfile file  write the files read, for the build\n";

struct Arguments {
  os2::rc::RcOptions options;
  std::string script, image, cpp, depfile;
};

// False makes main print the usage text and exit with 2. An option that lacks its value, such as a
// final -o, fails its has_value test and drops to the branch that refuses unknown options. A value
// is taken whatever it looks like, so "-o --cpp" names an image "--cpp".
bool parse_arguments(int argc, char** argv, Arguments& args) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool has_value = i + 1 < argc;
    if (arg == "-I" && has_value) {
      args.options.include_dirs.push_back(argv[++i]);
    } else if (arg.starts_with("-I") && arg.size() > 2) {
      // The joined form, where -Iinc gives "inc". A bare -I with nothing after it has size 2 and
      // is refused below.
      args.options.include_dirs.push_back(arg.substr(2));
    } else if (arg == "--header" && has_value) {
      args.options.headers.push_back(argv[++i]);
    } else if (arg == "-o" && has_value) {
      args.image = argv[++i];
    } else if (arg == "--cpp" && has_value) {
      args.cpp = argv[++i];
    } else if (arg == "--depfile" && has_value) {
      args.depfile = argv[++i];
    } else if (arg.starts_with("-") || !args.script.empty()) {
      return false;
    } else {
      args.script = arg;
    }
  }
  // A script alone is refused, and so is a script with only --depfile, because the dependency file
  // needs one of the other two outputs as its target.
  return !args.script.empty() && (!args.image.empty() || !args.cpp.empty());
}

// An empty path stands for an output that was not asked for and counts as success, so main can
// pass all three paths without testing them.
bool write(const std::string& path, const std::string& contents) {
  if (path.empty() || os2::rc::write_file(path, contents)) return true;
  std::fprintf(stderr, "qvrc: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!parse_arguments(argc, argv, args)) {
    std::fputs(usage, stderr);
    return 2;
  }
  auto result = os2::rc::compile_resource_script(args.script, args.options);
  if (!result) {
    std::fprintf(stderr, "%s\n", result.error().c_str());
    return 1;
  }
  const auto& image = result->image;
  // When both outputs are asked for, the dependency file names the C++ source as its target, not
  // the image.
  std::string target = args.cpp.empty() ? args.image : args.cpp;
  // The first failed write stops the chain, and files written before it stay on disk.
  bool ok = write(args.image, std::string(image.begin(), image.end())) &&
            write(args.cpp, os2::rc::embedding_source(image, args.script)) &&
            write(args.depfile, os2::rc::dependency_file(target, result->dependencies));
  return ok ? 0 : 1;
}
