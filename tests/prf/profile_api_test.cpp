// The Prf calls on profile files opened by name and on the user and system
// profiles: values of every size, deletion, name lists, strings, files
// that must not be opened or overwritten, and failed write-backs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <numeric>

#include "old_layout.h"
#include "os2.h"
#include "temp_system_dir.h"

namespace {

using os2_test::read_file;
using os2_test::write_file;
using Bytes = std::vector<uint8_t>;

// Drives the Prf calls against real files in a temporary folder and checks both what the calls
// return and what is on disk afterwards. A handle from PrfOpenProfile keeps its changes to itself
// until PrfCloseProfile, so most tests write, close, and open again to see what was stored. The
// user and system profiles have fixed handles that are never closed and write through at once.
// Several tests change the file behind an open handle, since the close has to merge with or refuse
// what it finds there.
class ProfileApi : public os2_test::TempSystemDir {
 protected:
  std::string ini() const { return (work_dir() / "TEST.INI").string(); }

  // The size goes into each byte, so values of different lengths also differ in content: size 3
  // gives 3, 10, 17. Sums past 255 wrap around.
  static Bytes pattern(size_t size) {
    Bytes out(size);
    for (size_t i = 0; i < size; ++i) out[i] = uint8_t(i * 7 + size);
    return out;
  }

  // The value of a key, or nothing when PrfQueryProfileSize reports none.
  static std::optional<Bytes> value(HINI hini, const char* app, const char* key) {
    // The size is asked for first and the buffer made to fit, so the second call has to succeed
    // and report the same length. A null key, or a null application, gives a list of names in
    // place of a value.
    ULONG size = 0;
    if (!PrfQueryProfileSize(hini, app, key, &size)) return std::nullopt;
    Bytes out(size);
    ULONG got = size;
    EXPECT_TRUE(PrfQueryProfileData(hini, app, key, out.data(), &got));
    EXPECT_EQ(got, size);
    return out;
  }

  // The list is a row of null-terminated names closed by an empty one: "a", "b" is stored as a 0 b
  // 0 0. The loop steps over each name and its null until it meets the empty one. No list at all
  // gives an empty result.
  static std::vector<std::string> names(HINI hini, const char* app) {
    auto list = value(hini, app, nullptr);
    std::vector<std::string> out;
    if (!list) return out;
    for (const char* p = reinterpret_cast<const char*>(list->data()); *p; p += std::strlen(p) + 1) out.push_back(p);
    return out;
  }
};

TEST_F(ProfileApi, ValuesOfEverySizeSurviveCloseAndReopen) {
  // The sizes include odd ones, the largest that fit in 8 and 16 bits, and one well beyond 16
  // bits.
  const size_t sizes[] = {1, 2, 3, 4, 7, 64, 255, 4096, 65535, 300000};
  HINI hini = PrfOpenProfile(0, ini().c_str());
  ASSERT_NE(hini, NULLHANDLE);
  for (size_t size : sizes) {
    Bytes data = pattern(size);
    ASSERT_TRUE(PrfWriteProfileData(hini, "Sizes", std::to_string(size).c_str(), data.data(), ULONG(size)));
  }
  // Key i goes into application i % 9, so key 1000 is found under "App 1". This mixes the writes
  // over nine applications instead of filling one after another.
  for (int i = 0; i < 2000; ++i) {
    ULONG n = i;
    ASSERT_TRUE(PrfWriteProfileData(hini, ("App " + std::to_string(i % 9)).c_str(), ("Key " + std::to_string(i)).c_str(), &n, 4));
  }
  ASSERT_TRUE(PrfCloseProfile(hini));

  // The new handle has only the file to go by, so everything found from here on was really stored.
  hini = PrfOpenProfile(0, ini().c_str());
  ASSERT_NE(hini, NULLHANDLE);
  for (size_t size : sizes) EXPECT_EQ(value(hini, "Sizes", std::to_string(size).c_str()), pattern(size)) << size;
  for (int i = 0; i < 2000; ++i) {
    auto got = value(hini, ("App " + std::to_string(i % 9)).c_str(), ("Key " + std::to_string(i)).c_str());
    ASSERT_TRUE(got && got->size() == 4);
    ULONG n;
    std::memcpy(&n, got->data(), 4);
    EXPECT_EQ(n, ULONG(i));
  }
  EXPECT_TRUE(PrfCloseProfile(hini));
}

TEST_F(ProfileApi, MissingFileIsCreatedEmpty) {
  HINI hini = PrfOpenProfile(0, ini().c_str());
  ASSERT_NE(hini, NULLHANDLE);
  // The file is there as soon as the open returns, before any write or close.
  EXPECT_TRUE(std::filesystem::exists(ini()));
  ULONG size = 0;
  EXPECT_FALSE(PrfQueryProfileSize(hini, "Options", "Delay", &size));
  EXPECT_EQ(size, 0u);
  EXPECT_TRUE(names(hini, nullptr).empty());
  EXPECT_TRUE(PrfCloseProfile(hini));
}

TEST_F(ProfileApi, DeletingKeysAndApplications) {
  HINI hini = PrfOpenProfile(0, ini().c_str());
  ASSERT_NE(hini, NULLHANDLE);
  BYTE one = 1;
  for (const char* key : {"a", "b", "c"}) ASSERT_TRUE(PrfWriteProfileData(hini, "App", key, &one, 1));
  ASSERT_TRUE(PrfWriteProfileData(hini, "Other", "x", &one, 1));

  EXPECT_TRUE(PrfWriteProfileData(hini, "App", "a", nullptr, 0));       // no data: delete
  // The data pointer is valid here, so it is the length alone that asks for the deletion.
  EXPECT_TRUE(PrfWriteProfileData(hini, "App", "b", &one, 0));          // length 0: delete
  EXPECT_TRUE(PrfWriteProfileData(hini, "App", "missing", nullptr, 0)); // nothing to delete is fine
  EXPECT_TRUE(PrfWriteProfileData(hini, "Nowhere", "x", nullptr, 0));
  EXPECT_EQ(names(hini, "App"), std::vector<std::string>{"c"});

  EXPECT_TRUE(PrfWriteProfileData(hini, "Other", nullptr, nullptr, 0));  // no key: delete the application
  EXPECT_EQ(names(hini, nullptr), std::vector<std::string>{"App"});
  EXPECT_TRUE(PrfWriteProfileData(hini, "App", "c", nullptr, 0));       // last key takes the application
  EXPECT_TRUE(names(hini, nullptr).empty());
  ASSERT_TRUE(PrfCloseProfile(hini));

  // The deletions must have reached the file too, not just the copy behind the first handle.
  hini = PrfOpenProfile(0, ini().c_str());
  EXPECT_TRUE(names(hini, nullptr).empty());
  PrfCloseProfile(hini);
}

TEST_F(ProfileApi, BadArgumentsAndHandlesFail) {
  HINI hini = PrfOpenProfile(0, ini().c_str());
  BYTE one = 1;
  ULONG size = 0;
  // A write needs an application, and neither name may be empty. A null key is another matter: it
  // deletes the application.
  EXPECT_FALSE(PrfWriteProfileData(hini, nullptr, "k", &one, 1));
  EXPECT_FALSE(PrfWriteProfileData(hini, "", "k", &one, 1));
  EXPECT_FALSE(PrfWriteProfileData(hini, "App", "", &one, 1));
  EXPECT_FALSE(PrfQueryProfileSize(hini, "App", "k", nullptr));
  EXPECT_TRUE(PrfCloseProfile(hini));
  // The handle is dead after its first close, so a second close, a query and a write on it all
  // fail without harm.
  EXPECT_FALSE(PrfCloseProfile(hini));
  EXPECT_FALSE(PrfQueryProfileSize(hini, "App", "k", &size));
  EXPECT_FALSE(PrfWriteProfileData(hini, "App", "k", &one, 1));
  EXPECT_EQ(PrfOpenProfile(0, nullptr), NULLHANDLE);
  EXPECT_EQ(PrfOpenProfile(0, ""), NULLHANDLE);
}

TEST_F(ProfileApi, ShortBufferGetsThePartThatFits) {
  HINI hini = PrfOpenProfile(0, ini().c_str());
  Bytes data = pattern(10);
  ASSERT_TRUE(PrfWriteProfileData(hini, "App", "k", data.data(), 10));
  Bytes out(4, 0);
  // The length is the room on the way in and the bytes copied on the way out. The call returns
  // FALSE because the value was cut, yet the first four bytes, 10, 17, 24 and 31, are delivered.
  ULONG len = 4;
  EXPECT_FALSE(PrfQueryProfileData(hini, "App", "k", out.data(), &len));
  EXPECT_EQ(len, 4u);
  EXPECT_EQ(out, Bytes(data.begin(), data.begin() + 4));
  PrfCloseProfile(hini);
}

TEST_F(ProfileApi, Strings) {
  HINI hini = PrfOpenProfile(0, ini().c_str());
  ASSERT_TRUE(PrfWriteProfileString(hini, "App", "name", "Editor"));
  EXPECT_EQ(value(hini, "App", "name"), (Bytes{'E', 'd', 'i', 't', 'o', 'r', 0}));

  char buffer[32];
  // The count includes the null: 6 letters give 7. The same holds for the default, where "dflt"
  // gives 5.
  EXPECT_EQ(PrfQueryProfileString(hini, "App", "name", "dflt", buffer, sizeof buffer), 7u);
  EXPECT_STREQ(buffer, "Editor");
  EXPECT_EQ(PrfQueryProfileString(hini, "App", "none", "dflt", buffer, sizeof buffer), 5u);
  EXPECT_STREQ(buffer, "dflt");
  // Room for 4 bytes means 3 letters and the null; the string is cut but still terminated.
  EXPECT_EQ(PrfQueryProfileString(hini, "App", "name", nullptr, buffer, 4), 4u);
  EXPECT_STREQ(buffer, "Edi");
  // With neither a value nor a default there is nothing to copy, and the count is 0 rather than 1.
  EXPECT_EQ(PrfQueryProfileString(hini, "App", "none", nullptr, buffer, sizeof buffer), 0u);

  BYTE unterminated[3] = {'a', 'b', 'c'};
  ASSERT_TRUE(PrfWriteProfileData(hini, "App", "raw", unterminated, 3));
  // The stored value has no null, so the query adds one and counts it: 3 bytes become 4.
  EXPECT_EQ(PrfQueryProfileString(hini, "App", "raw", nullptr, buffer, sizeof buffer), 4u);
  EXPECT_STREQ(buffer, "abc");

  // A null string deletes the key, just as null data does.
  EXPECT_TRUE(PrfWriteProfileString(hini, "App", "name", nullptr));
  EXPECT_FALSE(value(hini, "App", "name"));
  PrfCloseProfile(hini);
}

TEST_F(ProfileApi, ChangesReachTheFileOnlyAtClose) {
  HINI writer = PrfOpenProfile(0, ini().c_str());
  BYTE one = 1;
  ASSERT_TRUE(PrfWriteProfileData(writer, "App", "k", &one, 1));
  // Opened while the writer's change is still pending, so it sees the file as it was.
  HINI reader = PrfOpenProfile(0, ini().c_str());
  EXPECT_FALSE(value(reader, "App", "k"));
  EXPECT_TRUE(PrfCloseProfile(reader));
  EXPECT_TRUE(PrfCloseProfile(writer));
  // A fresh handle is opened after the writer has closed, so what it finds must come from the
  // file.
  reader = PrfOpenProfile(0, ini().c_str());
  EXPECT_EQ(value(reader, "App", "k"), Bytes{1});
  PrfCloseProfile(reader);
}

// Two handles on one file, each changing its own keys and deleting one of
// the other's: closing both keeps every change, whichever closes first.
TEST_F(ProfileApi, CloseMergesWithWhatOthersWroteMeanwhile) {
  HINI setup = PrfOpenProfile(0, ini().c_str());
  BYTE v = 9;
  PrfWriteProfileData(setup, "App", "shared", &v, 1);
  PrfWriteProfileData(setup, "App", "doomed", &v, 1);
  ASSERT_TRUE(PrfCloseProfile(setup));

  // Both are opened before either changes anything, so both start out with "shared" and "doomed".
  HINI first = PrfOpenProfile(0, ini().c_str());
  HINI second = PrfOpenProfile(0, ini().c_str());
  BYTE a = 1, b = 2;
  PrfWriteProfileData(first, "App", "first", &a, 1);
  PrfWriteProfileData(second, "App", "second", &b, 1);
  PrfWriteProfileData(second, "App", "doomed", nullptr, 0);
  ASSERT_TRUE(PrfCloseProfile(second));
  // This handle still knows "doomed" from its own opening. Writing back everything it holds would
  // undo the other's deletion and lose "second", so only its own changes may be applied to the
  // file as it is now.
  ASSERT_TRUE(PrfCloseProfile(first));  // must not bring "doomed" back

  HINI check = PrfOpenProfile(0, ini().c_str());
  // The names come sorted, not in the order they were written: "shared" was stored first and is
  // listed last.
  EXPECT_EQ(names(check, "App"), (std::vector<std::string>{"first", "second", "shared"}));
  PrfCloseProfile(check);
}

TEST_F(ProfileApi, FilesThatAreNotProfilesAreRefusedAndKept) {
  std::string valid;
  {
    HINI hini = PrfOpenProfile(0, ini().c_str());
    BYTE data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    PrfWriteProfileData(hini, "App", "key", data, 8);
    ASSERT_TRUE(PrfCloseProfile(hini));
    // Read after the close, when the file is complete; the damaged cases below are made from these
    // bytes.
    valid = read_file(ini());
  }
  // Flips a single bit, leaving the length and all other bytes as they were, so only a check over
  // the contents can notice.
  auto changed = [&](size_t at) {
    std::string bad = valid;
    bad[at] ^= 0x20;
    return bad;
  };
  // The file ends with the key's name, its null and the 8 bytes of the value. Counted from the
  // end, the null is at 9 and the letters y, e, k are at 10, 11 and 12, so 11 turns "key" into
  // "kEy". The other cases are plain text, a cut by one byte, a bare header, a byte too many, and
  // a fill of 0xff.
  const std::string cases[] = {
      "[App]\nkey=value\n",
      valid.substr(0, valid.size() - 1),
      valid.substr(0, 16),
      valid + "x",
      std::string(64, '\xff'),
      changed(valid.size() - 1),  // a byte of the value
      changed(valid.size() - 11),  // a letter of the key's name
  };
  for (const auto& content : cases) {
    write_file(ini(), content);
    EXPECT_EQ(PrfOpenProfile(0, ini().c_str()), NULLHANDLE);
    // Refusing is not enough: the open must not replace the contents with an empty profile.
    EXPECT_EQ(read_file(ini()), content);
  }
}

TEST_F(ProfileApi, OldLayoutIsReadAndWrittenBackInTheNewOne) {
  auto old = os2_test::old_layout_profile();
  write_file(ini(), std::string(old.begin(), old.end()));
  HINI hini = PrfOpenProfile(0, ini().c_str());
  ASSERT_NE(hini, NULLHANDLE);
  EXPECT_EQ(value(hini, "A", "k"), (Bytes{1, 2}));
  // Nothing was changed through this handle, so its close must leave the old layout byte for byte.
  ASSERT_TRUE(PrfCloseProfile(hini));
  EXPECT_EQ(read_file(ini()), std::string(old.begin(), old.end()));  // reading alone changes nothing

  hini = PrfOpenProfile(0, ini().c_str());
  BYTE four = 4;
  // One new key is enough to have the whole profile written in the new layout, and the values of
  // the old one must come along.
  ASSERT_TRUE(PrfWriteProfileData(hini, "C", "k", &four, 1));
  ASSERT_TRUE(PrfCloseProfile(hini));
  EXPECT_EQ(read_file(ini()).substr(0, 4), "PRF2");
  hini = PrfOpenProfile(0, ini().c_str());
  EXPECT_EQ(value(hini, "A", "k"), (Bytes{1, 2}));
  EXPECT_EQ(value(hini, "B", "k"), Bytes{3});
  EXPECT_EQ(value(hini, "C", "k"), Bytes{4});
  PrfCloseProfile(hini);
}

// Runs `body` in a child that an alarm ends if it hangs; true when the body
// returned true.
bool in_child_that_cannot_hang(const std::function<bool()>& body) {
  // A call that blocks holds up only the child, whose alarm ends it by signal after 20 seconds;
  // the parent then finds no normal exit and returns false. What the body does to files stays, but
  // changes to variables are lost with the child.
  pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(20);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Bytes this process has read through read() and its kind so far.
uint64_t bytes_read_so_far() {
  // The file holds pairs of a name and a number, and "rchar:" counts the bytes that read calls
  // have delivered, from cache or disk alike.
  std::ifstream io("/proc/self/io");
  std::string field;
  uint64_t value = 0;
  while (io >> field >> value)
    if (field == "rchar:") return value;
  return 0;
}

// A file as large as its header says, whose records end long before: it is
// refused once the records end, not after reading the rest.
TEST_F(ProfileApi, AHeaderClaimingMoreThanTheRecordsHoldIsRefusedUnread) {
  constexpr uint64_t kClaimed = 1ull << 30;
  for (const char* signature : {"PRF2", "PRF\x1a"}) {
    SCOPED_TRACE(signature);
    std::string head(signature, 4);
    for (int i = 0; i < 4; ++i) head += char((kClaimed >> (8 * i)) & 0xff);
    head += std::string(12, '\0');  // no checksum, no application
    write_file(ini(), head);
    ASSERT_EQ(::truncate(ini().c_str(), kClaimed), 0);  // sparse: costs no disk
    uint64_t before = bytes_read_so_far();
    EXPECT_EQ(PrfOpenProfile(0, ini().c_str()), NULLHANDLE);
    EXPECT_LT(bytes_read_so_far() - before, 1u << 20);
  }
  std::filesystem::remove(ini());
}

TEST_F(ProfileApi, OnlyRegularFilesAreRead) {
  // A FIFO neither hangs the open nor a write-back onto it.
  const std::string fifo = (work_dir() / "FIFO.INI").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
  EXPECT_TRUE(in_child_that_cannot_hang([&] { return PrfOpenProfile(0, fifo.c_str()) == NULLHANDLE; }));
  EXPECT_TRUE(in_child_that_cannot_hang([&] {
    HINI hini = PrfOpenProfile(0, ini().c_str());
    BYTE one = 1;
    if (!hini || !PrfWriteProfileData(hini, "App", "k", &one, 1)) return false;
    // Puts the FIFO in the profile's place while the handle is open, so the close meets it when it
    // goes to write back.
    if (::rename(fifo.c_str(), ini().c_str()) != 0) return false;
    return !PrfCloseProfile(hini);
  }));

  // A large sparse file that is not a profile is turned away by its header.
  const auto sparse = work_dir() / "SPARSE.INI";
  { std::ofstream(sparse.string()); }
  // Extends the empty file to 1 GiB without writing data.
  std::filesystem::resize_file(sparse, uint64_t(1) << 30);
  uint64_t before = bytes_read_so_far();
  EXPECT_EQ(PrfOpenProfile(0, sparse.c_str()), NULLHANDLE);
  // Less than 1 MiB may be read, the counter's own reads included, so the open cannot have taken
  // in the whole file before refusing it.
  EXPECT_LT(bytes_read_so_far() - before, uint64_t(1) << 20);
  EXPECT_EQ(std::filesystem::file_size(sparse), uint64_t(1) << 30);
}

TEST_F(ProfileApi, WriteBackThatCannotHappenFailsAndKeepsTheTarget) {
  // Tests may run as root, where permission bits do not stop a write, so
  // the failures are made by what is at the path instead.
  BYTE one = 1;

  // The profile's folder disappears while it is open.
  auto folder = work_dir() / "gone";
  std::filesystem::create_directories(folder);
  HINI hini = PrfOpenProfile(0, (folder / "P.INI").c_str());
  ASSERT_NE(hini, NULLHANDLE);
  ASSERT_TRUE(PrfWriteProfileData(hini, "App", "k", &one, 1));
  // The change is still pending, and now there is nowhere to write it. The close has to report
  // that and must not create the folder again.
  std::filesystem::remove_all(folder);
  EXPECT_FALSE(PrfCloseProfile(hini));
  EXPECT_FALSE(std::filesystem::exists(folder));

  // The profile is replaced by something that is not a profile.
  hini = PrfOpenProfile(0, ini().c_str());
  ASSERT_TRUE(PrfWriteProfileData(hini, "App", "k", &one, 1));
  // The handle was opened on a good profile, so it is the close that must look at the file again
  // before it writes.
  write_file(ini(), "not a profile");
  EXPECT_FALSE(PrfCloseProfile(hini));
  EXPECT_EQ(read_file(ini()), "not a profile");

  // A folder stands where the file should be.
  std::filesystem::create_directories(work_dir() / "DIR.INI");
  // Only the file itself is created when missing. A folder of that name, or a missing parent
  // folder, makes the open fail.
  EXPECT_EQ(PrfOpenProfile(0, (work_dir() / "DIR.INI").c_str()), NULLHANDLE);
  EXPECT_EQ(PrfOpenProfile(0, (work_dir() / "none" / "X.INI").c_str()), NULLHANDLE);
}

TEST_F(ProfileApi, ProfileReachedThroughALinkStaysALink) {
  auto real = work_dir() / "real.ini";
  auto link = work_dir() / "LINK.INI";
  // The link points to a file that does not exist yet, so opening the profile has to create the
  // target through it.
  std::filesystem::create_symlink(real, link);
  HINI hini = PrfOpenProfile(0, link.c_str());
  BYTE one = 1;
  PrfWriteProfileData(hini, "App", "k", &one, 1);
  ASSERT_TRUE(PrfCloseProfile(hini));
  // Replacing the path itself would leave an ordinary file here and cut it off from the target.
  // The write must end up in the file that the link names.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  hini = PrfOpenProfile(0, real.c_str());
  EXPECT_EQ(value(hini, "App", "k"), Bytes{1});
  PrfCloseProfile(hini);
}

TEST_F(ProfileApi, NamesFollowTheDriveTableAndIgnoreCase) {
  HINI system = HINI_SYSTEMPROFILE;
  // Maps drive Q to the work folder through the system profile, which takes effect without a
  // close.
  ASSERT_TRUE(PrfWriteProfileString(system, "PM_DriveTable", "Q", work_dir().c_str()));
  // The lower-case drive letter must match "Q". "Sub" is not created by this test, so the ".." has
  // to be resolved in the name and not by walking the folders.
  HINI hini = PrfOpenProfile(0, "q:\\Sub\\..\\test.ini");
  ASSERT_NE(hini, NULLHANDLE);
  BYTE one = 1;
  PrfWriteProfileData(hini, "App", "k", &one, 1);
  ASSERT_TRUE(PrfCloseProfile(hini));
  EXPECT_TRUE(std::filesystem::exists(work_dir() / "test.ini"));

  // An existing file is found whatever the case of the name.
  hini = PrfOpenProfile(0, (work_dir() / "TEST.INI").c_str());
  EXPECT_EQ(value(hini, "App", "k"), Bytes{1});
  PrfCloseProfile(hini);
  // Holds on file systems of either kind: where case matters no second file may appear, and where
  // it does not both names must lead to the same file.
  EXPECT_FALSE(std::filesystem::exists(work_dir() / "TEST.INI") &&
               !std::filesystem::equivalent(work_dir() / "TEST.INI", work_dir() / "test.ini"));

  // A bare name counts from the current directory.
  auto old = std::filesystem::current_path();
  // The current directory belongs to the whole process, so it is put back at the end for the tests
  // that follow.
  std::filesystem::current_path(work_dir());
  hini = PrfOpenProfile(0, "Test.Ini");
  EXPECT_EQ(value(hini, "App", "k"), Bytes{1});
  PrfCloseProfile(hini);
  std::filesystem::current_path(old);
}

TEST_F(ProfileApi, UserAndSystemProfilesWriteThroughAndSeeOthers) {
  BYTE one = 1, two = 2;
  ASSERT_TRUE(PrfWriteProfileData(HINI_SYSTEMPROFILE, "Sys", "k", &one, 1));
  ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "Usr", "k", &two, 1));
  // The two fixed handles are not the caller's to close.
  EXPECT_FALSE(PrfCloseProfile(HINI_USERPROFILE));

  // Written through: another handle on the files sees them at once.
  HINI sys = PrfOpenProfile(0, (system_dir() / "OS2SYS.INI").c_str());
  HINI usr = PrfOpenProfile(0, (system_dir() / "OS2.INI").c_str());
  EXPECT_EQ(value(sys, "Sys", "k"), Bytes{1});
  EXPECT_EQ(value(usr, "Usr", "k"), Bytes{2});
  // The two profiles are separate: an application written to one does not show up in the other.
  EXPECT_FALSE(value(usr, "Sys", "k"));

  // And what another writer stores is seen by the next query.
  PrfWriteProfileData(sys, "Sys", "other", &two, 1);
  // An ordinary handle stores its changes only at the close, so this has to come before the query
  // on the system profile.
  ASSERT_TRUE(PrfCloseProfile(sys));
  EXPECT_EQ(value(HINI_SYSTEMPROFILE, "Sys", "other"), Bytes{2});
  PrfCloseProfile(usr);
}

}  // namespace
