local rows = {}
for i = 1, 20000 do
  rows[i] = {name = 'item' .. (i % 50), qty = i % 7, price = (i % 13) * 1.5}
end
local total = 0
local cnt = 0
for k = 1, 5 do
  for r = 1, #rows do
    local row = rows[r]
    if row.name == 'item7' then
      cnt = cnt + 1
    end
    total = total + row.qty * row.price
  end
end
print(cnt)
print(total)
