local function cell(i, j)
  return (i * j) % 10
end
local s = 0
for i = 1, 300 do
  for j = 1, 300 do
    s = s + cell(i, j)
  end
end
print(s)
