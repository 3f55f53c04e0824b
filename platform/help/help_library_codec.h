// The help library file (QUENVALE.HLP and the like). Little-endian, with
// strings as u16 length and bytes (see res/byte_stream.h):
//
//   magic "QVHL", u16 version (1), u16 reserved (0), str library title,
//   u16 panel count, then each panel:
//     u16 number, str name, str title, u8 level, u16 paragraph count,
//     each paragraph: u8 kind, u8 depth, u16 number, u16 run count,
//       each run: u8 highlight, u8 link kind, u16 link number,
//                 str link name, str text
#pragma once

#include <span>
#include <vector>

#include "help/help_document.h"
#include "res/result.h"

namespace os2::help {

// Fails when a text or a count is too large for the format.
res::Result<std::vector<uint8_t>> encode_help_library(const HelpDocument& document);
res::Result<HelpDocument> decode_help_library(std::span<const uint8_t> data);

}  // namespace os2::help
