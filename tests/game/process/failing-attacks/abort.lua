-- The game dies by a signal: native code the script loads aborts it.
local abort = assert(package.loadlib("libc.so.6", "abort"))

Attack.Start(function()
  Attack.After(1, function()
    abort()
    Attack.End()
  end)
end)
