/*
 * Finds the resource image that a loaded module exports as a data symbol, and decodes single
 * resources from it. The typed loaders go through load(), which opens the image with
 * module_image(), looks up type and id, and passes the bytes to the matching codec. The image is
 * located and its directory checked again on each call, as nothing is cached.
 */
#include "res/module_resources.h"

#include <dlfcn.h>
#include <link.h>

#include <string>

#include "res/accel_codec.h"
#include "res/byte_stream.h"
#include "res/dialog_codec.h"
#include "res/help_table_codec.h"
#include "res/image_format.h"
#include "res/menu_codec.h"
#include "res/pointer_codec.h"

namespace os2::res {
namespace {

// dlopen(nullptr) yields the executable; the reference is dropped again
// when the lookup is done.
class ModuleRef {
 public:
  // m_owned is set only when the handle was opened here, so a caller's handle is never closed.
  explicit ModuleRef(void* dl_handle) : m_owned(dl_handle ? nullptr : dlopen(nullptr, RTLD_LAZY)) {
    m_handle = dl_handle ? dl_handle : m_owned;
  }
  ~ModuleRef() {
    if (m_owned) dlclose(m_owned);
  }
  // A copy would close the same reference twice.
  ModuleRef(const ModuleRef&) = delete;
  ModuleRef& operator=(const ModuleRef&) = delete;

  void* handle() const { return m_handle; }

 private:
  void* m_owned;
  void* m_handle;
};

const link_map* link_map_of_handle(void* handle) {
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0) return nullptr;
  return map;
}

// Gives the module whose mapping contains the address, whatever handle the symbol was found
// through.
const link_map* link_map_of_address(const void* address) {
  Dl_info info;
  link_map* map = nullptr;
  if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0) return nullptr;
  return map;
}

Result<ImageReader> open_image_at(const uint8_t* start) {
  // The header's total size tells how far the image reaches.
  ByteReader header(std::span(start, image_format::header_size));
  // Skips magic, version, reserved and entry count (4 + 2 + 2 + 4 bytes) to reach the total size.
  header.bytes(12);
  uint32_t total = header.u32();
  // A total below the header size still yields a full header, which ImageReader::open can read and
  // refuse.
  return ImageReader::open(std::span(start, std::max<size_t>(total, image_format::header_size)));
}

template <typename T, typename Decode>
Result<T> load(void* dl_handle, ResourceType type, uint16_t id, Decode decode) {
  auto image = module_image(dl_handle);
  if (!image) return Error{image.error()};
  auto data = image->find(type, id);
  // Only a missing resource is reported with its id; errors from the image or the codec pass
  // through with their own text.
  if (!data) return Error{"resource " + std::to_string(id) + " not found"};
  return decode(*data);
}

}  // namespace

// The reader points into the module's mapped data, so the module must stay loaded while the reader
// or its spans are in use. ModuleRef drops just the reference it took itself.
Result<ImageReader> module_image(void* dl_handle) {
  ModuleRef module(dl_handle);
  if (!module.handle()) return Error{"module not loaded"};
  dlerror();
  const void* symbol = dlsym(module.handle(), image_format::symbol_name);
  if (!symbol) return Error{"module has no resources"};
  const link_map* own = link_map_of_handle(module.handle());
  // dlsym also searches the libraries a module depends on. Without comparing link maps, a module
  // with no image could be given that of a library it links to.
  if (!own || link_map_of_address(symbol) != own) return Error{"module has no resources"};
  return open_image_at(static_cast<const uint8_t*>(symbol));
}

// Yields the stored bytes undecoded, and reports a module without an image the same way as a
// missing resource.
std::optional<std::span<const uint8_t>> find_module_resource(void* dl_handle, ResourceType type, uint16_t id) {
  auto image = module_image(dl_handle);
  if (!image) return std::nullopt;
  return image->find(type, id);
}

// The type is part of the lookup key, so a dialog and a menu may share an id.
Result<DialogTemplate> load_dialog(void* dl_handle, uint16_t id) {
  return load<DialogTemplate>(dl_handle, ResourceType::Dialog, id, decode_dialog);
}

Result<MenuTemplate> load_menu(void* dl_handle, uint16_t id) {
  return load<MenuTemplate>(dl_handle, ResourceType::Menu, id, decode_menu);
}

Result<AccelTable> load_accel_table(void* dl_handle, uint16_t id) {
  return load<AccelTable>(dl_handle, ResourceType::AccelTable, id, decode_accel_table);
}

Result<HelpTable> load_help_table(void* dl_handle, uint16_t id) {
  return load<HelpTable>(dl_handle, ResourceType::HelpTable, id, decode_help_table);
}

Result<HelpSubtable> load_help_subtable(void* dl_handle, uint16_t id) {
  return load<HelpSubtable>(dl_handle, ResourceType::HelpSubtable, id, decode_help_subtable);
}

Result<PointerImage> load_pointer(void* dl_handle, uint16_t id) {
  return load<PointerImage>(dl_handle, ResourceType::Pointer, id, decode_pointer);
}

}  // namespace os2::res
