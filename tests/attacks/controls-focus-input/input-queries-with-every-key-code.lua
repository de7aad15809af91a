-- The input queries and the controls' key equivalents are given key codes
-- across and far past the kernel's range: negatives, the int's ends, NaN
-- and huge numbers, each frame for a few frames.

local codes = { -2147483647 - 1, -1, 0, 1, 2, 3, 4, 5, 255, 256, 257, 511, 512, 65535, 65536, 2147483647,
                0 / 0, math.huge, -math.huge, 1e300, 3e9, 0.5 }

Attack.Start(function()
  local controls = { CreateSlider(), CreateCheckBox(), CreateTextField(),
                     CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "k", nil) }
  for _, c in ipairs(controls) do
    c:SetAction("NoSuchAction")
  end
  for f = 1, 6 do
    Attack.After(f, function()
      for i = -300, 700 do
        Input_KeyDown(i)
        Input_GetKeyState(i)
      end
      for i, code in ipairs(codes) do
        pcall(Input_KeyDown, code)
        pcall(Input_GetKeyState, code)
        for _, c in ipairs(controls) do
          pcall(c.SetKeyEquivalent, c, codes[(i + f) % #codes + 1])
        end
      end
      Log("last key " .. tostring(Input_GetKey()))
    end)
  end
  Attack.After(8, Attack.End)
end)
