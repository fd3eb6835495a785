local parts = {}
for i = 1, 10000 do
  local w = 'k' .. (i % 100)
  if i % 3 == 0 then
    w = w .. '-'
  end
  parts[i] = w .. ','
end
local out = table.concat(parts)
print(#out)
print(out:sub(1, 20))
