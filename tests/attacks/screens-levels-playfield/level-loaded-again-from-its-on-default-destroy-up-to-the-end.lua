-- Each level loads the next one from its own OnDefaultDestroy and ends
-- itself twice from OnDefaultLoaded, so levels replace one another every
-- frame; at the game's end the last one still tries to load another (and to
-- make screens current) while everything is being deleted.

CRelayLevel = Class()

local count = 0

function CRelayLevel:init(name)
  count = count + 1
  self.index = count
end

function CRelayLevel:OnDefaultLoaded()
  local level = play_field:GetLevelScreen()
  self.level = level
  if count < 20 then
    level:DestroySelf()
    level:DestroySelf()
  end
end

function CRelayLevel:OnDefaultDestroy()
  local ok, err = pcall(load_level, "CRelayLevel", Attack.EMPTY_FILE)
  if not ok then
    Log("load_level refused: " .. tostring(err))
  end
  pcall(GM.SetCurrentScreen, GM, self.level)
  pcall(function()
    local screen = CreateScriptedScreen(Attack.EMPTY_FILE, "CRelayLevel")
    GM:SetCurrentScreen(screen)
  end)
end

function CRelayLevel:OnDefaultMouseMove(previous, now) end
function CRelayLevel:OnUpdateCursorOverObject(object) end
function CRelayLevel:OnDefaultUpdate(dt) end
function CRelayLevel:OnDefaultObjectMouseEnter(object) end
function CRelayLevel:OnDefaultObjectMouseLeave(object) end

Attack.Start(function()
  load_level("CRelayLevel", Attack.EMPTY_FILE)
  Attack.After(30, Attack.End)
end)
