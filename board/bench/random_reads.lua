-- One read of the board a request, chosen at random over the whole board: a flight's
-- status, a name's view, a page, as BENCH_READ says. BENCH_FLIGHTS, BENCH_NAMES and
-- BENCH_PAGES say how big the board is (million_bench.py sets them).
local kind = os.getenv("BENCH_READ")
local flights = tonumber(os.getenv("BENCH_FLIGHTS"))
local names = tonumber(os.getenv("BENCH_NAMES"))
local pages = tonumber(os.getenv("BENCH_PAGES"))
local seeded = false

request = function()
  if not seeded then
    math.randomseed(os.time() + math.floor(os.clock() * 1000000))
    seeded = true
  end
  local path
  if kind == "status" then
    path = "/api/flights/" .. math.random(1, flights)
  elseif kind == "name" then
    path = "/api/board?name=pilot" .. math.random(0, names - 1)
  elseif kind == "page" then
    path = "/api/board?page=" .. math.random(1, pages)
  else
    path = "/api/board"
  end
  return wrk.format("GET", path)
end
