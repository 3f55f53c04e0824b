.* Help source of the help manager tests: the general panel, the
.* buttons' panel, a named panel and a panel long enough to scroll.
:userdoc.
:title.Help Manager Test
:h1 res=1000 name=General.General help
This program watches the corners of the screen and acts when the pointer
rests in one of them. Each page of the settings notebook has its own help.
:h2 res=1100.Buttons
The buttons below the notebook act on the :hp2.whole:ehp2. configuration; see
:link reftype=hd refid=windowlist.the window list:elink. for the pages.
:ul.
:li.Save writes the configuration to the profile beside the program.
:li.Reload reads it back, dropping every change made since the last save.
:li.Clear empties every list and sets the options to their first values.
:eul.
:note.Nothing is saved when the program ends; use Save.
:h2 name=WindowList.Window List
The window list names the programs to switch to for each corner.
:h2 res=1200 name=Long.A long panel
:p.The first paragraph of a panel that is much longer than the help window
is high, so that the arrow keys and the page keys have something to scroll.
:ol.
:li.One item that is long enough to wrap onto a second line in a narrow window.
:li.Two
:li.Three
:li.Four
:li.Five
:li.Six
:li.Seven
:li.Eight
:li.Nine
:li.Ten
:eol.
:xmp.
corner  action
  top   switch
:exmp.
:p.Another paragraph after the example, with more words to wrap across the
width of the window so that the layout has several lines to place here.
:p.And a last paragraph at the very end of the panel.
:euserdoc.
