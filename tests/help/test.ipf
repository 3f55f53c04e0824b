.* Help source of the help tests: panels by number and by name, lists,
.* highlights, links, an example and symbols.
:userdoc.
:title.Test Help
:h1 res=1000 name=Main.General help
This   is the
:hp2.general:ehp2. help.
:p.See :link reftype=hd res=1100.the buttons:elink. or
:link reftype=hd refid=windowlist.the list:elink.&period.
:h2 res=1100.Buttons
:ul.
:li.Save writes &amp. keeps.
:li.Reload
:ol.
:li.first
:li.second
:eol.
:eul.
After the list.
:h2 name=WindowList.Window List
:note.Titles compare without regard to case.
:xmp.
  keep   these
    spaces
:exmp.
:euserdoc.
This text after the end is not read.
