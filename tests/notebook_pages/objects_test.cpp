// The Objects page without the shell's agent: drag-over answers, drops of
// files (with the name buffer's bound), Add through the scripted file
// dialog, Delete, the keys and the pop-up menu. Without the shell host no
// file has an object (NULLHANDLE) and no object has a text.
#include <filesystem>

#include "list_box_routines.h"
#include "objects_fixture.h"
#include "profile_path.h"

namespace pages_test {
namespace {

using Objects = ObjectsTest;
using os2::pm::FileDialogAnswer;

// Drives the Objects page from outside, by dragged items, scripted dialog answers, keys and
// commands, and then reads the outcome back. Items gives the texts in the list box, and Handles
// applied to Entry gives the stored block. The cases that change the list usually check both,
// because a row and its handle have to come and go together. A dialog answer is set before the
// action that opens the dialog, and requests then tells how often and with what settings the
// dialog was asked for.
TEST_F(Objects, DragOverAnswers) {
  const struct {
    const char* name;
    std::vector<DragItemSpec> items;
    USHORT answer;
  } rows[] = {
      {"no items", {}, DOR_DROP},
      {"a file", {{kFileRmf, "C:\\data\\", "a.txt"}}, DOR_DROP},
      {"an object", {{kObjectRmf, "", "", 7}}, DOR_DROP},
      {"both mechanisms", {{kBothRmf, "C:\\data\\", "a.txt"}}, DOR_DROP},
      {"a file and an object", {{kFileRmf, "C:\\", "a"}, {kObjectRmf, "", "", 7}}, DOR_DROP},
      {"neither", {{kPrintRmf, "", ""}}, DOR_NEVERDROP},
      {"a file and an item offering neither", {{kFileRmf, "C:\\", "a"}, {kPrintRmf, "", ""}}, DOR_NEVERDROP},
  };
  // The reply packs two values: the low 16 bits say whether a drop is possible, the high 16 bits
  // name the operation. The operation stays DO_COPY even in the rows that answer DOR_NEVERDROP,
  // and one unusable item is enough to refuse the whole drag.
  for (const auto& row : rows) {
    ULONG reply = LONGFROMMR(DragOver(row.items));
    EXPECT_EQ(reply & 0xFFFF, row.answer) << row.name;
    EXPECT_EQ(reply >> 16, (ULONG)DO_COPY) << row.name;
  }
  // Five of the rows were answered with DOR_DROP, yet asking alone must not add anything.
  EXPECT_TRUE(Items(box).empty());
}

TEST_F(Objects, ADroppedFileIsListedByItsFullName) {
  // The second item offers both mechanisms and carries the handle 9. It is listed as a file, by
  // container plus source name, and the 9 is not what gets stored.
  Drop({{kFileRmf, "C:\\data\\", "notes.txt"}, {kBothRmf, "C:\\data\\", "both.txt", 9}});
  EXPECT_EQ(Items(box), (std::vector<std::string>{"C:\\data\\notes.txt", "C:\\data\\both.txt"}));
  // No shell: the files have no objects, and are stored so.
  EXPECT_EQ(Handles(Entry()), (std::vector<HOBJECT>{0, 0}));
}

TEST_F(Objects, HostFilesDroppedFromOutsideAreAdded) {
  // The file exists on the host under a host path, while the list must show the name that Os2Name
  // gives for it.
  std::filesystem::path file = work_dir() / "report.txt";
  os2_test::write_file(file, "x");
  DropFiles({file.string()});
  EXPECT_EQ(Items(box), std::vector<std::string>{engine_test::Os2Name(file)});
  EXPECT_EQ(Handles(Entry()).size(), 1u);
}

TEST_F(Objects, ANameLongerThanTheBufferIsRefusedWhole) {
  // Container and source together with the terminating zero: 520 bytes
  // fit, 521 do not.
  std::string fits = "C:\\" + std::string(256, 'c') + "\\";
  // The fitting container has 3 + 256 + 1 = 260 characters; with the source's 259 and the zero
  // that makes 520. One more 'c' makes 521.
  std::string tooLong = "C:\\" + std::string(257, 'c') + "\\";
  std::string source(259, 's');
  // The fitting file stands between two that are refused, so a refusal must neither end the drop
  // nor take its neighbours along. The last name has 3 + 600 characters, its source alone being
  // past the bound.
  Drop({{kFileRmf, tooLong, source}, {kFileRmf, fits, source}, {kFileRmf, "C:\\", std::string(600, 'x')}});
  ASSERT_EQ(Items(box).size(), 1u);
  EXPECT_EQ(Items(box)[0], fits + source);
  // 260 + 259 = 519 characters, so OBJECT_NAME_SIZE counts the terminating zero as well.
  EXPECT_EQ(Items(box)[0].size(), (size_t)OBJECT_NAME_SIZE - 1);
  // A refused name must leave no handle behind, or the handles would no longer match the rows by
  // position.
  EXPECT_EQ(Handles(Entry()).size(), 1u);
}

TEST_F(Objects, AnObjectWithoutTheAgentIsNotAdded) {
  // The print item has a complete name, so this also shows that the offered mechanism decides and
  // not the presence of a name.
  Drop({{kObjectRmf, "", "", 0x10001}, {kPrintRmf, "C:\\", "printed"}});
  EXPECT_TRUE(Items(box).empty());
  // Nothing was added, so no block may be stored, not even an empty one.
  EXPECT_EQ(Entry().data, nullptr);
}

TEST_F(Objects, AddAsksTheFileDialogAndAppendsInItsOrder) {
  os2_test::write_file(work_dir() / "b.txt", "b");
  os2_test::write_file(work_dir() / "a.txt", "a");
  // The answer's order is not alphabetical, so a page that sorted the names would fail the check
  // of the items below.
  Answer({true, {"b.txt", "a.txt"}});
  WinSendMsg(box, WM_COMMAND, MPFROMSHORT(CMD_OBJECT_ADD), 0);
  Pump();
  ASSERT_EQ(requests.size(), 1u);
  const FILEDLG& request = requests[0];
  EXPECT_EQ(request.cbSize, sizeof(FILEDLG));
  EXPECT_EQ(request.fl, FDS_CENTER | FDS_OPEN_DIALOG | FDS_MULTIPLESEL);
  EXPECT_STREQ(request.pszTitle, "Add Data File Objects");
  EXPECT_STREQ(request.pszOKButton, "Add");
  EXPECT_STREQ(request.szFullFile, ProgramDirectory);
  EXPECT_EQ(request.pszIType, nullptr);
  EXPECT_EQ(request.pfnDlgProc, nullptr);
  EXPECT_EQ(owners[0], box);
  // The answer named the files without a folder; the listed items must have it in front.
  std::string folder = engine_test::Os2Name(work_dir());
  EXPECT_EQ(Items(box), (std::vector<std::string>{folder + "\\b.txt", folder + "\\a.txt"}));
  EXPECT_EQ(Handles(Entry()), (std::vector<HOBJECT>{0, 0}));

  // A second Add keeps the items and the selection there are.
  ClickItem(box, 0);
  Answer({true, {"a.txt"}});
  WinSendMsg(box, WM_COMMAND, MPFROMSHORT(CMD_OBJECT_ADD), 0);
  Pump();
  // a.txt is in the list already, so 2 + 1 = 3 also shows that a duplicate gets a row of its own.
  EXPECT_EQ(Items(box).size(), 3u);
  EXPECT_EQ(Selected(box), std::vector<int>{0});
}

TEST_F(Objects, AddCancelledChangesNothing) {
  Drop({{kFileRmf, "C:\\data\\", "kept.txt"}});
  // The answer carries a name although it is a cancel, so the page has to look at the result
  // before it takes any names.
  Answer({false, {"ignored.txt"}});
  WinSendMsg(box, WM_COMMAND, MPFROMSHORT(CMD_OBJECT_ADD), 0);
  Pump();
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(Items(box), std::vector<std::string>{"C:\\data\\kept.txt"});
  EXPECT_EQ(Handles(Entry()).size(), 1u);
}

TEST_F(Objects, DeleteTakesTheSelectedItemAndTheLastLeavesNoBlock) {
  Drop({{kFileRmf, "C:\\d\\", "one"}, {kFileRmf, "C:\\d\\", "two"}});
  // Without a selection Delete changes nothing.
  Key(box, 0, VK_DELETE);
  EXPECT_EQ(Items(box).size(), 2u);
  EXPECT_EQ(Handles(Entry()).size(), 2u);
  // Both texts and handles shrink from two to one: the row and its handle are removed in the same
  // step.
  ClickItem(box, 0);
  Key(box, 0, VK_DELETE);
  EXPECT_EQ(Items(box), std::vector<std::string>{"C:\\d\\two"});
  EXPECT_EQ(Handles(Entry()).size(), 1u);
  // The remaining item has moved up to row 0 and is clicked there before the command is sent.
  ClickItem(box, 0);
  WinSendMsg(box, WM_COMMAND, MPFROMSHORT(CMD_OBJECT_DELETE), 0);
  EXPECT_TRUE(Items(box).empty());
  // Removing the last object leaves null data and size 0. A substring list differs here: emptied
  // by Delete, it keeps one zero byte.
  EXPECT_EQ(Entry().data, nullptr);
  EXPECT_EQ(Entry().size, 0u);
}

TEST_F(Objects, InsertOpensTheFileDialog) {
  // OK with no names is enough, as only the number of dialogs is counted.
  Answer({true, {}});
  Key(box, 0, VK_INSERT);
  EXPECT_EQ(requests.size(), 1u);
  // Key-ups and keys without the virtual-key flag do nothing here.
  WinSendMsg(box, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | KC_KEYUP, 1, 0), MPFROM2SHORT(0, VK_INSERT));
  // The key code is the same VK_INSERT, but without KC_VIRTUALKEY that field does not count, so
  // the number of requests stays at one.
  WinSendMsg(box, WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT('x', VK_INSERT));
  Pump();
  EXPECT_EQ(requests.size(), 1u);
}

TEST_F(Objects, OtherCommandsStayWithTheListBox) {
  Drop({{kFileRmf, "C:\\d\\", "one"}});
  // A dialog's default handling of a command is to dismiss the dialog, so DID_OK must not get that
  // far; the page has to be visible afterwards.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(box, WM_COMMAND, MPFROMSHORT(DID_OK), 0)), 0u);
  Pump();
  EXPECT_TRUE(WinIsWindowVisible(page));
  EXPECT_EQ(Items(box).size(), 1u);
}

TEST_F(Objects, ShiftF11OpensTheMenuAtTenTenAndItsDeleteDeletes) {
  Drop({{kFileRmf, "C:\\d\\", "one"}, {kFileRmf, "C:\\d\\", "two"}});
  // The second row is selected, so the surviving "one" proves that the menu's Delete goes by the
  // selection and not by the first row.
  ClickItem(box, 1);
  Key(box, 0, VK_F11, os2::desktop::kShift);
  HWND popup = PopupAt(10, 10);
  ASSERT_NE(popup, NULLHANDLE);
  Choose(popup, CMD_OBJECT_DELETE);
  EXPECT_EQ(Items(box), std::vector<std::string>{"C:\\d\\one"});
  EXPECT_EQ(Handles(Entry()).size(), 1u);
  // F11 alone opens nothing.
  Key(box, 0, VK_F11);
  EXPECT_EQ(PopupAt(10, 10), NULLHANDLE);
}

TEST_F(Objects, AMouseRequestOpensTheMenuAtThePointerAndAddAsksForFiles) {
  // A cancelled dialog will do, since only the request is counted.
  Answer({false, {}});
  RECTL r;
  WinQueryWindowRect(box, &r);
  LONG x = r.xRight / 3, y = r.yTop / 2;
  POINTL p{x, y};
  // The pointer moves in screen coordinates, so the point is mapped for it, while PopupAt is asked
  // below with the box's own x and y.
  WinMapWindowPoints(box, HWND_DESKTOP, &p, 1);
  md->move_pointer(p.x, p.y);
  md->press_button(os2::desktop::kButton2);
  md->release_button(os2::desktop::kButton2);
  Pump();
  HWND popup = PopupAt(x, y);
  ASSERT_NE(popup, NULLHANDLE);
  Choose(popup, CMD_OBJECT_ADD);
  EXPECT_EQ(requests.size(), 1u);
  // The menu is kept and shown again at the next request.
  WinSendMsg(box, WM_CONTEXTMENU, MPFROM2SHORT(20, 15), MPFROM2SHORT(0, 0));
  Pump();
  EXPECT_NE(PopupAt(20, 15), NULLHANDLE);
}

// Keys the dialog manager would take for OK and Cancel never dismiss a
// page: it stays in its notebook.
TEST_F(Objects, EnterAndEscapeLeaveThePagesShown) {
  Drop({{kFileRmf, "C:\\d\\", "one"}});
  Key(box, 0, VK_NEWLINE);
  Key(box, 0, VK_ESC);
  // Enter is tried on a button of the page too, not just in the list box.
  Key(Item(page, ID_TRIGGER_ALT), 0, VK_NEWLINE);
  EXPECT_TRUE(WinIsWindowVisible(page));
  HWND windowList = WindowListPage();
  // The notebook is turned back first, so that the keys below go to controls of the page that is
  // in front.
  WinPostMsg(ClientWindow, WM_COMMAND, MPFROMSHORT(DLG_WINDOWLIST), 0);
  Pump();
  Key(Item(windowList, ID_SWITCHLIST), 0, VK_NEWLINE);
  Key(Item(windowList, ID_TRIGGER_ALT), 0, VK_ESC);
  EXPECT_TRUE(WinIsWindowVisible(windowList));
}

}  // namespace
}  // namespace pages_test
