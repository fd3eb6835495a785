local function fibl(n)
  local a, b = 0, 0
  if n < 2 then
    return n
  end
  a = fibl(n - 1)
  b = fibl(n - 2)
  return a + b
end
print(fibl(25))
