-- A texture in use is overwritten with another picture, cut, removed and
-- brought back while its animations are drawn and new ones made from it.

CTex = Class(ScreenBase)
local frames = 0
local path = "data/texture/ui/changing.png"
local f = io.open("data/texture/ui/dialog.png", "rb")
local a = f:read("*a")
f:close()
f = io.open("data/texture/ui/slider_knob.png", "rb") or io.open("data/texture/ui/dialog.png", "rb")
local b = f:read("*a")
f:close()
local function Write(c)
  if not c then os.remove(path) return end
  local out = io.open(path, "wb")
  out:write(c)
  out:close()
end
local contents = { a, b, a:sub(1, 100), false, "", b }

function CTex:Update(dt)
  frames = frames + 1
  Write(contents[frames % #contents + 1])
  local ok, e = pcall(self.screen.CreateAnimation, self.screen, path)
  pcall(PreCacheTexture, path)
  pcall(CreateAnimationByTextureName, path)
  if ok and e and frames % 3 == 0 then pcall(e.Destroy, e) end
  if frames == 12 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  Write(a)
  local s = Attack.Screen("CTex")
  s:CreateAnimation(path)
  s:ScreenShow()
  GM:SetCurrentScreen(s)
end)
