-- Objects of one level's play field are registered with another level,
-- a scripted screen and a script-made play field, re-attached below each
-- other, renamed to names in use, and deleted through each of them in
-- turn; then the levels are destroyed in the opposite order.

CMoveA = Class()
function CMoveA:init() end
function CMoveA:OnDefaultLoaded() end
function CMoveA:OnDefaultDestroy() end
CMoveB = CMoveA
CSide = Class()

local function Anim() return CreateAnimation("data/texture/ui/dialog.png", 0, 0, 8, 8, 1, 0) end

Attack.Start(function()
  Attack.After(1, function()
    load_level("CMoveA", Attack.EMPTY_FILE)
    A = play_field
    load_level("CMoveB", Attack.EMPTY_FILE)
    B = play_field
    SIDE = Attack.Screen("CSide")
    LOOSE = CPlayField(A:GetLevelScreen())
    for i = 1, 10 do A:CreateObject("m" .. i, Anim(), i, i, i, 0, 1, 1) end
    for i = 1, 10 do LOOSE:CreateObject("m" .. i, Anim(), i, i, i, 0, 1, 1) end
    B:GetLevelScreen():RegisterGameObject(A:GetObject("m1"))
    SIDE:RegisterGameObject(A:GetObject("m2"))
    A:GetObject("m3"):AttachTo(B)
    A:GetObject("m4"):AttachTo(A:GetObject("m5"))
    A:GetObject("m6"):SetName("m7")
    B:CreateObject("m1", Anim(), 1, 1, 1, 0, 1, 1)
    LOOSE:GetObject("m2"):AttachTo(A:GetObject("m2"))
  end)
  Attack.After(2, function()
    B:GetLevelScreen():DeleteObject("m1")
    SIDE:DeleteObject("m2")
    A:DeleteObject("m5")
    A:RemoveObject("m7")
    A:DeleteObject("m7")
    A:GetLevelScreen():RegisterGameObject(LOOSE:GetObject("m8"))
    LOOSE:GetLevelScreen():DeleteObject("m8")
    for object in A:GetObjects() do pcall(object.SetXY, object, 3, 3) end
    B:GetLevelScreen():DestroySelf()
  end)
  Attack.After(3, function()
    for object in A:GetObjects() do pcall(object.GetName, object) end
    for object in LOOSE:GetObjects() do pcall(function() B:GetLevelScreen():RegisterGameObject(object) end) end
    A:GetLevelScreen():DestroySelf()
    SIDE:ScreenDestroy()
  end)
  Attack.After(5, function()
    for object in LOOSE:GetObjects() do pcall(object.GetName, object) end
    pcall(function() LOOSE:CreateObject("late", Anim(), 1, 1, 1, 0, 1, 1) end)
    pcall(function() LOOSE:GetLevelScreen():GetPanel() end)
    Attack.End()
  end)
end)
