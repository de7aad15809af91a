-- While the game runs, its Log.html and app.log are replaced in turn by a
-- folder, a link to /dev/full, a pipe no one reads, a file cut in the middle
-- of a row, a file of 20 MB without a single row end, and nothing; the game
-- keeps writing rows (its own and the script's) after each change.

local folder = os.getenv("XDG_DATA_HOME") .. "/Narvelo Game Studios/Ombrisca - Teralune/SE/"

local function Write(path, bytes)
  local out = io.open(path, "wb")
  if out then
    out:write(bytes)
    out:close()
  end
end

local function Rows(tag)
  for i = 1, 50 do
    Log(tag .. " row " .. i)
  end
  pcall(CreateAnimationByTextureName, "data/texture/missing_" .. tag .. ".png")
end

local function Both(fn)
  for _, name in ipairs({ "Log.html", "app.log" }) do
    fn(folder .. name)
  end
end

local steps = {
  function()
    Both(function(p) os.remove(p); os.execute("mkdir -p '" .. p .. "'") end)
    Rows("folder")
  end,
  function()
    Both(function(p) os.execute("rm -rf '" .. p .. "'; ln -s /dev/full '" .. p .. "'") end)
    Rows("full")
  end,
  function()
    Both(function(p) os.execute("rm -f '" .. p .. "'; mkfifo '" .. p .. "'") end)
    Rows("pipe")
  end,
  function()
    Both(function(p) os.execute("rm -f '" .. p .. "'") Write(p, "<html><TR>\n<TD width=\"12\" height=\"8\" valign=\"TOP\"><FONT color=\"#999") end)
    Rows("cut")
  end,
  function()
    Both(function(p) os.execute("rm -f '" .. p .. "'") Write(p, string.rep("x", 20 * 1024 * 1024)) end)
    Rows("unended")
  end,
  function()
    Both(function(p) os.execute("rm -f '" .. p .. "'") end)
    Rows("gone")
  end,
  function()
    Both(function(p) os.execute("rm -f '" .. p .. "'; ln -s '" .. p .. "' '" .. p .. "'") end)
    Rows("loop")
  end,
}

Attack.Start(function()
  for i, step in ipairs(steps) do
    Attack.After(i * 2, step)
  end
  Attack.After(#steps * 2 + 3, Attack.End)
end)
