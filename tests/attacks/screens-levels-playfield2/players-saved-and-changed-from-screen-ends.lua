-- As the game ends, the screens' OnDefaultBeforeDestroy and a level's
-- OnDefaultDestroy add, choose, delete and save players, and a level that
-- is being destroyed during play does the same with many players.

CSaver = Class()
function CSaver:init(name, screen) self.screen = screen end
function CSaver:OnDefaultLoaded() end
local function Churn(tag, count)
  for i = 1, count do
    pcall(GM.AddPlayer, GM, tag .. i)
  end
  local players = GM:GetPlayers()
  local kept = {}
  for i = 0, players:size() - 1 do table.insert(kept, players:get(i)) end
  for i, player in ipairs(kept) do
    if i % 2 == 0 then
      pcall(function()
        local name = player.name or player:GetName()
        GM:SetCurrPlayer(name)
        GM:DeletePlayer(name)
      end)
    end
  end
  GM:SavePlayers()
  for _, player in ipairs(kept) do
    pcall(function()
      local gs = player.gameState
      gs:AddState("k", "v", "t")
      gs:HasState("k", "t")
      gs:Clear()
      return player.name
    end)
  end
  pcall(GM.SetCurrPlayer, GM, tag .. "1")
  GM:SavePlayers()
end
function CSaver:OnDefaultDestroy() Churn("L", 6) end
function CSaver:OnDefaultBeforeDestroy() Churn("S", 2) end

Attack.Start(function()
  Attack.After(1, function()
    GM:SetCurrentScreen(Attack.Screen("CSaver"))
    load_level("CSaver", Attack.EMPTY_FILE)
    GM:GetCurrentScreen():DestroySelf()
  end)
  Attack.After(3, function()
    load_level("CSaver", Attack.EMPTY_FILE)
    Attack.Screen("CSaver")
    Log("players: " .. GM:GetProfilesCount())
    Attack.End()
  end)
end)
