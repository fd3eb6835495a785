local c = 0
for i = 1, 500000 do
  local w = 'item' .. (i % 7)
  if w == 'item1' then
    c = c + 1
  elseif w == 'item2' then
    c = c + 2
  elseif w == 'item3' then
    c = c + 3
  else
    c = c + 4
  end
end
print(c)
