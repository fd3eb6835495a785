local values = {}
for i = 1, 200000 do
  values[i] = i % 1000
end
for k = 1, 3 do
  for i = 2, 200000 do
    values[i] = (values[i] + values[i - 1]) % 1000
  end
end
local s = 0
for i = 1, 200000 do
  s = s + values[i]
end
print(s)
