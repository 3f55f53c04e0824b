// The notebook's pages through its messages: insertion in every order,
// the answers of the queries (unknown ids included), texts, data, page
// dimensions and deletion with its notices.
#include <cstring>

#include "notebook_fixture.h"

namespace nbtest {
namespace {

// For answers that are numbers or flags. A pointer cannot be cast straight to a narrower integer,
// hence the step through uintptr_t; answers that are pointers use PVOIDFROMMR and keep their full
// width.
ULONG as_ulong(MRESULT r) { return static_cast<ULONG>(reinterpret_cast<uintptr_t>(r)); }

TEST_F(NotebookTest, InsertionOrderAndPageIdQueries) {
  // Book order after the inserts: first, a, minor, b, last.
  ULONG a = as_ulong(send(BKM_INSERTPAGE, nullptr, MPFROM2SHORT(BKA_MAJOR, BKA_LAST)));
  ULONG b = as_ulong(send(BKM_INSERTPAGE, nullptr, MPFROM2SHORT(BKA_MAJOR, BKA_LAST)));
  // Inserted after a, this page belongs to a's tab and comes before b in the book, although b is
  // older.
  ULONG minor = as_ulong(send(BKM_INSERTPAGE, MPFROMLONG(a), MPFROM2SHORT(BKA_MINOR, BKA_NEXT)));
  ULONG first = as_ulong(send(BKM_INSERTPAGE, nullptr, MPFROM2SHORT(BKA_MAJOR, BKA_FIRST)));
  // The page has neither the major nor the minor style, so it belongs to b's tab. That makes the
  // last page and the last major page differ in the queries below.
  ULONG last = as_ulong(send(BKM_INSERTPAGE, MPFROMLONG(b), MPFROM2SHORT(0, BKA_NEXT)));
  for (ULONG id : {a, b, minor, first, last}) ASSERT_NE(id, 0u);
  // Both refused inserts answer 0, and the count of 5 further down shows that they left no page
  // behind.
  EXPECT_EQ(as_ulong(send(BKM_INSERTPAGE, MPFROMLONG(9999), MPFROM2SHORT(BKA_MAJOR, BKA_NEXT))), 0u)
      << "relative to an unknown page";
  EXPECT_EQ(as_ulong(send(BKM_INSERTPAGE, nullptr, MPFROM2SHORT(BKA_MAJOR, 0))), 0u) << "no order";

  struct Row {
    const char* what;
    ULONG from;
    USHORT which, kind;
    ULONG expected;
  };
  // A kind of 0 accepts the neighbour whatever its style, while a style skips pages without it:
  // after a comes the minor page, but the next major is b. Walking off either end answers 0. The
  // top stays at a although another page was later put before it.
  const Row rows[] = {
      {"first", 0, BKA_FIRST, 0, first},
      {"last", 0, BKA_LAST, 0, last},
      {"last major", 0, BKA_LAST, BKA_MAJOR, b},
      {"first minor", 0, BKA_FIRST, BKA_MINOR, minor},
      {"next of a", a, BKA_NEXT, 0, minor},
      {"next major of a", a, BKA_NEXT, BKA_MAJOR, b},
      {"prev of b", b, BKA_PREV, 0, minor},
      {"prev of first", first, BKA_PREV, 0, 0},
      {"next of last", last, BKA_NEXT, 0, 0},
      {"next of unknown", 9999, BKA_NEXT, 0, 0},
      {"top is the first page inserted", 0, BKA_TOP, 0, a},
  };
  for (const Row& r : rows)
    EXPECT_EQ(as_ulong(send(BKM_QUERYPAGEID, MPFROMLONG(r.from), MPFROM2SHORT(r.which, r.kind))), r.expected)
        << r.what;

  EXPECT_EQ(as_ulong(send(BKM_QUERYPAGECOUNT)), 5u);
  // The majors are first, a and b; the minor page and the one without a style are left out.
  EXPECT_EQ(as_ulong(send(BKM_QUERYPAGECOUNT, nullptr, MPFROMSHORT(BKA_MAJOR))), 3u);
  EXPECT_EQ(as_ulong(send(BKM_QUERYPAGECOUNT, MPFROMLONG(a), MPFROMSHORT(BKA_MINOR))), 1u) << "minors of a's tab";
  // BKA_END counts from the given page to the end of the book, itself included: b and last make 2.
  EXPECT_EQ(as_ulong(send(BKM_QUERYPAGECOUNT, MPFROMLONG(b), MPFROMSHORT(BKA_END))), 2u);
  // Here mp2 holds a page id instead of a flag, and both ends are counted: a, minor and b. With
  // the ends swapped the answer is 0, not a negative or an absolute distance.
  EXPECT_EQ(as_ulong(send(BKM_QUERYPAGECOUNT, MPFROMLONG(a), MPFROMLONG(b))), 3u) << "a to b";
  EXPECT_EQ(as_ulong(send(BKM_QUERYPAGECOUNT, MPFROMLONG(b), MPFROMLONG(a))), 0u) << "backwards";
  EXPECT_EQ(as_ulong(send(BKM_QUERYPAGECOUNT, MPFROMLONG(9999))), 0u) << "unknown start";
  EXPECT_EQ(as_ulong(send(BKM_QUERYPAGESTYLE, MPFROMLONG(minor))), static_cast<ULONG>(BKA_MINOR));
  EXPECT_EQ(as_ulong(send(BKM_QUERYPAGESTYLE, MPFROMLONG(9999))), 0u);
}

TEST_F(NotebookTest, TextsAndDataOfPages) {
  ULONG id = add_pages(1)[0];
  int payload = 0;
  EXPECT_TRUE(as_ulong(send(BKM_SETPAGEDATA, MPFROMLONG(id), MPFROMP(&payload))));
  // The notebook hands back the very pointer it was given; what it points to stays the caller's.
  EXPECT_EQ(PVOIDFROMMR(send(BKM_QUERYPAGEDATA, MPFROMLONG(id))), &payload);

  char kept[] = "Tab 1 of 4";
  EXPECT_TRUE(as_ulong(send(BKM_SETSTATUSLINETEXT, MPFROMLONG(id), MPFROMP(kept))));
  std::strcpy(kept, "changed");  // the notebook has its own copy
  char buffer[32] = "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";
  BOOKTEXT text{buffer, sizeof buffer};
  // The answer is the number of characters copied, without the terminator.
  EXPECT_EQ(as_ulong(send(BKM_QUERYSTATUSLINETEXT, MPFROMLONG(id), MPFROMP(&text))), 10u);
  EXPECT_STREQ(buffer, "Tab 1 of 4");
  // Five bytes hold 4 characters and the terminator, and the answer is the 4 that fitted, not the
  // full length of the text.
  BOOKTEXT small{buffer, 5};
  EXPECT_EQ(as_ulong(send(BKM_QUERYTABTEXT, MPFROMLONG(id), MPFROMP(&small))), 4u);
  EXPECT_STREQ(buffer, "~Win") << "cut to the buffer, terminated";
  // With no buffer and a size of 0 the query only measures. "~Window List" is 12 characters with
  // its tilde, so a caller would need 13 bytes.
  BOOKTEXT sizing{nullptr, 0};
  EXPECT_EQ(as_ulong(send(BKM_QUERYTABTEXT, MPFROMLONG(id), MPFROMP(&sizing))), 12u);

  // An unknown page takes nothing and answers nothing.
  EXPECT_FALSE(as_ulong(send(BKM_SETSTATUSLINETEXT, MPFROMLONG(9999), MPFROMP("x"))));
  EXPECT_FALSE(as_ulong(send(BKM_SETTABTEXT, MPFROMLONG(9999), MPFROMP("x"))));
  EXPECT_FALSE(as_ulong(send(BKM_SETPAGEDATA, MPFROMLONG(9999), MPFROMP(&payload))));
  EXPECT_EQ(as_ulong(send(BKM_QUERYSTATUSLINETEXT, MPFROMLONG(9999), MPFROMP(&text))), 0u);
  EXPECT_EQ(PVOIDFROMMR(send(BKM_QUERYPAGEDATA, MPFROMLONG(9999))), nullptr);
  EXPECT_EQ(hwnd_from(send(BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(9999))), 0u);
  EXPECT_FALSE(as_ulong(send(BKM_TURNTOPAGE, MPFROMLONG(9999))));
}

TEST_F(NotebookTest, DimensionsColoursAndPageRect) {
  EXPECT_TRUE(as_ulong(send(BKM_SETDIMENSIONS, MPFROM2SHORT(80, 25), MPFROMSHORT(BKA_PAGEBUTTON))));
  // A part selector the notebook does not know is refused, and so is an unknown colour index
  // below.
  EXPECT_FALSE(as_ulong(send(BKM_SETDIMENSIONS, MPFROM2SHORT(80, 25), MPFROMSHORT(0x40))));
  EXPECT_TRUE(as_ulong(send(BKM_SETNOTEBOOKCOLORS, MPFROMLONG(CLR_BLUE), MPFROMLONG(BKA_FOREGROUNDMAJORCOLORINDEX))));
  EXPECT_FALSE(as_ulong(send(BKM_SETNOTEBOOKCOLORS, MPFROMLONG(CLR_BLUE), MPFROMLONG(0x77))));

  // Window rectangle to page rectangle is the layout's page area; back again restores it.
  RECTL r{0, 0, 440, 340};
  // The rectangle is converted in place. It starts at the notebook's own size from the fixture, so
  // the result can be compared with the live layout.
  EXPECT_TRUE(as_ulong(send(BKM_CALCPAGERECT, MPFROMP(&r), MPFROMLONG(TRUE))));
  EXPECT_EQ(r, page_area());
  EXPECT_TRUE(as_ulong(send(BKM_CALCPAGERECT, MPFROMP(&r), MPFROMLONG(FALSE))));
  EXPECT_EQ(r, (RECTL{0, 0, 440, 340}));

  // Taller tabs leave less room for the page, in the layout and in the calculation alike.
  RECTL before = page_area();
  send(BKM_SETDIMENSIONS, MPFROM2SHORT(80, 40), MPFROMSHORT(BKA_MAJORTAB));
  // Major tabs grow from 25 to 40, and the page's top edge comes down by those 15 pixels.
  EXPECT_EQ(page_area().yTop, before.yTop - 15);
  RECTL taller{0, 0, 440, 340};
  send(BKM_CALCPAGERECT, MPFROMP(&taller), MPFROMLONG(TRUE));
  EXPECT_EQ(taller, page_area());
}

TEST_F(NotebookTest, DeletingPagesTellsTheOwnerAndMovesTheTop) {
  std::vector<ULONG> ids = add_pages(3);
  ULONG minor = as_ulong(send(BKM_INSERTPAGE, MPFROMLONG(ids[1]), MPFROM2SHORT(BKA_MINOR, BKA_NEXT)));
  HWND w0 = make_page_window(), w1 = make_page_window();
  send(BKM_SETPAGEWINDOWHWND, MPFROMLONG(ids[0]), MPFROMHWND(w0));
  send(BKM_SETPAGEWINDOWHWND, MPFROMLONG(ids[1]), MPFROMHWND(w1));
  int data = 0;
  // Window and data are attached so that the deletion notice can be seen to carry both back, which
  // is the owner's chance to free them.
  send(BKM_SETPAGEDATA, MPFROMLONG(ids[0]), MPFROMP(&data));
  // Drops the notices of the set-up, so that the indexes into the record below count from the
  // deletion.
  owner_script().heard.clear();

  // The top page goes: the owner hears of it, then of the turn to the page that followed.
  EXPECT_TRUE(as_ulong(send(BKM_DELETEPAGE, MPFROMLONG(ids[0]), MPFROMSHORT(BKA_SINGLE))));
  EXPECT_EQ(heard_codes(), (std::vector<USHORT>{BKN_PAGEDELETED, BKN_PAGESELECTEDPENDING, BKN_PAGESELECTED}));
  // A reference into the recorded list, valid only until the list is cleared or grows; its checks
  // are therefore done before the next clear.
  const DELETENOTIFY& gone = owner_script().heard[0].deleted;
  EXPECT_EQ(gone.hwndBook, notebook);
  EXPECT_EQ(gone.hwndPage, w0);
  EXPECT_EQ(gone.pAppPageData, &data);
  EXPECT_TRUE(WinIsWindow(hab, w0)) << "the page's window is the owner's to destroy";
  EXPECT_FALSE(WinIsWindowVisible(w0));
  EXPECT_EQ(top(), ids[1]);
  // The old top page is already gone when the turn is announced, so the pending notice names no
  // current page.
  EXPECT_EQ(owner_script().heard[1].select.ulPageIdCur, 0u);
  EXPECT_TRUE(WinIsWindowVisible(w1));

  // A tab goes with its minor pages; an unknown page is refused.
  owner_script().heard.clear();
  EXPECT_TRUE(as_ulong(send(BKM_DELETEPAGE, MPFROMLONG(ids[1]), MPFROMSHORT(BKA_TAB))));
  // A style of 0 stands for a page that no longer exists, since this page had BKA_MINOR while it
  // was in the book.
  EXPECT_EQ(as_ulong(send(BKM_QUERYPAGESTYLE, MPFROMLONG(minor))), 0u);
  // Three pages were left after the first deletion. The tab took its major and its minor page with
  // it, which leaves one.
  EXPECT_EQ(as_ulong(send(BKM_QUERYPAGECOUNT)), 1u);
  EXPECT_EQ(top(), ids[2]);
  EXPECT_FALSE(as_ulong(send(BKM_DELETEPAGE, MPFROMLONG(9999), MPFROMSHORT(BKA_SINGLE))));

  // BKA_ALL needs no page id. An empty book then answers 0 for its top page, the same value as for
  // a page not found.
  EXPECT_TRUE(as_ulong(send(BKM_DELETEPAGE, nullptr, MPFROMSHORT(BKA_ALL))));
  EXPECT_EQ(as_ulong(send(BKM_QUERYPAGECOUNT)), 0u);
  EXPECT_EQ(top(), 0u);
}

}  // namespace
}  // namespace nbtest
