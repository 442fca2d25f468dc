"""The facts about the pictures that the generators make and the checker verifies: sizes,
resolutions, colour tables, which characters have a sign, and the icon's colours.

Both sides import them from here, so a change to one of these is made once.
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.dirname(HERE)
BITMAPS = os.path.join(RES, "bitmaps")
ICON_FILE = "norvale.ico"
VERSIONS_FILE = os.path.join(HERE, "versions.txt")

WHITE = (255, 255, 255)

# -- the lamp ------------------------------------------------------------------------------------

LAMP_WIDTH, LAMP_HEIGHT = 50, 48
LAMP_PPM = 2832
LAMP_CORNER_PIXELS = 458  # white pixels outside the disc, the same in both pictures
LAMP_LIT_ENTRIES = 135    # colour table entries the lit picture uses

# The unlit lamp's colour table, in stored order.
LAMP_GREYS = [(20, 24, 24), (52, 54, 54), (88, 93, 92), (118, 123, 123), (136, 141, 138),
              (152, 156, 156), (168, 173, 171), (186, 190, 189), (202, 209, 206),
              (214, 214, 214), (214, 222, 218), (222, 226, 226), (231, 231, 231),
              (239, 239, 239), (247, 247, 247), (255, 255, 255)]

# The lit face's own yellows.
YELLOW = (231, 231, 140)
YELLOW_LIGHT = (239, 239, 148)
YELLOW_DARK = (222, 222, 123)
YELLOW_TOP = (247, 247, 231)
LIT_YELLOWS = [YELLOW, YELLOW_LIGHT, YELLOW_DARK, YELLOW_TOP]

# -- the hand signs ------------------------------------------------------------------------------

SIGN_SIZE = 50
LETTER_PPM = 2800
DIGIT_PPM = 2851
GREY_RAMP = [(i, i, i) for i in range(256)]
LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
DIGITS = "0123456789"
SIGN_CHARS = LETTERS + "1234567890"  # in resource id order: the digit 0 comes last
SIDEWAYS = "GHJP"                    # hands lying on their side


def sign_file(char):
    return "sign_%s.bmp" % char.lower()


# -- the icon ------------------------------------------------------------------------------------

# The standard 16-colour VGA palette, in its usual order, and the indices the icon uses.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, DARK_RED, DARK_BLUE, LIGHT_GREY, DARK_GREY, RED, BLUE = 0, 1, 4, 7, 8, 9, 12

ICON_SIZES = (32, 16)  # in the order of the icon group
# The colours of each image's opaque pixels.
ICON_COLOURS = {32: {BLACK, LIGHT_GREY, DARK_GREY, RED, BLUE},
                16: {BLACK, DARK_RED, DARK_BLUE, LIGHT_GREY, DARK_GREY, RED, BLUE}}
# Each coloured letter's dark and bright fill. The large image paints the A and the B bright
# throughout; the small one paints them dark, lit by a few bright pixels.
ICON_LETTERS = (("A", DARK_RED, RED), ("B", DARK_BLUE, BLUE))
ICON_DARK_LETTERS = {32: False, 16: True}


def icon_map_path(size):
    return os.path.join(HERE, "icon", "icon%d.txt" % size)
