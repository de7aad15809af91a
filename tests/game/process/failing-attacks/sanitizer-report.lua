-- The sanitizer's report of a bad read, made through native code the script
-- loads (the sanitizer's own function that reports one).
local runtime
for line in io.lines("/proc/self/maps") do
  runtime = runtime or line:match("(/%S*libasan%.so[%.%d]*)$")
end
local report = assert(package.loadlib(runtime, "__asan_report_load8"))

Attack.Start(function()
  Attack.After(1, function()
    report()
    Attack.End()
  end)
end)
