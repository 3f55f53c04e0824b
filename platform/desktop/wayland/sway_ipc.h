// sway's IPC (the i3 protocol on the Unix socket $SWAYSOCK names): what
// the foreign toplevel protocol does not tell or do. The windows' places,
// process ids and scratchpad state come from its tree; moving, focusing
// and the scratchpad (sway's stand-in for minimizing) are commands.
//
// Two connections: the event one subscribes to window and workspace
// events and, after each batch of them (or a command of ours, since a
// `move position` raises no event), asks for the tree again, unless an
// answer is still to come (sway writes in order, so it shows them); the event thread reads it through
// WaylandDesktop::watch_fd and never waits on it. Commands go over the
// other one and wait for sway's answer at most kCommandTimeoutMs.
//
// sway applies a layout change in a transaction that ends once the
// clients have drawn their new sizes (or its transaction timeout, 200 ms
// by default, passed), and raises no event then; a tree read at the
// event can still show the old places. So one more tree is read
// kSettleMs after the last event or command (a one-shot timer, armed only
// by sway's activity: an idle desktop makes no wake-ups).
//
// Frames follow sway's window events and our own commands: a floating
// window another client moves with `move position`, or one the user drags,
// keeps its old place here until its next event.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop/desktop.h"

namespace os2::desktop::wayland {

struct Json;

// A window (a view) as sway's tree shows it.
struct SwayWindow {
  int64_t con_id = 0;
  uint32_t pid = 0;
  std::string title;
  std::string app_id;
  Rect place;               // the container in the layout, top-left origin
  bool visible = false;     // on a workspace shown
  bool focused = false;
  bool scratchpad = false;  // in the scratchpad, shown or not
  bool fullscreen = false;
};

// Every view of a get_tree answer, each workspace's tiled views before
// its floating ones (which sway draws above them).
std::vector<SwayWindow> sway_windows(const Json& tree);

// The i3 IPC framing: "i3-ipc", payload length, message type (both in
// the host's byte order), payload.
namespace sway_wire {
constexpr uint32_t kRunCommand = 0, kSubscribe = 2, kGetTree = 4;
constexpr uint32_t kEventBit = 0x80000000u;
constexpr size_t kHeader = 14;
constexpr uint32_t kMaxPayload = 64u << 20;  // a longer one is a broken stream
std::string frame(uint32_t type, std::string_view payload);
// Takes the first whole message off `buffer`; nothing while it holds
// none yet. *broken is set for a stream that is not the protocol.
std::optional<std::pair<uint32_t, std::string>> take(std::string& buffer, bool* broken);
}  // namespace sway_wire

class SwayIpc {
 public:
  static constexpr int kCommandTimeoutMs = 250;
  static constexpr int kSettleMs = 250;

  // Connects to the socket, subscribes and asks for the first tree;
  // nothing, with *error set, when sway does not answer there.
  static std::unique_ptr<SwayIpc> open(const std::string& path, std::string* error);
  ~SwayIpc();
  SwayIpc(const SwayIpc&) = delete;
  SwayIpc& operator=(const SwayIpc&) = delete;

  // The descriptor to wait on for events and trees.
  int event_fd() const { return m_events; }
  // The settle timer's descriptor; when it is readable, call settled().
  int settle_fd() const { return m_settle; }
  void settled();
  // Reads what the event connection holds. True when a new tree replaced
  // windows(). After a read error or end of stream lost() is true and the
  // connection is no longer read.
  bool read_events();
  bool lost() const { return m_lost; }
  // A tree has been read.
  bool known() const { return m_known; }
  const std::vector<SwayWindow>& windows() const { return m_windows; }
  // Asks for the tree again (its answer comes through read_events).
  void refresh();

  // Runs a command; true when sway answered that every part of it
  // succeeded. Asks for the tree afterwards.
  bool command(const std::string& command);

 private:
  SwayIpc(std::string path, int events, int commands, int settle)
      : m_path(std::move(path)), m_events(events), m_commands(commands), m_settle(settle) {}
  void send_tree_request();
  void arm_settle();
  void handle(uint32_t type, const std::string& payload, bool* tree_read);

  std::string m_path;
  int m_events = -1;
  int m_commands = -1;
  int m_settle = -1;
  std::string m_in;
  bool m_lost = false;
  bool m_known = false;
  int m_trees_asked = 0;    // get_tree requests not yet answered
  bool m_tree_due = false;  // an event came after the last answer
  std::vector<SwayWindow> m_windows;
};

}  // namespace os2::desktop::wayland
