local function isort(l)
  local i = 2
  while i <= #l do
    local v = l[i]
    local j = i - 1
    while j >= 1 do
      if l[j] <= v then
        break
      end
      l[j + 1] = l[j]
      j = j - 1
    end
    l[j + 1] = v
    i = i + 1
  end
end
local l = {}
for i = 1, 1500 do
  l[#l + 1] = 'k' .. tostring((i * 7919) % 1500)
end
isort(l)
print(l[1] .. ' ' .. l[750] .. ' ' .. l[1500])
