local rows = {}
for i = 1, 50000 do
  rows[i] = {i, 'item' .. (i % 10), (i % 100) * 3}
end
local chosen = {}
for i = 1, #rows do
  local row = rows[i]
  if row[2] == 'item3' and row[3] > 150 then
    chosen[#chosen + 1] = {row[1], row[3]}
  end
end
local total = 0
for i = 1, #chosen do
  total = total + chosen[i][2]
end
print(#chosen)
print(total)
