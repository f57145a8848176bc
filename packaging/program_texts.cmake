# The texts each program's files are made from: the man pages, the daemon's
# settings, the desktop entries and the Windows version resources. Included
# from install.cmake and cmake/windows_build.cmake.
set(spinsong_label "Spinsong")
set(spinsong_comment "spinning rings of points in sliding colours, with a melody on request")
set(spinsong_description
    "Rings of single points around the centre of the screen turn, breathe and
change their number of points, a trail of a few hundred of them sweeping
round while the fifteen drawing colours slide slowly through the palette.
A melody of random notes plays along on request.")
set(spinsong_xml_options
    "  <boolean id=\"melody\" _label=\"Play the melody\" arg-set=\"-m\"/>\n")
set(spinsong_man_options ".TP\n.B \\-m\nPlay the melody: random tunes in the background.\n")
set(spinsong_man_keys ".TP\n.B any key\nEnd the show.\n")

set(spinpace_label "Spinpace")
set(spinpace_comment "spinning rings of points in sliding colours, one frame a clock tick")
set(spinpace_description
    "Rings of single points around the centre of the screen turn, breathe and
change their number of points, a trail of a few hundred of them sweeping
round while the fifteen drawing colours slide slowly through the palette.
Each frame is held to the next tick of the clock, so the rings move at an
unhurried, even pace.")
set(spinpace_xml_options "")
set(spinpace_man_options "")
set(spinpace_man_keys "${spinsong_man_keys}")

set(spinkeys_label "Spinkeys")
set(spinkeys_comment "spinning rings of points on a grid of cells, steered from the keyboard")
set(spinkeys_description
    "Rings of single points turn, breathe and change their number of points
while the colours slide, repeated on a grid of up to twelve by twelve cells.
From the keyboard the rings can be given more or fewer points, another
direction, colour or grid; under the screen saver daemon, whose keys never
reach them, its settings choose the grid, points, turning and colour they
start with.")
set(spinkeys_xml_options "")
set(spinkeys_man_options "")
string(CONCAT spinkeys_man_keys
       ".TP\n.B Escape\nEnd the show.\n"
       ".TP\n.B q\nA new random number of divisions (4 to 16).\n"
       ".TP\n.BR a \" / \" s\nTwo divisions fewer (down to 4) / more (up to 18).\n"
       ".TP\n.B d\nReverse the turning direction.\n"
       ".TP\n.BR f \" / \" g \" / \" h\nTurn counter-clockwise / clockwise / stop turning.\n"
       ".TP\n.B z\nA new random colour.\n"
       ".TP\n.B x c v b n m w e r t y u i o p\nColour 1 to 15.\n"
       ".TP\n.B 1 2 3 4 5 6 7 8 9 0 \\- =\n"
       "Grid dimension 2 to 24: one ring, then 2 x 2 up to 12 x 12 copies.\n")
