// The help source format: a small subset of IPF.
//
//   :userdoc.                       optional; :euserdoc. ends the source
//   :title.Library title            the rest of the line
//   :h1 res=1000 name=Main.Title    a panel: heading level 1 to 6, its
//                                   number and/or name (id= also names it),
//                                   and its title on the rest of the line
//   :p.                             a new paragraph
//   :ul. :li. ... :eul.             bulleted list (:sl. ... :esl. likewise)
//   :ol. :li. ... :eol.             numbered list
//   :hp1. ... :ehp1.                highlighted text, levels 1 to 9
//   :link reftype=hd res=1100. ... :elink.    a link to a panel by number,
//   :link reftype=hd refid=Name. ... :elink.  or by name
//   :xmp. ... :exmp.                example text, kept as written
//   :note.                          a note paragraph
//   :i1. :i2.                       index entries (read and dropped)
//   &amp. &colon. &period. ...      symbols
//   .* comment                      a comment line
//
// Every link must lead to a panel of the same source.
#pragma once

#include <string>

#include "help/help_document.h"

namespace os2::help {

// Throws rc::ScriptError ("file:line: reason").
HelpDocument parse_help_source(const std::string& file, const std::string& text);

}  // namespace os2::help
