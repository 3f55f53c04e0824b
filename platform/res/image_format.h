// The resource image: the bytes the resource compiler writes and the layer
// reads, linked into a module. All numbers are little-endian.
//
//   header     magic "QVRS" (4 bytes), u16 version (1), u16 reserved (0),
//              u32 entry count, u32 total size of the image in bytes
//   directory  entry count entries of 16 bytes, sorted by type then id:
//              u32 type (ResourceType), u32 id, u32 offset of the data from
//              the start of the image, u32 size of the data
//   data       each resource's bytes, starting on a 4-byte boundary
//
// The data of each type is described beside its codec (dialog_codec.h and
// the others). See README.md in this folder for the whole picture.
#pragma once

#include <cstddef>
#include <cstdint>

namespace os2::res::image_format {

constexpr uint8_t magic[4] = {'Q', 'V', 'R', 'S'};
constexpr uint16_t version = 1;
constexpr size_t header_size = 16;
constexpr size_t entry_size = 16;

}  // namespace os2::res::image_format

namespace os2::res::image_format {

// The exported data symbol under which a module carries its image; the
// generated source from qv_add_resources defines it.
constexpr const char* symbol_name = "qv_resource_image";

}  // namespace os2::res::image_format
