-- Lua has no JSON in its library: an array of numbers and plain texts written and read by hand.
local function encode(values)
  local parts = {}
  for i = 1, #values do
    local v = values[i]
    if type(v) == 'number' then
      parts[i] = string.format('%d', v)
    else
      parts[i] = '"' .. v:gsub('[%c"\\]', function(c) return string.format('\\u%04x', c:byte()) end) .. '"'
    end
  end
  return '[' .. table.concat(parts, ', ') .. ']'
end

local function decode(text)
  local values, n = {}, 0
  local position = 2
  while true do
    local first = text:find('[^%s,]', position)
    local c = text:sub(first, first)
    if c == ']' then break end
    n = n + 1
    if c == '"' then
      local close = text:find('"', first + 1, true)
      values[n] = text:sub(first + 1, close - 1):gsub('\\u(%x%x%x%x)', function(h) return string.char(tonumber(h, 16)) end)
      position = close + 1
    else
      local last = text:find('[,%]%s]', first)
      values[n] = math.tointeger(tonumber(text:sub(first, last - 1)))
      position = last
    end
  end
  return values
end

local values = {}
for i = 1, 30000 do
  values[#values + 1] = i * 7
  values[#values + 1] = 'name' .. i
end
local back = decode(encode(values))
local total, length = 0, 0
for i = 1, #back do
  if i % 2 == 1 then
    total = total + back[i]
  else
    length = length + #back[i]
  end
end
print(#back)
print(total)
print(length)
