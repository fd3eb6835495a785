local rows = {}
local i = 0
while i < 100000 do
  i = i + 1
  rows[i] = {i, 'item' .. tostring(i % 10), (i % 100) * 3}
end
local total, matching = 0, 0
i = 0
local n = #rows
while i < n do
  i = i + 1
  local row = rows[i]
  total = total + row[3]
  if row[2] == 'item7' then
    matching = matching + 1
  end
end
print(total)
print(matching)
