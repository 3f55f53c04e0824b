// The three client functions against the agent inside a real shell host,
// registered with the real TOLVANE: names, handles, shadows, switching,
// the fixed reply queues, dropped request codes, and an agent that is not
// there or dies while a call waits.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <thread>

#include "agent_fixture.h"
#include "agent_protocol.h"
#include "client_call.h"
#include "desktop/memory_desktop.h"
#include "dos/ipc/kept_queues.h"
#include "vintrel.h"
#include "wps/host_client.h"

namespace {

namespace fs = std::filesystem;
using agent_test::AgentHostTest;

// A buffer that shows whether a call wrote into it.
struct NameBuffer {
  NameBuffer() { std::memset(text, 'Z', sizeof text); }
  bool untouched() const {
    for (char c : text)
      if (c != 'Z') return false;
    return true;
  }
  std::string str() const { return std::string(text, strnlen(text, sizeof text)); }
  char text[QPT_BUFFER_SIZE + 64];  // room past the bound, to see it is respected
};

// A reply queue of the protocol, held by the test as another client would.
struct HeldQueue {
  explicit HeldQueue(const char* name) { ok = DosCreateQueue(&queue, AGENT_QUEUE_TYPE, name) == NO_ERROR; }
  ~HeldQueue() {
    if (ok) DosCloseQueue(queue);
  }
  // The length field of the one waiting element, if any.
  std::optional<ULONG> take() {
    REQUESTDATA request{};
    ULONG length = 0;
    PVOID data = nullptr;
    BYTE priority = 0;
    if (DosReadQueue(queue, &request, &length, &data, 0, DCWW_NOWAIT, &priority, 0) != NO_ERROR) return std::nullopt;
    return length;
  }
  // Waits for one element.
  ULONG wait() {
    REQUESTDATA request{};
    ULONG length = 0;
    PVOID data = nullptr;
    BYTE priority = 0;
    DosReadQueue(queue, &request, &length, &data, 0, DCWW_WAIT, &priority, 0);
    return length;
  }
  HQUEUE queue = 0;
  bool ok = false;
};

// Returns once a call of this process or another holds the reply queue.
void wait_for_queue(const char* name) {
  HQUEUE probe = 0;
  PID owner = 0;
  while (DosOpenQueue(&owner, &probe, name) != NO_ERROR) std::this_thread::yield();
  DosCloseQueue(probe);
}

bool queue_exists(const char* name) {
  HQUEUE probe = 0;
  PID owner = 0;
  if (DosOpenQueue(&owner, &probe, name) != NO_ERROR) return false;
  DosCloseQueue(probe);
  return true;
}

TEST_F(AgentHostTest, EveryCallFailsAtOnceWithoutAnAgent) {
  // Once with no shell at all, once with a shell that has no agent registered.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    NameBuffer buffer;
    EXPECT_EQ(HObjectFromID(0x10001, 1), 0u);
    EXPECT_EQ(QueryPathTitle(0x30001, 0, 0, buffer.text), 0u);
    EXPECT_TRUE(buffer.untouched());
    EXPECT_EQ(SwitchToObject(0x30001, 0, 5, TRUE), 0u);
    // Nothing of the calls stays behind (the shell's own queue may, and
    // reply queues closed and kept for the next call, which hold no name).
    os2::ipc::close_set_aside_queues();
    for (const auto& left : runtime_leftovers()) EXPECT_EQ(left.find("WPSAGENTRYX"), std::string::npos) << left;
    if (round == 0) {
      m_host.emplace();
      ASSERT_TRUE(m_host->start());
    }
  }
  EXPECT_FALSE(agent_test::agent_running());
}

TEST_F(AgentHostTest, NameIsTheFolderBackslashAndTitleOrTheRealName) {
  fs::path dir = make_dir("Desk Top");
  fs::path notes = make_file("Desk Top/Notes");
  ASSERT_TRUE(start_agent());
  HOBJECT handle = handle_of(notes);
  ASSERT_NE(handle, 0u);

  NameBuffer title_name, real_name, nothing;
  EXPECT_EQ(QueryPathTitle(handle, 0, 0, title_name.text), 1u);
  EXPECT_EQ(title_name.str(), os2_name(dir) + "\\Notes");
  EXPECT_EQ(QueryPathTitle(handle, 0, 1, real_name.text), 1u);
  EXPECT_EQ(real_name.str(), os2_name(notes));
  // A handle that names nothing: answered with the empty string.
  EXPECT_EQ(QueryPathTitle(0x7fff0001, 0, 0, nothing.text), 1u);
  EXPECT_EQ(nothing.str(), "");
  EXPECT_EQ(QueryPathTitle(handle, 0, 0, nullptr), 0u);
}

TEST_F(AgentHostTest, ADeletedObjectIsNoObjectUntilItComesBack) {
  fs::path dir = make_dir("Shelf"), sub = make_dir("Shelf/Inner");
  fs::path notes = make_file("Shelf/Notes");
  ASSERT_TRUE(start_agent());
  HOBJECT folder = handle_of(dir), file = handle_of(notes), inner = handle_of(sub);
  ASSERT_TRUE(folder && file && inner);
  ASSERT_TRUE(open_view(folder));
  ULONG record = os2::wps::client_query_record(file);
  ASSERT_NE(record, 0u);
  NameBuffer before;
  ASSERT_EQ(QueryPathTitle(file, 0, 0, before.text), 1u);  // awake in the shell before it goes

  // Deleted behind the shell's back, a file and a folder alike.
  fs::remove(notes);
  fs::remove(sub);
  for (HOBJECT gone : {file, inner}) {
    SCOPED_TRACE(gone);
    NameBuffer title, real;
    EXPECT_EQ(QueryPathTitle(gone, 0, 0, title.text), 1u);
    EXPECT_EQ(title.str(), "");
    EXPECT_EQ(QueryPathTitle(gone, 1, 1, real.text), 1u);
    EXPECT_EQ(real.str(), "");
    EXPECT_FALSE(WinSetObjectData(gone, "OPEN=DEFAULT"));
  }
  EXPECT_EQ(HObjectFromID(record, 0), 0u);
  EXPECT_EQ(WinQueryObject(os2_name(notes).c_str()), 0u);

  // Back under the same path: the same handle names it again.
  make_file("Shelf/Notes");
  make_dir("Shelf/Inner");
  EXPECT_EQ(handle_of(notes), file);
  NameBuffer again;
  EXPECT_EQ(QueryPathTitle(file, 0, 0, again.text), 1u);
  EXPECT_EQ(again.str(), before.str());
  EXPECT_TRUE(WinSetObjectData(inner, "OPEN=DEFAULT"));
}

TEST_F(AgentHostTest, TheLongestNamesArriveWholeWithinTheBuffer) {
  // A folder name near the 260-byte limit and a title of 255 bytes.
  std::string folder_part = std::string(120, 'd') + "/" + std::string(90, 'e');
  std::string title = std::string(248, 'n') + "\xc3\xa9.txt";
  fs::path deep = make_dir(folder_part);
  fs::path file = make_file(folder_part + "/" + title);
  ASSERT_TRUE(start_agent());
  HOBJECT handle = handle_of(file);
  ASSERT_NE(handle, 0u);
  NameBuffer buffer;
  ASSERT_EQ(QueryPathTitle(handle, 0, 0, buffer.text), 1u);
  EXPECT_EQ(buffer.str(), os2_name(deep) + "\\" + title);
  EXPECT_GT(buffer.str().size(), 400u);
  for (size_t i = QPT_BUFFER_SIZE; i < sizeof buffer.text; ++i) ASSERT_EQ(buffer.text[i], 'Z') << i;
}

TEST_F(AgentHostTest, ShadowsAreResolvedOnlyWhenAsked) {
  fs::path dir = make_dir("Links");
  fs::path target = make_file("Links/Notes");
  fs::create_symlink(target, dir / "Notes link");
  fs::create_symlink(m_root / "gone", dir / "Dangling");
  ASSERT_TRUE(start_agent());
  HOBJECT folder = handle_of(dir), shadow = handle_of(dir / "Notes link"), object = handle_of(target);
  HOBJECT dangling = handle_of(dir / "Dangling");
  ASSERT_TRUE(folder && shadow && object && dangling);

  NameBuffer own, resolved, dead;
  EXPECT_EQ(QueryPathTitle(shadow, 0, 0, own.text), 1u);
  EXPECT_EQ(own.str(), os2_name(dir) + "\\Notes link");
  EXPECT_EQ(QueryPathTitle(shadow, 1, 1, resolved.text), 1u);
  EXPECT_EQ(resolved.str(), os2_name(target));
  EXPECT_EQ(QueryPathTitle(dangling, 1, 0, dead.text), 1u);
  EXPECT_EQ(dead.str(), "");

  // Container records exist while the folder's view is open.
  ASSERT_TRUE(open_view(folder));
  ULONG shadow_record = os2::wps::client_query_record(shadow);
  ULONG object_record = os2::wps::client_query_record(object);
  ASSERT_NE(shadow_record, 0u);
  EXPECT_EQ(HObjectFromID(shadow_record, 0), shadow);
  EXPECT_EQ(HObjectFromID(shadow_record, 1), object);
  EXPECT_EQ(HObjectFromID(object_record, 1), object);
  EXPECT_EQ(HObjectFromID(os2::wps::client_query_record(dangling), 1), 0u);
  EXPECT_EQ(os2::wps::client_close_views(folder), 1u);
  EXPECT_EQ(HObjectFromID(shadow_record, 0), 0u);  // the view closed: the record is stale
}

TEST_F(AgentHostTest, RecordsThatAreNoLiveRecordNameNothing) {
  ASSERT_TRUE(start_agent());
  // Values a client might send; none is ever followed as an address.
  for (ULONG record : {0u, 1u, 8u, 0xdeadbeefu, 0xfffffff8u, 0x7fffffffu}) {
    EXPECT_EQ(HObjectFromID(record, 0), 0u) << record;
    EXPECT_EQ(HObjectFromID(record, 1), 0u) << record;
  }
  EXPECT_TRUE(agent_test::agent_running());
}

TEST_F(AgentHostTest, ASecondRequestOfTheSameKindFailsAtOnce) {
  fs::path notes = make_file("Notes");
  ASSERT_TRUE(start_agent());
  HOBJECT handle = handle_of(notes);
  {
    HeldQueue busy(AGENT_GETNAME_QUEUE);
    ASSERT_TRUE(busy.ok);
    NameBuffer buffer;
    EXPECT_EQ(QueryPathTitle(handle, 0, 0, buffer.text), 0u);
    EXPECT_TRUE(buffer.untouched());
    EXPECT_FALSE(busy.take());  // not sent
  }
  {
    HeldQueue busy(AGENT_GETHANDLE_QUEUE);
    ASSERT_TRUE(busy.ok);
    EXPECT_EQ(HObjectFromID(1, 0), 0u);
    EXPECT_FALSE(busy.take());
  }
  // A waiting switch request is still sent, without waiting; its result
  // goes to whoever holds the switch reply queue.
  fs::path dir = make_dir("Shown");
  HOBJECT folder = handle_of(dir);
  ASSERT_TRUE(open_view(folder));
  HeldQueue busy(AGENT_SWITCHTO_QUEUE);
  ASSERT_TRUE(busy.ok);
  EXPECT_EQ(SwitchToObject(folder, 0, 1, TRUE), 0u);
  EXPECT_EQ(busy.wait(), 1u);
}

TEST_F(AgentHostTest, RequestCodesZeroAndFourAndAboveGetNoReply) {
  ASSERT_TRUE(start_agent());
  HeldQueue handle_reply(AGENT_GETHANDLE_QUEUE), name_reply(AGENT_GETNAME_QUEUE), switch_reply(AGENT_SWITCHTO_QUEUE);
  ASSERT_TRUE(handle_reply.ok && name_reply.ok && switch_reply.ok);
  PID agent = 0;
  HQUEUE main_queue = 0;
  ASSERT_EQ(DosOpenQueue(&agent, &main_queue, AGENT_MAIN_QUEUE), NO_ERROR);
  ULONG marker = 0;
  for (ULONG code : {0u, 4u, 5u, 0xffffffffu}) EXPECT_EQ(DosWriteQueue(main_queue, code, 12, &marker, 0), NO_ERROR);
  // The agent serves in order: once this handle request is answered, the
  // elements before it have been consumed.
  EXPECT_EQ(DosWriteQueue(main_queue, AGREQ_GETHANDLE, 0, nullptr, 0), NO_ERROR);
  EXPECT_EQ(handle_reply.wait(), 0u);
  EXPECT_FALSE(handle_reply.take());
  EXPECT_FALSE(name_reply.take());
  EXPECT_FALSE(switch_reply.take());
  DosCloseQueue(main_queue);
}

TEST_F(AgentHostTest, SwitchBringsAnOpenFolderViewToTheFront) {
  fs::path first = make_dir("First"), second = make_dir("Second"), closed = make_dir("Closed");
  ASSERT_TRUE(start_agent());
  HOBJECT a = handle_of(first), b = handle_of(second), c = handle_of(closed);
  ASSERT_TRUE(open_view(a));
  ASSERT_TRUE(open_view(b));
  ASSERT_TRUE(open_view(a, "OPEN=TREE"));

  struct Row {
    HOBJECT object;
    ULONG view, seconds, wait, expected;
  };
  const Row rows[] = {
      // Attempts stop at the first success, so a generous limit costs nothing
      // and keeps a slow, loaded host from running out of tries.
      {a, 0, 5, TRUE, 1},                 // the default view: contents
      {b, OPEN_CONTENTS, 5, TRUE, 1},
      {a, OPEN_ICON, 5, TRUE, 1},         // looked for as the tree view
      {b, OPEN_ICON, 0, TRUE, 0},         // 0 seconds: no attempt at all
      {a, 0, 0, TRUE, 0},
      {0x7fff0001, 0, 1, TRUE, 0},        // names nothing: no attempt
      {c, 0, 0, TRUE, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "object " << row.object << " view " << row.view << " seconds " << row.seconds);
    EXPECT_EQ(SwitchToObject(row.object, row.view, row.seconds, row.wait), row.expected);
  }

  // Not waiting: 0 whatever happens. The agent still serves the request and
  // answers whoever holds the switch reply queue then: here the test, which
  // reads that the view came forward.
  HeldQueue reply(AGENT_SWITCHTO_QUEUE);
  ASSERT_TRUE(reply.ok);
  EXPECT_EQ(SwitchToObject(b, 0, 5, FALSE), 0u);
  EXPECT_EQ(reply.wait(), 1u);
}

// Switch requests that find no view try for as long as they may; the name
// and handle requests behind them are answered meanwhile.
TEST_F(AgentHostTest, SwitchRequestsInProgressHoldUpNoOtherRequest) {
  fs::path notes = make_file("Notes"), idle = make_dir("Idle");
  ASSERT_TRUE(start_agent());
  HOBJECT handle = handle_of(notes), no_view = handle_of(idle);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(SwitchToObject(no_view, 0, AGENT_SWITCH_SECONDS_MAX, FALSE), 0u);
  NameBuffer buffer;
  EXPECT_EQ(QueryPathTitle(handle, 0, 1, buffer.text), 1u);
  EXPECT_EQ(buffer.str(), os2_name(notes));
  EXPECT_EQ(SwitchToObject(handle, 0, 0, TRUE), 0u) << "a request with no attempt is answered at once";
}

TEST_F(AgentHostTest, AClientWhoseAgentDiesStopsWaiting) {
  fs::path notes = make_file("Notes");
  ASSERT_TRUE(start_agent());
  HOBJECT handle = handle_of(notes);
  // The host, stopped, answers nothing.
  ASSERT_EQ(::kill(m_host->pid(), SIGSTOP), 0);
  NameBuffer buffer;
  ULONG result = 2;
  std::thread caller([&] { result = QueryPathTitle(handle, 0, 0, buffer.text); });
  // Wait until the call is waiting for its reply.
  HQUEUE probe = 0;
  PID owner = 0;
  while (DosOpenQueue(&owner, &probe, AGENT_GETNAME_QUEUE) != NO_ERROR) std::this_thread::yield();
  DosCloseQueue(probe);
  kill_host_and_clean_up();
  caller.join();
  EXPECT_EQ(result, 0u);
  EXPECT_TRUE(buffer.untouched());
}

TEST_F(AgentHostTest, ALateReplyIsNeverTakenForTheNextCall) {
  auto* desktop = os2::desktop::memory_desktop();
  if (!desktop) GTEST_SKIP() << "the calls' bound is driven through the memory desktop's clock";
  fs::path dir = make_dir("Desk"), closed = make_dir("Closed");
  fs::path first = make_file("Desk/First"), second = make_file("Desk/Second");
  ASSERT_TRUE(start_agent());
  HOBJECT folder = handle_of(dir), a = handle_of(first), b = handle_of(second);
  ASSERT_TRUE(open_view(folder));
  ULONG record_a = os2::wps::client_query_record(a), record_b = os2::wps::client_query_record(b);
  ASSERT_TRUE(record_a && record_b);

  // The agent is held up: its host is stopped. Meanwhile one call of each
  // kind gives up: its bound passes on this process's clock, driven by hand.
  desktop->use_manual_clock(1000);
  struct RealClockAfterwards {
    ~RealClockAfterwards() { os2::desktop::memory_desktop()->use_real_clock(); }
  } real_clock_afterwards;
  ASSERT_EQ(::kill(m_host->pid(), SIGSTOP), 0);
  auto gives_up = [&](const char* queue, auto call) {
    ULONG result = 99;
    std::thread caller([&] { result = call(); });
    wait_for_queue(queue);
    desktop->advance_clock((AGENT_SWITCH_SECONDS_MAX + AGENT_REPLY_LIMIT + 1) * 1000ull);
    caller.join();
    return result;
  };
  NameBuffer late_name;
  EXPECT_EQ(gives_up(AGENT_GETHANDLE_QUEUE, [&] { return HObjectFromID(record_a, 1); }), 0u);
  EXPECT_EQ(gives_up(AGENT_GETNAME_QUEUE, [&] { return QueryPathTitle(a, 0, 0, late_name.text); }), 0u);
  EXPECT_TRUE(late_name.untouched());
  // The folder's view is open: this one's late answer is 1.
  EXPECT_EQ(gives_up(AGENT_SWITCHTO_QUEUE, [&] { return SwitchToObject(folder, 0, 1, TRUE); }), 0u);

  // The next call of each kind waits while the agent is still held up, so
  // the late reply reaches its queue ahead of its own once the host goes on.
  HOBJECT handle = 99, no_view = handle_of(closed);
  ULONG named = 99, switched = 99;
  NameBuffer name;
  std::thread handle_call([&] { handle = HObjectFromID(record_b, 1); });
  std::thread name_call([&] { named = QueryPathTitle(b, 0, 0, name.text); });
  std::thread switch_call([&] { switched = SwitchToObject(no_view, 0, 1, TRUE); });
  for (const char* queue : {AGENT_GETHANDLE_QUEUE, AGENT_GETNAME_QUEUE, AGENT_SWITCHTO_QUEUE}) wait_for_queue(queue);
  ASSERT_EQ(::kill(m_host->pid(), SIGCONT), 0);
  handle_call.join();
  name_call.join();
  switch_call.join();
  EXPECT_EQ(handle, b);
  EXPECT_EQ(named, 1u);
  EXPECT_EQ(name.str(), os2_name(dir) + "\\Second");
  EXPECT_EQ(switched, 0u);  // its own answer: the closed folder has no view

  // Every late reply was read and dropped with its queue; calls go on as usual.
  for (const char* queue : {AGENT_GETHANDLE_QUEUE, AGENT_GETNAME_QUEUE, AGENT_SWITCHTO_QUEUE})
    EXPECT_FALSE(queue_exists(queue)) << queue;
  EXPECT_EQ(HObjectFromID(record_a, 0), a);
  EXPECT_EQ(SwitchToObject(folder, 0, 1, TRUE), 1u);
}

}  // namespace
