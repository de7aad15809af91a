-- A new scene's atlas list, written at run time, places its pictures at
-- rectangles far outside the atlas, of negative, zero, huge and not-a-number
-- sizes, in a missing or garbage atlas; the pictures are then made, played,
-- framed and drawn.

Attack.Start(function()
  os.execute("mkdir -p data/texture/scenes/wild/atlases")
  local f = assert(io.open("data/texture/scenes/wild/atlases/wild.tai", "wb"))
  f:write("header\nheader\n")
  local atlas = "data/texture/scenes/hall/atlases/hall0.png"
  local rows = {
    { "a", atlas, "1e30", "1e30", "64", "64" },
    { "b", atlas, "-1e30", "-5", "-64", "-64" },
    { "c", atlas, "0", "0", "0", "0" },
    { "d", atlas, "nan", "nan", "nan", "nan" },
    { "e", atlas, "inf", "-inf", "inf", "inf" },
    { "f", atlas, "0", "0", "1e-40", "3e38" },
    { "g", "data/texture/scenes/wild/atlases/missing.png", "0", "0", "10", "10" },
    { "h", "data/texture/scenes/wild/atlases/junk.png", "0", "0", "10", "10" },
    { "i", atlas, "500", "500", "2147483648", "2147483648" },
  }
  for _, r in ipairs(rows) do
    f:write("data/texture/scenes/wild/" .. r[1] .. ".png " .. r[2] .. " 0 " .. r[3] .. " " .. r[4] .. " " .. r[5] .. " " .. r[6] .. "\n")
  end
  f:write("data/texture/scenes/wild/j.png\n")
  f:write("data/texture/scenes/wild/k.png " .. atlas .. "\n")
  f:write(string.rep("x", 100000) .. "\n")
  f:close()
  local junk = assert(io.open("data/texture/scenes/wild/atlases/junk.png", "wb"))
  junk:write("\137PNG\r\n\26\n" .. string.rep("\0", 30))
  junk:close()
  CPlain = Class(ScreenBase)
  local screen = Attack.Screen("CPlain")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  KEPT = {}
  for _, name in ipairs({ "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k" }) do
    local path = "data/texture/scenes/wild/" .. name .. ".png"
    local ok, a = pcall(CreateAnimationByTextureName, path)
    if ok and a then
      pcall(a.SetFrames, a, 7)
      pcall(a.SetFrame, a, 5)
      pcall(a.Play, a)
      pcall(a.ChangeTextureRect, a, 0.5, 0.5)
      table.insert(KEPT, a)
    end
    local ok2, e = pcall(function() return screen:CreateAnimation(path) end)
    if ok2 and e then
      pcall(e.SetXY, e, 300, 300)
    end
  end
  Attack.After(4, Attack.End)
end)
