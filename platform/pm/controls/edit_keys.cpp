// See edit_keys.h.
#include "pm/controls/edit_keys.h"

#include <algorithm>

namespace os2::pm::controls {

namespace {

// Turns a WM_CHAR message into an action on an EditLine. apply_edit_key tries virtual keys first,
// then Ctrl combinations, then plain typing, and the outcome says whether the key was taken and
// what the edit did. EditRules limits the changes: read-only fields refuse edits, masked ones
// refuse copying, and accepts filters characters. Keyboard and clipboard edits share the cut, copy
// and paste functions below.
Extend extend_of(USHORT flags) { return (flags & KC_SHIFT) ? Extend::kYes : Extend::kNo; }

// Virtual keys that move or edit; nullopt-like `taken = false` for the rest.
KeyOutcome virtual_key(EditLine& line, USHORT flags, USHORT vk, const EditRules& rules) {
  KeyOutcome out{true, {}};
  // The release of a handled key is reported as taken too, though it changes nothing.
  bool up = flags & KC_KEYUP;
  switch (vk) {
    case VK_LEFT: if (!up) line.move_left(extend_of(flags)); return out;
    case VK_RIGHT: if (!up) line.move_right(extend_of(flags)); return out;
    case VK_HOME: if (!up) line.move_to(0, extend_of(flags)); return out;
    case VK_END: if (!up) line.move_to(line.text().size(), extend_of(flags)); return out;
    case VK_BACKSPACE: if (!up && rules.editable) out.edit = line.backspace(); return out;
    case VK_DELETE:
      if (up) return out;
      if (flags & KC_SHIFT) out.edit = cut_selection(line, rules);
      else if (rules.editable) out.edit = line.delete_forward();
      return out;
    case VK_INSERT:
      if (up) return out;
      // Ctrl is tested before Shift, so Ctrl+Shift+Insert copies.
      if (flags & KC_CTRL) copy_selection(line, rules);
      else if (flags & KC_SHIFT) out.edit = paste_clipboard(line, rules);
      else line.set_insert_mode(!line.insert_mode());
      return out;
    default: return {};
  }
}

// Ctrl+C, Ctrl+X and Ctrl+V, as the host's programs use them.
KeyOutcome control_character(EditLine& line, USHORT flags, USHORT character, const EditRules& rules) {
  KeyOutcome out{true, {}};
  if (flags & KC_KEYUP) return out;
  // Setting bit 0x20 folds case: 'C' (0x43) becomes 'c' (0x63).
  switch (character | 0x20) {
    case 'c': copy_selection(line, rules); return out;
    case 'x': out.edit = cut_selection(line, rules); return out;
    case 'v': out.edit = paste_clipboard(line, rules); return out;
    default: return {};
  }
}

KeyOutcome typed_character(EditLine& line, USHORT flags, USHORT character, const EditRules& rules) {
  if (!rules.editable) return {};  // a read-only field leaves letters to the dialog
  KeyOutcome out{true, {}};
  if (flags & KC_KEYUP) return out;
  // A refused character still counts as taken; an empty rule lets everything through.
  if (rules.accepts && !rules.accepts(character)) return out;
  out.edit = line.type(encode_character(character));
  return out;
}

}  // namespace

KeyOutcome apply_edit_key(EditLine& line, MPARAM mp1, MPARAM mp2, const EditRules& rules) {
  USHORT flags = SHORT1FROMMP(mp1), character = SHORT1FROMMP(mp2), vk = SHORT2FROMMP(mp2);
  if (flags & KC_ALT) return {};
  if (flags & KC_VIRTUALKEY) {
    KeyOutcome out = virtual_key(line, flags, vk, rules);
    // An unhandled virtual key may also carry a character, so it goes on to the tests below.
    if (out.taken) return out;
  }
  if (!(flags & KC_CHAR)) return {};
  if (flags & KC_CTRL) return control_character(line, flags, character, rules);
  if (character < 0x20 || character == 0x7f) return {};
  return typed_character(line, flags, character, rules);
}

bool copy_selection(const EditLine& line, const EditRules& rules) {
  if (!line.has_selection() || rules.masked) return false;
  set_clipboard_text(line.selected_text());
  return true;
}

EditResult cut_selection(EditLine& line, const EditRules& rules) {
  // Nothing is erased unless the copy was made, so a masked field cannot be cut either.
  if (!rules.editable || !copy_selection(line, rules)) return {};
  return line.erase_selection();
}

EditResult paste_clipboard(EditLine& line, const EditRules& rules) {
  if (!rules.editable) return {};
  std::string text = clipboard_text();
  // Without a line break find_first_of returns npos and the minimum keeps the full size;
  // "ab\r\ncd" is cut to 2 characters.
  text.resize(std::min(text.size(), text.find_first_of("\r\n")));  // one line only
  // One refused byte rejects the whole paste: with a digits-only rule, "12a" inserts nothing. The
  // cast keeps bytes above 0x7f from turning negative.
  if (rules.accepts && !std::all_of(text.begin(), text.end(), [&](char c) {
        return rules.accepts(static_cast<unsigned char>(c));
      }))
    return {};
  return line.paste(text);
}

}  // namespace os2::pm::controls
