local function balanced(s)
  local st = {}
  for i = 1, #s do
    local ch = s:sub(i, i)
    if ch == '(' or ch == '[' then
      st[#st + 1] = ch
    else
      if #st == 0 then
        return 0
      end
      local top = st[#st]
      st[#st] = nil
      if ch == ')' and top ~= '(' then
        return 0
      end
      if ch == ']' and top ~= '[' then
        return 0
      end
    end
  end
  return #st == 0 and 1 or 0
end
local c = 0
for k = 1, 20000 do
  c = c + balanced('([()[]])(([[]]))[()()]')
  c = c + balanced('([()[]])(([[]])[()()]')
end
print(c)
