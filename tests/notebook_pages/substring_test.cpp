// The substring list of the Window List page: Add from the button and from
// Enter in the entry field, Delete from the button and from the Delete key,
// newest first, and the size limit of a SubstringList.
#include "list_box_routines.h"
#include "pages_fixture.h"

namespace pages_test {
namespace {

// Starts the pages before each case and keeps the handles of the entry field and the list, so the
// cases begin at position 200 with no trigger set. They type, click or press keys, then compare
// the list box with the stored block, which have to agree after every accepted change. Stored
// reads the entry of 200 under trigger state 0, so it fits only as long as a case leaves the
// selector there.
class Substrings : public PagesTest {
 protected:
  void SetUp() override {
    // The base goes first: it resets the selector's variables, which StartPages then shows.
    PagesTest::SetUp();
    StartPages();
    page = WindowListPage();
    entry = Item(page, ID_SUBSTRING_ENTRY);
    list = Item(page, ID_SUBSTRING_LIST);
  }
  std::vector<std::string> Stored() { return Strings(At(200).substrings[0]); }

  HWND page = NULLHANDLE, entry = NULLHANDLE, list = NULLHANDLE;
};

TEST_F(Substrings, NewestFirstFromTheButtonAndFromEnter) {
  TypeText(entry, "mail");
  Click(Item(page, ID_SUBSTRING_ADD));
  EXPECT_EQ(Items(list), std::vector<std::string>{"mail"});
  // Add empties the field, so the next text typed starts from nothing.
  EXPECT_EQ(Text(entry), "");
  TypeText(entry, "news");
  // The focus is in the entry field and not on the button, so the page itself has to take Enter as
  // Add.
  Key(entry, 0, VK_NEWLINE);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"news", "mail"}));
  EXPECT_EQ(Stored(), (std::vector<std::string>{"news", "mail"}));
  EXPECT_EQ(Text(entry), "");
  TypeText(entry, "ed");
  Key(entry, 0, VK_ENTER);  // the keypad's Enter
  EXPECT_EQ(Stored(), (std::vector<std::string>{"ed", "news", "mail"}));
}

TEST_F(Substrings, AnEmptyFieldAddsNothing) {
  Key(entry, 0, VK_NEWLINE);
  Click(Item(page, ID_SUBSTRING_ADD));
  EXPECT_TRUE(Items(list).empty());
  // No block is made for an add that did not happen.
  EXPECT_EQ(At(200).substrings[0].data, nullptr);
}

TEST_F(Substrings, DeleteTakesTheSelectedSubstring) {
  SetList(&At(200).substrings[0], {"news", "mail", "chat"});
  // The list was stored without the page knowing, so this click brings it into the box.
  Click(Item(page, 200));
  // Nothing selected: neither the key nor the button does anything.
  Key(list, 0, VK_DELETE);
  Click(Item(page, ID_SUBSTRING_DELETE));
  EXPECT_EQ(Items(list).size(), 3u);
  EXPECT_EQ(Stored(), (std::vector<std::string>{"news", "mail", "chat"}));

  // The middle item is taken, so both neighbours must stay and keep their order.
  ClickItem(list, 1);
  Key(list, 0, VK_DELETE);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"news", "chat"}));
  EXPECT_EQ(Stored(), (std::vector<std::string>{"news", "chat"}));
  ClickItem(list, 0);
  Click(Item(page, ID_SUBSTRING_DELETE));
  EXPECT_EQ(Stored(), std::vector<std::string>{"chat"});
  ClickItem(list, 0);
  Click(Item(page, ID_SUBSTRING_DELETE));
  EXPECT_TRUE(Stored().empty());
  // An emptied list is stored as its end mark alone, unlike an entry never used, whose data is
  // null.
  ASSERT_NE(At(200).substrings[0].data, nullptr);  // one zero byte
  EXPECT_EQ(At(200).substrings[0].size, 1u);
}

TEST_F(Substrings, KeyUpsAndOtherKeysGoToTheControls) {
  TypeText(entry, "ab");
  // Only the key going down adds. The release is sent alone, and the typed text has to stay in the
  // field.
  WinSendMsg(entry, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | KC_KEYUP, 1, 0), MPFROM2SHORT(0, VK_NEWLINE));
  Pump();
  EXPECT_TRUE(Items(list).empty());
  EXPECT_EQ(Text(entry), "ab");
}

TEST_F(Substrings, AListPastTheLimitIsRefusedAndNothingChanges) {
  // 1023 strings of 31 characters: 1023 * 32 + 1 = 32737 bytes.
  std::vector<std::string> many;
  for (int i = 0; i < 1023; i++) {
    char text[32];
    // 31 digits and the zero fill the 32 bytes exactly.
    snprintf(text, sizeof text, "%031d", i);
    many.push_back(text);
  }
  std::vector<PCSZ> pointers;
  // The pointers lead into the strings of many, which must not be changed or moved until the store
  // is done.
  for (const auto& s : many) pointers.push_back(s.c_str());
  ASSERT_TRUE(MultiStringStore(&At(200).substrings[0], pointers.data(), (ULONG)pointers.size()));
  Click(Item(page, 200));
  ASSERT_EQ(Items(list).size(), 1023u);
  const BYTE* before = At(200).substrings[0].data;

  // 30 characters would make 32768 bytes: refused.
  TypeText(entry, std::string(30, 'x'));
  Click(Item(page, ID_SUBSTRING_ADD));
  EXPECT_EQ(Items(list).size(), 1023u);
  EXPECT_EQ(Items(list).front(), many.front());
  // The same address shows that the block was not even replaced by an equal copy.
  EXPECT_EQ(At(200).substrings[0].data, before);
  EXPECT_EQ(At(200).substrings[0].size, 32737u);
  // The refused text stays in the field, where it can be shortened.
  EXPECT_EQ(Text(entry), std::string(30, 'x'));

  // 29 make exactly 32767: taken.
  WinSetWindowText(entry, std::string(29, 'y').c_str());
  Click(Item(page, ID_SUBSTRING_ADD));
  EXPECT_EQ(Items(list).size(), 1024u);
  // 32737 + 29 + 1 = 32767, so the limit itself is still allowed.
  EXPECT_EQ(At(200).substrings[0].size, (ULONG)MAX_MULTISTRING);
  EXPECT_EQ(Stored().front(), std::string(29, 'y'));
  EXPECT_EQ(Text(entry), "");
}

}  // namespace
}  // namespace pages_test
