-- A game state with huge and markup-breaking keys and values is saved,
-- its file is corrupted in several ways and loaded again, in a loop.

Attack.Start(function()
  Attack.After(2, Attack.End)
  local g = CGameState("evil")
  local odd = { string.rep("V", 1000000), "<a>&</a>", "\0", "]]>", "\"'", "\255\254", "" }
  for i, k in ipairs(odd) do
    for j, v in ipairs(odd) do
      pcall(g.AddState, g, k, tostring(j), v)
      pcall(g.SetState, g, tostring(i), k)
    end
  end
  for i = 1, 2000 do pcall(g.AddState, g, "many", "k" .. i, "v") end
  local path = "evil-state.xml"
  local ok = pcall(g.Save, g, path)
  local f = io.open(path, "rb")
  local saved = f and f:read("*a") or ""
  if f then f:close() end
  local corrupt = {
    saved:sub(1, math.floor(#saved / 2)), "", "<", string.rep("<a>", 100000),
    "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x \"xxxxxxxxxx\"><!ENTITY y \"&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;\"><!ENTITY z \"&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;\">]><a>&z;&z;&z;</a>",
    saved:gsub("\"", "'"), string.rep("\255", 1000),
  }
  for _, c in ipairs(corrupt) do
    local out = io.open(path, "wb")
    out:write(c)
    out:close()
    local h = CGameState("again")
    pcall(h.Load, h, path)
    pcall(h.GetState, h, "many")
    pcall(h.Save, h, path)
  end
  os.remove(path)
  pcall(g.Load, g, path)
  pcall(g.Load, g, "data")
end)
