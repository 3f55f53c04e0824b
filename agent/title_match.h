// The wildcard matcher FFolder filters its contents with: OS/2-style
// patterns ("*", "?", "."), letters compared regardless of case, titles
// compared component by component between "\" or "/" separators.
#pragma once

#include "os2.h"

OS2_BEGIN_C

// 0 when title matches pattern; any other value: no match. A null string
// counts as empty.
ULONG TitleMatch(PCSZ pszPattern, PCSZ pszTitle);

OS2_END_C
