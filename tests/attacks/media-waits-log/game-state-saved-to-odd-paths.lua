-- A player's game state is saved and loaded at paths no game uses: empty,
-- a folder, the root, a name 5000 bytes long, a component of 300 bytes,
-- control characters, invalid UTF-8, a pipe, /dev/full, /proc/self/mem, the
-- log, the lock file and the players file themselves; then the game saves
-- and ends as usual.

local folder = os.getenv("XDG_DATA_HOME") .. "/Narvelo Game Studios/Ombrisca - Teralune/SE/"

Attack.Start(function()
  GM:AddPlayer("Saver")
  GM:SetCurrPlayer("Saver")
  local state = GM:GetCurrPlayer().gameState
  for i = 1, 50 do
    state:AddState("s" .. i, string.rep("v", i * 10))
  end
  os.execute("mkfifo data/pipe.xml")
  os.execute("mkdir -p data/dir.xml")
  local paths = {
    "", ".", "/", "data", "data/", "data/dir.xml", "data/pipe.xml",
    string.rep("a/", 2500), string.rep("b", 300) .. ".xml", "data/" .. string.rep("c", 5000),
    "data/ctl\1\2\n\r\t.xml", "data/bad\255\254\192.xml", "data/nul\0cut.xml",
    "/dev/full", "/dev/null", "/proc/self/mem", "/proc/self/status",
    folder .. "Log.html", folder .. "app.log", folder .. "app.lock", folder .. "app.ini",
    folder .. "data/users.xml", folder .. "data/Saver_state.xml",
    "../../../../../../../../tmp/../" .. string.rep("../", 50) .. "x.xml",
  }
  for _, p in ipairs(paths) do
    pcall(state.Save, state, p)
    pcall(state.Save, state, p)
  end
  for _, p in ipairs({ "", ".", "/", "data", "data/dir.xml", "/proc/self/status", "/dev/null", string.rep("a/", 2500),
                       folder .. "Log.html", folder .. "app.lock", "/proc/self/maps" }) do
    pcall(state.Load, state, p)
  end
  GM:SavePlayers()
  Attack.After(2, function()
    Log("odd saves done")
    GM:SavePlayers()
    Attack.End()
  end)
end)
