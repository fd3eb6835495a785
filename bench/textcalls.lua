local function tag(n)
  local s = 'item'
  return s .. n
end
local c = 0
for i = 1, 300000 do
  local t = tag(i)
  c = c + #t
end
print(c)
