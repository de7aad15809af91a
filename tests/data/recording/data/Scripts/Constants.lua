-- The recording game: every script phase and every function the engine
-- calls by name writes a row "Lua: <what> <name>=<seen?> ..." to the game
-- log, naming the globals it can see at that moment.
Log("Constants.lua SCR_W=" .. SCR_W .. " SCR_H=" .. SCR_H .. " GM=" .. tostring(GM ~= nil))
IS_COLLECTORS_EDITION = false
