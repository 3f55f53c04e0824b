// The tables: ACCELTABLE (key, command, options), HELPTABLE (HELPITEM
// window, subtable, extended help panel) and HELPSUBTABLE (HELPSUBITEM
// control, panel, and as many more words as SUBITEMSIZE says).
#include <array>

#include "res/accel_codec.h"
#include "res/help_table_codec.h"
#include "tools/rc/statements.h"

namespace os2::rc {
namespace {

struct AccelOption {
  const char* word;
  uint16_t flag;
};

// The words that may follow the command id. The first three say what kind of key the entry holds;
// parse_accel_entry relies on that split when it picks a default.
const std::array<AccelOption, 9> accel_options{{
    {"CHAR", res::accel_flag::character},
    {"VIRTUALKEY", res::accel_flag::virtual_key},
    {"SCANCODE", res::accel_flag::scan_code},
    {"SHIFT", res::accel_flag::shift},
    {"CONTROL", res::accel_flag::control},
    {"ALT", res::accel_flag::alt},
    {"LONEKEY", res::accel_flag::lone_key},
    {"SYSCOMMAND", res::accel_flag::syscommand},
    {"HELP", res::accel_flag::help},
}};

// Takes one word and returns its flag; the caller combines the flags, so their order in the script
// does not matter and a repeated word changes nothing.
uint16_t accel_option(Parser& p) {
  Token word = p.next();
  for (const AccelOption& option : accel_options)
    if (word.is_word(option.word)) return option.flag;
  p.fail(word, "unknown accelerator option " + describe(word));
}

res::AccelEntry parse_accel_entry(Parser& p) {
  res::AccelEntry entry;
  if (p.peek().kind == TokenKind::String) {
    Token key = p.next();
    // The size is that of the string's value, after escapes are decoded, and it counts bytes.
    if (key.text.size() != 1) p.fail(key, "an accelerator key in quotes is one character");
    // Without the cast, a byte such as 0xE9 could be sign-extended to 0xFFE9 where char is signed.
    entry.key = static_cast<unsigned char>(key.text[0]);
  } else {
    entry.key = p.word("accelerator key");
  }
  p.comma();
  entry.command = p.word("command id");
  while (p.accept_punct(",")) entry.flags |= accel_option(p);
  constexpr uint16_t kinds = res::accel_flag::character | res::accel_flag::virtual_key | res::accel_flag::scan_code;
  // An entry that names no kind of key is a character: "a", 100, CONTROL ends up with the control
  // and character flags, while adding VIRTUALKEY leaves character out. The test comes after the
  // loop because a kind may appear anywhere among the options.
  if ((entry.flags & kinds) == 0) entry.flags |= res::accel_flag::character;
  return entry;
}

// Reads one or more words and stops at the first token that is not a comma; how many there should
// be is for the caller to check.
std::vector<uint16_t> parse_words(Parser& p, const char* what) {
  std::vector<uint16_t> words{p.word(what)};
  while (p.accept_punct(",")) words.push_back(p.word(what));
  return words;
}

// Reads the block's items, each introduced by `item_word`, into `items`.
template <typename Item, typename ParseItem>
void parse_block(Parser& p, const char* table, const char* item_word, std::vector<Item>& items,
                 ParseItem parse_item) {
  p.begin_block();
  while (!p.end_of_block()) {
    Token word = p.next();
    if (!word.is_word(item_word)) p.fail(word, std::string("expected ") + item_word + " but found " + describe(word));
    p.check_room(items.size(), word, table, "items");
    // The introducing word goes to the callback so that it can report an error at the start of the
    // item.
    items.push_back(parse_item(word));
  }
}

}  // namespace

void parse_accel_table(Compilation& c, const Token& keyword) {
  Parser& p = c.parser;
  uint16_t id = p.resource_id("accelerator table id");
  p.skip_memory_options();
  res::AccelTable table;
  p.begin_block();
  // Entries have no introducing word, so this loop stands in for parse_block and reports a full
  // table at the entry's first token.
  while (!p.end_of_block()) {
    p.check_room(table.entries.size(), p.peek(), "an accelerator table", "entries");
    table.entries.push_back(parse_accel_entry(p));
  }
  c.add(res::ResourceType::AccelTable, id, res::encode_accel_table(table), keyword);
}

void parse_help_table(Compilation& c, const Token& keyword) {
  Parser& p = c.parser;
  uint16_t id = p.resource_id("help table id");
  p.skip_memory_options();
  res::HelpTable table;
  // The three values are required and in this order. Each may be 0, since word() starts its range
  // there.
  parse_block(p, "a help table", "HELPITEM", table.items, [&](const Token&) {
    res::HelpTableItem item;
    item.window_id = p.word("window id");
    p.comma();
    item.subtable_id = p.word("help subtable id");
    p.comma();
    item.extended_panel = p.word("help panel");
    return item;
  });
  c.add(res::ResourceType::HelpTable, id, res::encode_help_table(table), keyword);
}

void parse_help_subtable(Compilation& c, const Token& keyword) {
  Parser& p = c.parser;
  uint16_t id = p.resource_id("help subtable id");
  p.skip_memory_options();
  res::HelpSubtable table;
  // SUBITEMSIZE comes before the block because every item is checked against it. When it is
  // absent, words_per_item keeps the value HelpSubtable starts with.
  if (p.accept_word("SUBITEMSIZE")) {
    Token at = p.peek();
    table.words_per_item = p.word("SUBITEMSIZE");
    // Each item begins with two fixed words, which are read by index below.
    if (table.words_per_item < 2) p.fail(at, "SUBITEMSIZE is at least 2");
  }
  parse_block(p, "a help subtable", "HELPSUBITEM", table.items, [&](const Token& word) {
    std::vector<uint16_t> words = parse_words(p, "help subitem value");
    // The count must match exactly, neither short nor long, before the words are split up.
    if (words.size() != table.words_per_item)
      p.fail(word, "HELPSUBITEM has " + std::to_string(words.size()) + " values; the subtable's items have " +
                       std::to_string(table.words_per_item));
    // With SUBITEMSIZE 4, the values 10, 20, 30, 40 become 10 and 20 in the fixed fields and {30,
    // 40} in the vector, which is empty when the size is 2.
    return res::HelpSubItem{words[0], words[1], std::vector<uint16_t>(words.begin() + 2, words.end())};
  });
  c.add(res::ResourceType::HelpSubtable, id, res::encode_help_subtable(table), keyword);
}

}  // namespace os2::rc
