// Two players race today's flight in the page a world board serves, in Debian's chromium,
// each in a browser of their own: the first ticks the box, gives a name and flies
// "Today's flight" to its game over; the board ranks it on today's board and the page says
// "TODAY #1 of 1". The second opens the board's Race link of that flight (/?race=ID) and
// flies with it beside them as a ghost, on the same day's catches: their flight enters the
// day's table. Every wait is on what the page does, with a deadline that says what it
// waited for.
//
//   node board_day_test.mjs BOARD_URL NAME DATE
// DATE: today in UTC, as the board's day ("2026-12-13"). Prints "raced: ID" for the caller.
import { check, failed, launch, until } from './board_page_lib.mjs';

const [base, name, date] = process.argv.slice(2);
if (!base || !name || !/^[0-9]{4}-[0-9]{2}-[0-9]{2}$/.test(date || '')) {
  console.error('usage: node board_day_test.mjs BOARD_URL NAME YYYY-MM-DD');
  process.exit(2);
}
const browser = await launch();
const dayTable = `/play/best_flights-${date}.txt`;

async function player(path) {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  const page = await context.newPage();
  page.on('pageerror', (e) => { if (e.name !== 'ExitStatus') check(false, 'the page threw: ' + e); });
  await page.goto(base + path);
  await until(page, () => window.orvendale && window.orvendale.ready, 60, `${path}: the program loaded`);
  return page;
}

async function toGameOver(page, what) {
  const box = await until(page, () => window.orvendale.box, 150, `${what}: the flight ends with the Game Over box`);
  if (box) await page.click('#message-box button');
  return until(page, (file) => FS.analyzePath(file).exists, 60, `${what}: the flight enters the day's table`, dayTable);
}

try {
  // The first player flies today's flight and sends it.
  const first = await player('/');
  await until(first, () => !document.getElementById('board').hidden, 20, 'the cover offers to send to the board');
  await first.check('#board-send');
  await first.fill('#board-name', name);
  check(await first.isVisible('#fly-day'), 'the cover offers today\'s flight');
  await first.click('#fly-day');
  await toGameOver(first, 'today\'s flight');
  const line = await until(first, () => /^TODAY #[0-9]+ of [0-9]+$/.test(window.orvendale.board) &&
    window.orvendale.board, 120, 'the board\'s rank on today\'s board shows beside the game');
  check(line === 'TODAY #1 of 1', `the first of the day is first of one: "${line}"`);
  await first.context().close();

  // The day's best, as the board gives it to whoever wants to race it.
  const day = await (await fetch(`${base}/api/day`)).json();
  check(day.day === date && day.best > 0, `the board's day is today's and has a best: ${JSON.stringify(day)}`);

  // The second player races it.
  const second = await player(`/?race=${day.best}`);
  check(await second.textContent('#fly') === 'Click to race', 'the cover offers to race');
  await second.click('#fly');
  await until(second, () => window.orvendale.frame && window.orvendale.frame.frame > 60, 60,
    'the second player flies (60 frames)');
  const said = await second.evaluate(() => window.orvendale.output.join('\n'));
  check(said.includes('/race/ghost.orvr flies beside you as a ghost ('),
    `the day's best flies beside the second player as a ghost: "${said}"`);
  await toGameOver(second, 'the race');
  const all = await second.evaluate(() => FS.analyzePath('/play/best_flights.txt').exists);
  check(!all, 'the race on a day\'s flight is that day\'s flight, not an all-time one');
  console.log('raced: ' + day.best);
  await second.context().close();
} finally {
  await browser.close();
}
process.exit(failed() ? 1 : 0);
