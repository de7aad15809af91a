-- Two hundred and fifty scripted screens each attached to the one before,
-- all made current in turn; the leaf's OnDefaultBeforeDestroy ends the
-- root again and makes screens of the chain current while the whole chain
-- is being deleted, and a screen in the middle is moved out as it goes.

CLink = Class(ScreenBase)

local chain = {}

function CLink:OnDefaultBeforeDestroy()
  local root = chain[1]
  pcall(root.Destroy, root)
  pcall(root.ScreenDestroy, root)
  for i = #chain, 1, -17 do
    pcall(GM.SetCurrentScreen, GM, chain[i])
  end
  local middle = chain[125]
  pcall(middle.Detach, middle)
  pcall(GM.SetCurrentScreen, GM, middle)
end

function CLink:OnDefaultLostFocus()
  local leaf = chain[#chain]
  if leaf and self.screen == chain[200] then
    pcall(leaf.ScreenDestroy, leaf)
  end
end

Attack.Start(function()
  local parent
  for i = 1, 250 do
    local screen = Attack.Screen("CLink")
    if parent then
      local ok = pcall(screen.AttachTo, screen, parent)
      if not ok then
        break
      end
    end
    parent = screen
    table.insert(chain, screen)
    GM:SetCurrentScreen(screen)
  end
  chain[1]:ScreenShow()
  Attack.After(2, function()
    chain[#chain]:Destroy()
  end)
  Attack.After(4, function()
    chain[1]:Destroy()
    GM:SetCurrentScreen(chain[125])
  end)
  Attack.After(6, Attack.End)
end)
