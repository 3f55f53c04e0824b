// See help_tables.h.
#include "help/help_tables.h"


#include "res/module_handles.h"
#include "res/module_resources.h"

namespace os2::help {

namespace {

// A subtable in memory: the words per item, then the items, ended by a
// zero control id. The bound keeps a table without its end from running
// on forever.
constexpr size_t kMaxMemoryItems = 0x10000;

res::HelpSubtable subtable_from_memory(const HELPSUBTABLE* table) {
  res::HelpSubtable subtable;
  if (!table) return subtable;
  const USHORT* words = reinterpret_cast<const USHORT*>(table);
  USHORT size = words[0];
  subtable.words_per_item = size < 2 ? 2 : size;
  const USHORT* item = words + 1;
  for (size_t n = 0; n < kMaxMemoryItems && item[0] != 0; ++n, item += subtable.words_per_item) {
    res::HelpSubItem sub{item[0], item[1], {}};
    sub.extra.assign(item + 2, item + subtable.words_per_item);
    subtable.items.push_back(std::move(sub));
  }
  return subtable;
}

}  // namespace

bool is_help_table_id(const void* table) {
  auto value = reinterpret_cast<uintptr_t>(table);
  return (value >> 16) == 0xffff;
}

res::Result<HelpTables> HelpTables::load(PHELPTABLE table, HMODULE hmod) {
  if (!table) return HelpTables{};
  if (is_help_table_id(table)) return from_resources(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(table)), hmod);
  return from_memory(table);
}

res::Result<HelpTables> HelpTables::from_resources(uint16_t id, HMODULE hmod) {
  auto dl = res::dl_handle_for_module(hmod);
  if (!dl) return res::Error{"no such module"};
  auto table = res::load_help_table(*dl, id);
  if (!table) return res::Error{table.error()};
  HelpTables tables;
  tables.m_table = *table;
  for (const res::HelpTableItem& item : tables.m_table.items) {
    if (item.subtable_id == 0 || tables.m_subtables.count(item.subtable_id)) continue;
    // A missing subtable leaves its window with extended help only.
    if (auto sub = res::load_help_subtable(*dl, item.subtable_id)) tables.m_subtables[item.subtable_id] = *sub;
  }
  return tables;
}

// Items in memory have no subtable ids; each gets its place in the array.
HelpTables HelpTables::from_memory(const HELPTABLE* table) {
  HelpTables tables;
  for (size_t n = 0; n < kMaxMemoryItems && table[n].idAppWindow != 0; ++n) {
    uint16_t key = static_cast<uint16_t>(n + 1);
    tables.m_table.items.push_back({table[n].idAppWindow, key, table[n].idExtPanel});
    tables.m_subtables[key] = subtable_from_memory(table[n].phstHelpSubTable);
  }
  return tables;
}

const res::HelpTableItem* HelpTables::item(uint16_t window_id) const {
  for (const res::HelpTableItem& item : m_table.items)
    if (item.window_id == window_id) return &item;
  return nullptr;
}

std::optional<uint16_t> HelpTables::subitem_panel(const res::HelpTableItem& item, uint16_t control_id) const {
  auto it = m_subtables.find(item.subtable_id);
  if (it == m_subtables.end()) return std::nullopt;
  for (const res::HelpSubItem& sub : it->second.items)
    if (sub.control_id == control_id) return sub.panel;
  return std::nullopt;
}

}  // namespace os2::help
