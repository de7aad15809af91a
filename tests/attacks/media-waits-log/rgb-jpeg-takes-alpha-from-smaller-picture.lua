-- A picture asked for as x.png that exists only as x.rgb.jpg (a 300 x 64
-- picture) takes its transparency from x.alpha.png, which here is far
-- smaller (28 x 36), empty or garbage: the merge must not read past the
-- smaller picture.

local function Copy(from, to)
  local f = assert(io.open(from, "rb"))
  local bytes = f:read("*a")
  f:close()
  local out = assert(io.open(to, "wb"))
  out:write(bytes)
  out:close()
end

local function Write(path, bytes)
  local out = assert(io.open(path, "wb"))
  out:write(bytes)
  out:close()
end

Attack.Start(function()
  Copy("data/texture/ui/button_up.png", "data/texture/ui/wide.rgb.jpg")
  Copy("data/texture/ui/slider_knob.png", "data/texture/ui/wide.alpha.png")
  Copy("data/texture/ui/button_up.png", "data/texture/ui/empty.rgb.jpg")
  Write("data/texture/ui/empty.alpha.png", "")
  Copy("data/texture/ui/slider_knob.png", "data/texture/ui/tall.rgb.jpg")
  Copy("data/texture/ui/button_up.png", "data/texture/ui/tall.alpha.png")
  Copy("data/texture/ui/button_up.png", "data/texture/ui/junk.rgb.jpg")
  Write("data/texture/ui/junk.alpha.png", string.rep("\137PNG garbage ", 50))
  local kept = {}
  for _, name in ipairs({ "wide", "empty", "tall", "junk" }) do
    local path = "data/texture/ui/" .. name .. ".png"
    local ok, a = pcall(CreateAnimationByTextureName, path)
    if ok and a then
      table.insert(kept, a)
    end
    pcall(PreCacheTexture, "data/texture/ui/" .. name .. ".jpg")
    local ok2, b = pcall(CreateAnimation, path, 0, 0, 64, 32, 4, 10)
    if ok2 and b then
      table.insert(kept, b)
    end
  end
  CPlain = Class(ScreenBase)
  local screen = Attack.Screen("CPlain")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local ok, picture = pcall(function() return screen:CreateAnimation("data/texture/ui/wide.png") end)
  KEPT = kept
  Attack.After(3, function()
    Log("alpha merges done: " .. #kept)
    Attack.End()
  end)
end)
