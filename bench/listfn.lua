local function divmod(a, b)
  local r = {}
  r[#r + 1] = a // b
  r[#r + 1] = a % b
  return r
end
local function weigh(p)
  return p[1] * 3 + p[2]
end
local s = 0
for i = 1, 300000 do
  local p = divmod(i, 7)
  p[2] = p[2] + 1
  s = s + weigh(p)
end
print(string.format("%d", s))
