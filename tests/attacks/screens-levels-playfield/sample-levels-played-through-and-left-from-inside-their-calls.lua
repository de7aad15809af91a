-- The sample game's own levels, played by a player: the hall is solved from
-- inside its enter call, the study's chest opened with the key while the
-- level is left for the menu and started again from the same calls, and the
-- finale's credits opened while the study still ends; then the player is
-- deleted while a level of theirs is up.

local steps = 0

local function Solve()
  if LEVEL then
    pcall(ProcessConsoleCommand, "solve")
  end
end

Attack.Start(function()
  GM:AddPlayer("Raider")
  GM:SetCurrPlayer("Raider")
  Game.StartLevel(1)
  -- Every level from now on is solved the moment an object is hovered, and
  -- left from the same call.
  local enter = LevelBase.OnDefaultObjectMouseEnter
  LevelBase.OnDefaultObjectMouseEnter = function(self, object)
    enter(self, object)
    steps = steps + 1
    Solve()
    if steps % 3 == 0 then
      Game.LeaveLevel()
      Game.StartLevel(Game.CurrentLevelIndex())
    end
  end
  local update = LevelBase.OnDefaultUpdate
  local frames = 0
  LevelBase.OnDefaultUpdate = function(self, dt)
    update(self, dt)
    frames = frames + 1
    local field = self.field
    pcall(function()
      if field:HasObject("chest") and frames % 4 == 0 then
        field:SetTool("Key")
        self:OnDefaultToolApply("Key", field:GetObject("chest"))
      end
      -- A different object under the mouse every frame.
      local objects = {}
      for object in field:GetObjects() do
        objects[#objects + 1] = object
      end
      if #objects > 0 then
        local object = objects[frames % #objects + 1]
        object:SetXY(0, 0)
        object:SetZ(100 + frames)
      end
      if self.doorOpen and field:HasObject("door") then
        self:OnObjectMouseDown(field:GetObject("door"), 1)
      end
    end)
  end
  Attack.After(20, function()
    Game.finishing = true
    GameFinished()
    Game.StartLevel(2)
    Game.LeaveLevel()
  end)
  Attack.After(24, function()
    Game.StartLevel(1)
    GM:DeletePlayer("Raider")
    Solve()
  end)
  Attack.After(28, function()
    Log("steps: " .. steps)
    Attack.End()
  end)
end)
