-- Huge and odd log rows are written from finalizers as the scripts close,
-- after the log's last row of a normal end would have been written.

Attack.Start(function()
  KEPT = setmetatable({}, { __gc = function()
    for i = 1, 200 do
      pcall(Log, string.rep("</table>", 2000) .. i)
      pcall(LogFloat, 0/0)
      pcall(LogInt, 2^53)
    end
    pcall(Log, string.rep("Z", 2 * 1024 * 1024))
  end })
  KEPT2 = setmetatable({}, { __gc = function()
    pcall(GTimerDoString, "Log('after the end')", 0)
    pcall(SetStringTable, "data/text/strings.txt")
    pcall(Log, GetString("TITLE_CE") .. "\0")
  end })
  Attack.After(1, Attack.End)
end)
