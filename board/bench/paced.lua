-- Each connection waits 3 ms between its requests: 32 connections, with each answer's
-- own time, make about 5,000 reads a second (the board's goal) rather than all that wrk
-- can send, so that a post's latency is measured under that load.
function delay()
  return 3
end
