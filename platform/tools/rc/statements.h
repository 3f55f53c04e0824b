// The resource statements a script may hold; each reads one statement
// (its keyword already taken) and adds the resource to the compilation.
#pragma once

#include "tools/rc/parser.h"

namespace os2::rc {

void parse_dialog_template(Compilation& c, const Token& keyword);  // DLGTEMPLATE
void parse_menu(Compilation& c, const Token& keyword);             // MENU
void parse_accel_table(Compilation& c, const Token& keyword);      // ACCELTABLE
void parse_help_table(Compilation& c, const Token& keyword);       // HELPTABLE
void parse_help_subtable(Compilation& c, const Token& keyword);    // HELPSUBTABLE
void parse_pointer(Compilation& c, const Token& keyword);          // ICON, POINTER

}  // namespace os2::rc
