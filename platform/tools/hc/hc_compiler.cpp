/*
 * Runs the parser and then the library encoder, and turns both kinds of failure, a thrown
 * ScriptError and an error result, into one returned error.
 */
#include "tools/hc/hc_compiler.h"

#include "help/help_library_codec.h"
#include "tools/hc/ipf_parser.h"
#include "tools/rc/script_error.h"

namespace os2::help {

res::Result<std::vector<uint8_t>> compile_help_source(const std::string& file, const std::string& text) {
  try {
    auto bytes = encode_help_library(parse_help_source(file, text));
    if (!bytes) return res::Error{file + ": " + bytes.error()};
    return std::move(*bytes);
  } catch (const rc::ScriptError& e) {
    return res::Error{e.what()};
  }
}

}  // namespace os2::help
