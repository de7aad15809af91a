-- Game objects made and moved with NaN, infinite, huge, negative and zero
-- positions, depths, angles and scales; then the play field searches them
-- by position, sorts them for drawing, hints and tests their overlap.

CExtreme = Class()
function CExtreme:init() end
function CExtreme:OnDefaultLoaded() end
function CExtreme:OnDefaultDestroy() end
function GetAdditionalHintObjects(list)
  for i = 1, 40 do list:push_back("x" .. i) end
end
function PlayHintComposition(object) end

local values = { 0 / 0, 1 / 0, -1 / 0, 1e38, -1e38, 3e38, 0, -0.0, 1e-45, -1, 2 ^ 31, -2 ^ 31, 2 ^ 63 }

Attack.Start(function()
  Attack.After(1, function()
    load_level("CExtreme", Attack.EMPTY_FILE)
    local field = play_field
    local made = {}
    local i = 0
    for _, a in ipairs(values) do
      for _, b in ipairs({ values[1], values[2], 1, 0 }) do
        i = i + 1
        local ok, object = pcall(field.CreateObject, field, "x" .. i,
          CreateAnimation("data/texture/menu/background.png", 0, 0, 64, 64, 1, 0), a, b, a, a, b, a)
        if ok and object then table.insert(made, object) end
      end
    end
    for _, object in ipairs(made) do
      for _, v in ipairs(values) do
        pcall(object.SetScrZ, object, v)
        pcall(object.SetScale, object, v)
        pcall(object.SetScrXY, object, v, v)
        pcall(object.SetOpacity, object, v)
      end
    end
    for _, v in ipairs(values) do
      pcall(function() field:FindObjectByPos(Vector(v, v)) end)
      pcall(function() field:SetScale(v); field:SetZ(v); field:SetAngle(v) end)
    end
    for _, a in ipairs(made) do
      for _, b in ipairs(made) do
        pcall(IsIntersect, a, b, 0)
      end
    end
    Log("max z " .. tostring(field:GetMaxObjectZ()))
    field:Hint()
  end)
  Attack.After(3, function()
    pcall(function() play_field:UpdateObjectUnderMouse() end)
    play_field:Hint()
    Attack.End()
  end)
end)
