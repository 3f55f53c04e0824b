// The shared-memory registry and its file; see shared_registry.h.
#include "dos/ipc/shared_registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "dos/ipc/process_identity.h"
#include "dos/ipc/runtime_paths.h"
#include "os2/dos.h"

namespace os2::ipc {
namespace {

struct RegistryHeader {
  uint32_t magic;
  uint32_t version;
  uint32_t next_id;
  uint32_t block_count;
  uint32_t access_count;
  uint32_t reserved;
};
static_assert(sizeof(RegistryHeader) == 24, "registry header layout changed");

constexpr uint32_t kRegistryMagic = 0x4d485351;  // "QSHM"
constexpr uint32_t kRegistryVersion = 1;
constexpr const char* kRegistryFile = "registry";
constexpr const char* kRegistryTemp = "registry.new";
constexpr const char* kLockFile = "registry.lock";
constexpr const char* kBlockPrefix = "block-";

bool same_holder(const AccessRecord& a, uint32_t block_id, const Holder& h) {
  return a.block_id == block_id && a.pid == h.pid && a.start_time == h.start_time;
}

bool read_exact(int fd, void* out, size_t size) {
  auto* bytes = static_cast<unsigned char*>(out);
  while (size > 0) {
    ssize_t got = ::read(fd, bytes, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

bool write_exact(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    ssize_t done = ::write(fd, bytes, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes += done;
    size -= static_cast<size_t>(done);
  }
  return true;
}

// Deletes backing files that no block names: leftovers of a process that
// died between creating a file and recording it.
void remove_orphan_files(int folder_fd, const Registry& registry) {
  int fd = ::openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return;
  }
  std::set<std::string> known;
  for (const BlockRecord& b : registry.blocks) known.insert(block_file_name(b.id));
  std::vector<std::string> orphans;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name.starts_with(kBlockPrefix) && !known.count(name)) orphans.push_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : orphans) ::unlinkat(folder_fd, name.c_str(), 0);
}

}  // namespace

std::string block_file_name(uint32_t id) { return kBlockPrefix + std::to_string(id); }

const BlockRecord* Registry::block_containing(uint64_t offset) const {
  for (const BlockRecord& b : blocks)
    if (offset >= b.offset && offset - b.offset < b.size) return &b;
  return nullptr;
}

const BlockRecord* Registry::block(uint32_t id) const {
  for (const BlockRecord& b : blocks)
    if (b.id == id) return &b;
  return nullptr;
}

const AccessRecord* Registry::access(uint32_t block_id, const Holder& holder) const {
  for (const AccessRecord& a : accesses)
    if (same_holder(a, block_id, holder)) return &a;
  return nullptr;
}

std::optional<uint64_t> Registry::find_space(uint64_t size, uint64_t limit) const {
  std::vector<BlockRecord> sorted = blocks;
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
  uint64_t start = 0;
  for (const BlockRecord& b : sorted) {
    if (b.offset - start >= size) return start;
    start = b.offset + b.size;
  }
  if (limit - start >= size) return start;
  return std::nullopt;
}

uint32_t Registry::take_id() {
  uint32_t id = next_id;
  while (id == 0 || block(id)) ++id;
  next_id = id + 1;
  return id;
}

void Registry::grant(uint32_t block_id, const Holder& holder, uint32_t rights) {
  if (!access(block_id, holder)) accesses.push_back({block_id, holder.pid, holder.start_time, rights, 0});
}

void Registry::revoke(uint32_t block_id, const Holder& holder) {
  std::erase_if(accesses, [&](const AccessRecord& a) { return same_holder(a, block_id, holder); });
}

void Registry::sweep() {
  std::erase_if(accesses, [](const AccessRecord& a) { return !process_alive(a.pid, a.start_time); });
  std::erase_if(blocks, [&](const BlockRecord& b) {
    return std::none_of(accesses.begin(), accesses.end(), [&](const auto& a) { return a.block_id == b.id; });
  });
}

Result<RegistryTransaction> RegistryTransaction::begin() {
  auto folder = open_runtime_folder(kSharedMemoryFolder);
  if (!folder) return Failure{ERROR_NOT_ENOUGH_MEMORY};
  UniqueFd lock(::openat(folder.value().fd.get(), kLockFile, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!lock) return Failure{ERROR_NOT_ENOUGH_MEMORY};
  while (::flock(lock.get(), LOCK_EX) != 0)
    if (errno != EINTR) return Failure{ERROR_NOT_ENOUGH_MEMORY};
  RegistryTransaction transaction(std::move(folder.value().fd), std::move(lock));
  // A registry we cannot read is left alone: guessing would hand out
  // addresses that living processes still map.
  if (!transaction.load()) return Failure{ERROR_NOT_ENOUGH_MEMORY};
  transaction.m_registry.sweep();
  return transaction;
}

bool RegistryTransaction::load() {
  UniqueFd fd(::openat(m_folder.get(), kRegistryFile, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  // A writer that died between its two last steps left only the new file.
  if (!fd && errno == ENOENT) fd.reset(::openat(m_folder.get(), kRegistryTemp, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return errno == ENOENT;
  RegistryHeader header{};
  struct stat st{};
  if (::fstat(fd.get(), &st) != 0 || !read_exact(fd.get(), &header, sizeof header)) return false;
  if (header.magic != kRegistryMagic || header.version != kRegistryVersion) return false;
  uint64_t expected = sizeof header + uint64_t{header.block_count} * sizeof(BlockRecord) +
                      uint64_t{header.access_count} * sizeof(AccessRecord);
  if (static_cast<uint64_t>(st.st_size) != expected) return false;
  m_registry.next_id = header.next_id;
  m_registry.blocks.resize(header.block_count);
  m_registry.accesses.resize(header.access_count);
  return read_exact(fd.get(), m_registry.blocks.data(), m_registry.blocks.size() * sizeof(BlockRecord)) &&
         read_exact(fd.get(), m_registry.accesses.data(), m_registry.accesses.size() * sizeof(AccessRecord));
}

APIRET RegistryTransaction::commit() {
  const Registry& r = m_registry;
  remove_orphan_files(m_folder.get(), r);
  if (r.blocks.empty()) {
    // Nothing shared: no registry at all, which is also what a fresh runtime directory looks like.
    ::unlinkat(m_folder.get(), kRegistryTemp, 0);
    if (::unlinkat(m_folder.get(), kRegistryFile, 0) != 0 && errno != ENOENT) return ERROR_NOT_ENOUGH_MEMORY;
    return NO_ERROR;
  }
  RegistryHeader header{kRegistryMagic, kRegistryVersion, r.next_id, static_cast<uint32_t>(r.blocks.size()),
                        static_cast<uint32_t>(r.accesses.size()), 0};
  UniqueFd fd(::openat(m_folder.get(), kRegistryTemp, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
  bool written = fd && write_exact(fd.get(), &header, sizeof header) &&
                 write_exact(fd.get(), r.blocks.data(), r.blocks.size() * sizeof(BlockRecord)) &&
                 write_exact(fd.get(), r.accesses.data(), r.accesses.size() * sizeof(AccessRecord));
  fd.reset();
  if (!written) {
    ::unlinkat(m_folder.get(), kRegistryTemp, 0);
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  // Remove, then rename: renaming over the old file would make some file
  // systems flush to disk on every change. Between the two steps only the
  // complete new file exists, and load() falls back to it.
  ::unlinkat(m_folder.get(), kRegistryFile, 0);
  if (::renameat(m_folder.get(), kRegistryTemp, m_folder.get(), kRegistryFile) != 0) return ERROR_NOT_ENOUGH_MEMORY;
  return NO_ERROR;
}

}  // namespace os2::ipc
