// The world board's Watch link, in Debian's chromium: the page served by the board at
// /?watch=ID fetches that flight's replay from the board and, after a click, plays it;
// an id the board has no exact flight for says so and plays nothing. Every wait is on
// what the page does, with a deadline that says what it waited for.
//
//   node board_watch_test.mjs BOARD_URL ID [FRAMES]
// FRAMES: the flight's frames as the desktop's recorded_frames prints them (frame, total
// time, energy, ...); the page's state at the frame it reaches must be the recorded one.
import { check, failed, launch, until } from './board_page_lib.mjs';
import fs from 'node:fs';

const [base, id, framesFile] = process.argv.slice(2);
const recorded = new Map();
if (framesFile) {
  for (const line of fs.readFileSync(framesFile, 'utf8').trim().split('\n')) {
    const [frame, totalTime, energy] = line.split(' ').map(Number);
    recorded.set(frame, { totalTime, energy });
  }
}
if (!base || !/^[0-9]+$/.test(id || '')) {
  console.error('usage: node board_watch_test.mjs BOARD_URL FLIGHT_ID');
  process.exit(2);
}
const browser = await launch();

async function watch(flight) {
  const page = await (await browser.newContext({ viewport: { width: 800, height: 600 } })).newPage();
  page.on('pageerror', (e) => { if (e.name !== 'ExitStatus') check(false, 'the page threw: ' + e); });
  await page.goto(`${base}/?watch=${flight}`);
  await until(page, () => window.orvendale && window.orvendale.ready, 60, `flight ${flight}: the program loaded`);
  check(await page.textContent('#fly') === 'Click to watch', `flight ${flight}: the cover offers to watch`);
  await page.click('#fly');
  return page;
}

try {
  const page = await watch(id);
  // The flight plays at its recorded pace: 200 frames are a few seconds of it.
  // The page's hook gives the game's state after its last frame (its number and digest).
  const state = await until(page, () => {
    const f = window.orvendale.frame;
    return f && f.frame >= 200 && f;
  }, 90, `flight ${id} plays in the page`);
  if (state) check(true, `flight ${id} plays in the page (frame ${state.frame})`);
  const want = state && recorded.get(state.frame);
  if (framesFile) {
    check(want && Math.abs(want.totalTime - state.totalTime) < 1e-6 && Math.abs(want.energy - state.energy) < 1e-6,
      `frame ${state && state.frame} is the recorded one (time ${state && state.totalTime}, energy ` +
      `${state && state.energy}; recorded ${want && want.totalTime}, ${want && want.energy})`);
  }
  const errors = await page.evaluate(() => window.orvendale.errors.join('\n'));
  check(!/flight /.test(errors), `flight ${id}: fetched from the board (${errors || 'no errors'})`);

  const missing = await watch('999999');
  await until(missing, () => window.orvendale.exitCode !== null, 30, 'a flight the board does not have ends');
  const said = await missing.evaluate(() => window.orvendale.errors.join('\n'));
  check(/flight 999999: 404/.test(said), `a flight the board does not have: the page says so (${said})`);
} finally {
  await browser.close();
}
process.exit(failed() ? 1 : 0);
