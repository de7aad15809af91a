-- Log rows of megabytes, of NUL and control bytes, of markup that would
-- close the log's table, and number rows of NaN and infinities.

Attack.Start(function()
  local rows = {
    string.rep("L", 4 * 1024 * 1024),
    "\0before nul\0after",
    "</td></tr></table></body></html><script>alert(1)</script>",
    "<!--", "]]>", "&#0;&#xFFFFFFFF;&", string.rep("\n", 10000),
    "\xFF\xFE\xC3\x28\xE2\x82", "%s%s%s%n%n%n", string.rep("<", 100000),
  }
  for _, r in ipairs(rows) do
    pcall(Log, r)
  end
  for _, n in ipairs({ 0/0, 1/0, -1/0, 2^63, -2^63, 2^31, -2^31 - 1, 1e308 }) do
    pcall(LogInt, n)
    pcall(LogFloat, n)
  end
  Attack.After(1, function()
    for i = 1, 3000 do Log("row " .. i .. string.rep("<&>", 30)) end
  end)
  Attack.After(3, Attack.End)
end)
