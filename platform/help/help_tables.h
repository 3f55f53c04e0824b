// The help table a help instance works from: which panel belongs to a
// window and its controls. It comes either from HELPTABLE/HELPSUBTABLE
// resources of a module or from a HELPTABLE array the program keeps in
// memory; both end up in this one form.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "os2/help.h"
#include "res/resource_types.h"
#include "res/result.h"

namespace os2::help {

class HelpTables {
 public:
  // From the resources of hmod (NULLHANDLE: the executable) when `table`
  // names one with PHELPTABLEFROMID, else from the array it points at. A
  // null table gives an empty one.
  static res::Result<HelpTables> load(PHELPTABLE table, HMODULE hmod);

  // The item of the application window with this id, if the table has one.
  const res::HelpTableItem* item(uint16_t window_id) const;
  // The panel the item's subtable gives a control id, if it lists it.
  std::optional<uint16_t> subitem_panel(const res::HelpTableItem& item, uint16_t control_id) const;

 private:
  static res::Result<HelpTables> from_resources(uint16_t id, HMODULE hmod);
  static HelpTables from_memory(const HELPTABLE* table);

  res::HelpTable m_table;
  std::map<uint16_t, res::HelpSubtable> m_subtables;  // by subtable id
};

// Whether the pointer is a resource id made by PHELPTABLEFROMID.
bool is_help_table_id(const void* table);

}  // namespace os2::help
