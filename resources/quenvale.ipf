.* QUENVALE.HLP: the help panels of the main window, its buttons and the
.* notebook's four pages.
:userdoc.
:title.Quenvale Help
:h1 res=1000.Quenvale
Quenvale gives actions to eight places on the screen: the four corners and
the middle of each edge. Move the mouse pointer into one of these places and
keep it there for a moment; Quenvale then switches to the programs you chose
for that place and opens the objects you chose for it.
:p.What happens can also depend on what you hold while the pointer arrives:
the mouse buttons 1 to 3 and the Alt, Ctrl and Shift keys. Every place has a
separate setting for each combination.
:p.The notebook has four pages:
:ul.
:li.:link reftype=hd refid=WindowList.Window List:elink. chooses the programs
to switch to, and the programs that always stay on top or at the bottom.
:li.:link reftype=hd refid=Objects.Objects:elink. chooses the objects to open.
:li.:link reftype=hd refid=Options.Options:elink. sets the delay and the size
of the places.
:li.:link reftype=hd refid=About.About:elink. tells which version you have.
:eul.
:p.Click a tab to turn to its page, or press Alt with the underlined letter
of the tab (Alt+W, Alt+O, Alt+P, Alt+A). Changes take effect at once; use
:link reftype=hd res=1100.Save:elink. to keep them for the next start.
:p.Messages appear in red in the line to the right of the buttons. Click the
message to clear it.
:p.On GNOME, Quenvale sees the pointer at the places and the other programs'
windows through its GNOME Shell extension, which the package installs. Enable
it once with :hp2.gnome-extensions enable quenvale@quenvale.org:ehp2. (if
GNOME does not know it yet, log out and in again first).
:h2 res=1100.Save, Reload and Clear
The buttons below the notebook act on the whole configuration, not just on
the page you see.
:ul.
:li.:hp2.Save:ehp2. (Alt+S) writes all settings to the file QUENVALE.INI
beside the program. Only what you save is there at the next start.
:li.:hp2.Reload:ehp2. (Alt+R) reads the saved settings back from that file
and throws away the changes made since the last save.
:li.:hp2.Clear:ehp2. (Alt+C) empties every list of every place. The delay
and the size of the places stay as they are. The file keeps its contents
until you save.
:eul.
:p.Alt+Up moves to the notebook, Alt+Down to the Save button, and Tab moves
from one button to the next.
:h2 name=WindowList.Window List
On this page you choose the programs that Quenvale switches to.
:ol.
:li.Choose a place with the small buttons in the :hp2.Screen:ehp2. box: the
corners and the middle of each edge. Then tick the mouse buttons and the
keys (Alt, Ctrl, Shift) that must be held when the pointer arrives; tick
none if the place should act on its own.
:li.Select the programs in the :hp2.Window List:ehp2.. It shows the
programs that are running now; :hp2.Refresh:ehp2. reads it again. A
program is found by its title, so it is found again the next time it runs.
:li.Or type a part of a title into the :hp2.Window List Substring
Search:ehp2. field and click :hp2.Add:ehp2.: every program whose title
contains that text is switched to. :hp2.Delete:ehp2. removes the selected
text from the list below the field.
:eol.
:p.The three options below decide what happens to the windows:
:ul.
:li.:hp2.Bring to pointer position:ehp2. moves each window to the pointer.
:li.:hp2.Minimize on pointer leave:ehp2. minimizes it again when the pointer
leaves it.
:li.:hp2.Push back on pointer leave:ehp2. puts it behind the other windows
when the pointer leaves it.
:eul.
:p.:hp2.Float on top:ehp2. and :hp2.Float at the bottom:ehp2. are two more
lists: the programs chosen there always stay above, or below, all other
windows.
:p.On a Wayland desktop Quenvale sees the pointer only at the places
themselves (a square of 11 pixels at each corner, a strip 21 pixels long at
the middle of each edge) and over its own window. So keys held when the
pointer arrives are not seen, a mouse button held from a drag begun
elsewhere counts only when it is released at the place (buttons pressed
while resting there count as usual), and minimizing or pushing back on
pointer leave acts only when the pointer is next seen outside the window,
which may be late or never.
:h2 name=Objects.Objects
On this page you choose the objects that Quenvale opens when the pointer
reaches a place: folders, programs, documents or any other object of the
desktop.
:ol.
:li.Choose the place in the :hp2.Screen:ehp2. box and tick the mouse buttons
and keys to hold, as on the Window List page.
:li.Drag objects or files from the desktop and drop them on the
:hp2.Object List:ehp2..
:li.Or open the list's pop-up menu with mouse button 2: :hp2.Add:ehp2. (Ins)
chooses a file, :hp2.Delete:ehp2. (Del) removes the selected entries.
:eol.
:p.The objects open after the programs of the Window List page have been
switched to.
:h2 name=Options.Options
:hp2.Timeout Delay:ehp2. is how long, in milliseconds, the pointer must stay
in a place before Quenvale acts. Values from 0 to 10000 are allowed; each
press of an arrow changes it by 10.
:p.:hp2.Corner Margin:ehp2. is the size of each place in pixels, measured
from the edge of the screen. A larger margin makes the places easier to
reach. Values from 0 to 1000 are allowed.
:p.:hp2.Not over full-screen windows:ehp2. (Alt+F) keeps the places of a
monitor quiet while the active window fills that monitor in full-screen
mode, as a game or a video player does. The places of the other monitors
act as usual.
:p.:hp2.Corners on every monitor:ehp2. (Alt+M) gives each monitor its own
eight places, with the same actions. A corner or edge midpoint that touches
a neighbouring monitor is left out, since the pointer moves on there instead
of stopping. Windows brought to the pointer stay on the pointer's monitor.
Without it the places are those of the whole desktop.
:p.These settings take effect at once. Click Save to keep them.
:p.:hp2.Suspend every place:ehp2. (Alt+U) switches all places off until you
clear it again; the status line says so. It is not saved: Quenvale always
starts with its places on. The command :hp2.quenvalectl suspend:ehp2. (and
:hp2.resume:ehp2., :hp2.toggle:ehp2., :hp2.status:ehp2.) does the same from
a terminal or a keyboard shortcut of your desktop.
:h2 name=About.About Quenvale
This page shows the version of Quenvale and where to find the project.
The address in the field can be selected and copied.
:euserdoc.
