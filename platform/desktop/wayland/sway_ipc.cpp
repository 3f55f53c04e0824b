// See sway_ipc.h.
#include "desktop/wayland/sway_ipc.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "desktop/wayland/json_reader.h"

namespace os2::desktop::wayland {

namespace {

// Talks to sway over two sockets and keeps the latest window list. Outgoing messages are built by
// frame and sent by send_all; incoming bytes are cut into messages by take. On the event socket
// read_events passes each message to handle, which marks a tree as due or replaces m_windows, and
// m_trees_asked keeps a batch of events from asking more than once. command waits for its answer
// on the other socket, then asks for a tree and arms the timer that leads to settled.
constexpr char kMagic[] = "i3-ipc";
// Leaves out the string's terminating null; with two 4-byte numbers this makes the 14 bytes of
// kHeader.
constexpr size_t kMagicSize = 6;

Rect rect_of(const Json* r) {
  if (!r) return {};
  return {static_cast<int32_t>(r->integer("x")), static_cast<int32_t>(r->integer("y")),
          static_cast<int32_t>(r->integer("width")), static_cast<int32_t>(r->integer("height"))};
}

void collect(const Json& node, bool scratchpad, std::vector<SwayWindow>& out) {
  // Decided anew at each workspace and handed down by value, so the mark reaches all windows below
  // the scratchpad workspace and none beside it.
  if (node.string("type") == "workspace") scratchpad = node.string("name") == "__i3_scratch";
  const Json* pid = node.field("pid");
  // Nodes without a numeric pid are containers; they add no window, but their children are still
  // walked.
  if (pid && pid->kind == Json::Kind::kNumber) {
    SwayWindow w;
    w.con_id = node.integer("id");
    w.pid = static_cast<uint32_t>(pid->number);
    w.title = node.string("name");
    w.app_id = node.string("app_id");
    w.place = rect_of(node.field("rect"));
    w.visible = node.flag("visible");
    w.focused = node.flag("focused");
    // A scratchpad window shown on a workspace says so in its state.
    std::string state = node.string("scratchpad_state");
    w.scratchpad = scratchpad || (!state.empty() && state != "none");
    w.fullscreen = node.integer("fullscreen_mode") != 0;
    out.push_back(std::move(w));
  }
  for (const char* children : {"nodes", "floating_nodes"})
    if (const Json* list = node.field(children))
      for (const Json& child : list->items) collect(child, scratchpad, out);
}

int connect_to(const std::string& path) {
  sockaddr_un addr{};
  // The path must leave room for its terminating null, which the copy below includes.
  if (path.size() >= sizeof addr.sun_path) return -1;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Does not wait: a full socket buffer counts as failure, perhaps after part of the data went out.
// The stream may then end inside a frame, so callers give the connection up after false.
bool send_all(int fd, const std::string& data) {
  for (size_t sent = 0; sent < data.size();) {
    ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// The answer of type `type` on a connection that carries nothing else,
// waiting at most `timeout_ms` in all.
std::optional<std::string> reply(int fd, uint32_t type, int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  // Fixed once, so answers arriving in pieces cannot stretch the wait.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  std::string buffer;
  for (;;) {
    bool broken = false;
    // The buffer is emptied of whole messages before polling, since one recv may bring several.
    if (auto message = sway_wire::take(buffer, &broken)) {
      if (message->first == type) return std::move(message->second);
      continue;
    }
    if (broken) return std::nullopt;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return std::nullopt;
    char chunk[4096];
    ssize_t n = recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    // An interrupted or empty read goes round again and is still bound by the deadline; end of
    // stream and other errors give up.
    if (n <= 0 && !(n < 0 && (errno == EINTR || errno == EAGAIN))) return std::nullopt;
    if (n > 0) buffer.append(chunk, static_cast<size_t>(n));
  }
}

bool all_succeeded(const std::string& answer) {
  auto results = parse_json(answer);
  // An empty list is no success. Sway answers with one entry for each command in the string, so a
  // pair where the second fails gives false.
  if (!results || results->kind != Json::Kind::kArray || results->items.empty()) return false;
  for (const Json& r : results->items)
    if (!r.flag("success")) return false;
  return true;
}

}  // namespace

std::vector<SwayWindow> sway_windows(const Json& tree) {
  std::vector<SwayWindow> out;
  collect(tree, false, out);
  return out;
}

namespace sway_wire {

// The lengths count the payload alone: the 22 characters of the subscription list make a frame of
// 36 bytes, and a tree request with no payload makes 14.
std::string frame(uint32_t type, std::string_view payload) {
  std::string out(kMagic, kMagicSize);
  uint32_t length = static_cast<uint32_t>(payload.size());
  out.append(reinterpret_cast<const char*>(&length), 4);
  out.append(reinterpret_cast<const char*>(&type), 4);
  out.append(payload);
  return out;
}

std::optional<std::pair<uint32_t, std::string>> take(std::string& buffer, bool* broken) {
  *broken = false;
  if (buffer.size() < kHeader) return std::nullopt;
  uint32_t length = 0, type = 0;
  // Copied out because the numbers sit at offsets 6 and 10, which are not aligned for a uint32_t.
  std::memcpy(&length, buffer.data() + kMagicSize, 4);
  std::memcpy(&type, buffer.data() + kMagicSize + 4, 4);
  // Checked before waiting for the payload, so a bad length cannot keep the reader collecting
  // bytes.
  if (buffer.compare(0, kMagicSize, kMagic) != 0 || length > kMaxPayload) {
    *broken = true;
    return std::nullopt;
  }
  // The partial message stays in the buffer for the next call. With 50 bytes and a length of 22,
  // the first 36 are taken and 14 remain.
  if (buffer.size() < kHeader + length) return std::nullopt;
  std::pair<uint32_t, std::string> out{type, buffer.substr(kHeader, length)};
  buffer.erase(0, kHeader + length);
  return out;
}

}  // namespace sway_wire

// ---- Connections ------------------------------------------------------------------

std::unique_ptr<SwayIpc> SwayIpc::open(const std::string& path, std::string* error) {
  int events = connect_to(path);
  int commands = events < 0 ? -1 : connect_to(path);
  if (commands < 0) {
    if (events >= 0) close(events);
    *error = "sway's IPC socket " + path + " does not answer: " + std::strerror(errno);
    return nullptr;
  }
  // From here the object owns the descriptors, so the early return below closes them through the
  // destructor.
  std::unique_ptr<SwayIpc> ipc(
      new SwayIpc(path, events, commands, timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)));
  if (!send_all(events, sway_wire::frame(sway_wire::kSubscribe, R"(["window","workspace"])"))) {
    *error = "sway's IPC socket " + path + " took no subscription";
    return nullptr;
  }
  // Asked after subscribing, so a change made after this tree was written still raises an event.
  // The answers to both requests are read later by read_events.
  ipc->send_tree_request();
  return ipc;
}

SwayIpc::~SwayIpc() {
  if (m_events >= 0) close(m_events);
  if (m_commands >= 0) close(m_commands);
  if (m_settle >= 0) close(m_settle);
}

// Each event or command puts the last read off again.
void SwayIpc::arm_settle() {
  itimerspec at{};
  // 250 ms is 250000000 ns; tv_nsec must stay below one second. The interval stays zero, so the
  // timer fires once, and setting it again replaces the pending expiry.
  at.it_value.tv_nsec = kSettleMs * 1000000L;
  if (m_settle >= 0) timerfd_settime(m_settle, 0, &at, nullptr);
}

void SwayIpc::settled() {
  uint64_t expirations = 0;
  // Reading clears the descriptor's readiness, without which the waiting thread would wake again
  // at once. If the timer was armed again meanwhile, the read finds nothing and no tree is asked
  // for.
  if (read(m_settle, &expirations, sizeof expirations) == sizeof expirations) send_tree_request();
}

void SwayIpc::send_tree_request() {
  if (m_lost) return;
  if (send_all(m_events, sway_wire::frame(sway_wire::kGetTree, ""))) {
    // Counted only when the whole request went out; handle takes one off for each tree answer.
    ++m_trees_asked;
  } else {
    m_lost = true;
  }
}

void SwayIpc::refresh() { send_tree_request(); }

bool SwayIpc::read_events() {
  if (m_lost) return false;
  char chunk[16384];
  // Reads until the socket is empty. A loss found here still lets the messages that came before it
  // be handled below.
  for (;;) {
    ssize_t n = recv(m_events, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n > 0) {
      m_in.append(chunk, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) m_lost = true;
    break;
  }
  bool tree_read = false, broken = false;
  while (auto message = sway_wire::take(m_in, &broken)) handle(message->first, message->second, &tree_read);
  if (broken) m_lost = true;
  // Sway writes in order, so a tree answered after an event shows it:
  // the events of a batch are answered by one tree.
  if (m_tree_due && m_trees_asked == 0) send_tree_request();
  return tree_read;
}

void SwayIpc::handle(uint32_t type, const std::string& payload, bool* tree_read) {
  // The payload is not looked at: any subscribed event just makes a new tree due.
  if (type & sway_wire::kEventBit) {
    m_tree_due = true;
    arm_settle();
    return;
  }
  if (type != sway_wire::kGetTree) return;  // the subscription's answer
  if (m_trees_asked > 0) --m_trees_asked;
  // This answer covers the events handled before it; one that follows it in the same batch sets
  // the mark again.
  m_tree_due = false;
  // A tree that cannot be parsed leaves the previous windows in place.
  if (auto tree = parse_json(payload)) {
    m_windows = sway_windows(*tree);
    m_known = true;
    *tree_read = true;
  }
}

bool SwayIpc::command(const std::string& command) {
  // Connects again when an earlier command closed the socket after getting no answer.
  if (m_commands < 0) m_commands = connect_to(m_path);
  if (m_commands < 0) return false;
  bool ok = send_all(m_commands, sway_wire::frame(sway_wire::kRunCommand, command));
  std::optional<std::string> answer = ok ? reply(m_commands, sway_wire::kRunCommand, kCommandTimeoutMs) : std::nullopt;
  if (!answer) {
    // A late answer would be taken for the next command's: the next one
    // connects again.
    close(m_commands);
    m_commands = -1;
    return false;
  }
  // Asked even if some part failed, since other parts may have changed the layout.
  send_tree_request();
  arm_settle();
  return all_succeeded(*answer);
}

}  // namespace os2::desktop::wayland
