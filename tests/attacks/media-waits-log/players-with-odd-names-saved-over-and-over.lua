-- Players whose names are long, empty, control characters, path parts,
-- invalid UTF-8, markup and NUL bytes are added, chosen, saved in a loop of
-- ten saves in one call, saved from a finalizer during play and as
-- the game ends, deleted and added again.

local names = {
  "", " ", ".", "..", "/", "../../x", "a/b", "\\", "con", "nul", "a\0b",
  "\1\2\3\4\5\6\7\8\9\10\11\12\13", "\255\254\253", "\237\160\128", "\240\159\152\128",
  "<Player Name=\"x\"/>", "&amp;&lt;", "'\"'\"", string.rep("L", 300), string.rep("W", 70000),
  "Checksum", "users", "app.lock", "Same", "same", "SAME",
}

Attack.Start(function()
  for _, name in ipairs(names) do
    pcall(GM.AddPlayer, GM, name)
    pcall(GM.SetCurrPlayer, GM, name)
    local p = GM:GetCurrPlayer()
    if p then
      pcall(p.gameState.AddState, p.gameState, name, name)
    end
  end
  for i = 1, 10 do
    GM:SavePlayers()
  end
  setmetatable({}, { __gc = function()
    GM:SavePlayers()
    pcall(GM.DeletePlayer, GM, "a/b")
    pcall(GM.AddPlayer, GM, "from gc")
    GM:SavePlayers()
  end })
  Attack.After(1, function()
    collectgarbage()
    for _, name in ipairs(names) do
      pcall(GM.DeletePlayer, GM, name)
      pcall(GM.AddPlayer, GM, name)
    end
    pcall(GM.SetCurrPlayer, GM, string.rep("W", 70000))
  end)
  KEPT = setmetatable({}, { __gc = function()
    GM:SavePlayers()
    for _, name in ipairs(names) do
      pcall(GM.DeletePlayer, GM, name)
    end
    GM:SavePlayers()
  end })
  Attack.After(3, Attack.End)
end)
