local s, i = '', 0
while i < 20000 do
  s = s .. tostring(i % 10)
  i = i + 1
end
print(#s)
print(s:sub(1, 12))
