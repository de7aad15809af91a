-- Plain constants, read before any engine manager exists: no engine calls here.

IS_COLLECTORS_EDITION = false

GAME_VERSION = "1.0"

-- Layout of a level: the scene above, the panel below.
PANEL_Y = 640
PANEL_CENTER_Y = 704

-- An object this faint is not seen, yet it still takes the mouse (a fully
-- clear one is never hit).
UNSEEN_OPACITY = 0.01

-- Seconds the hint needs to recharge after use.
HINT_RECHARGE = 12

-- The players' list font's own scale: its chosen line is drawn at it, the
-- other lines at the list's scale (1).
PLAYER_LIST_SCALE = 0.9

-- Colours as text for the text entities (ARGB).
COLOR_TEXT = "FFF3E9D2"
COLOR_HIGHLIGHT = "FFFFE3A0"
COLOR_TITLE = "FFFFD27A"
COLOR_DONE = "60A0A0B0"

-- The levels in the order they are played.
LEVELS = {
  { class = "CLevelHall", file = "data/Scripts/Levels/Hall.lua", tag = "Hall" },
  { class = "CLevelStudy", file = "data/Scripts/Levels/Study.lua", tag = "Study" },
}

-- Keys the scripts test (kernel key codes).
KEY_MOUSE_LEFT = 0x01
KEY_ESCAPE = 0x1B
KEY_ENTER = 0x0D
KEY_ALT = 0x12
KEY_UP = 0x26
KEY_DOWN = 0x28
KEY_CONSOLE = 0xC0  -- the back-quote
