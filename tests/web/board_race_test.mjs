// The world board's Race link, in Debian's chromium: the page served by the board at
// /?race=ID fetches that flight's recording and, after a click, the player flies with it
// beside them as a ghost (the game says so on its output, as the desktop does); an id the
// board has no flight for says so, and the player flies alone. Every wait is on what the
// page does, with a deadline that says what it waited for.
//
//   node board_race_test.mjs BOARD_URL ID SECONDS
// SECONDS: the raced flight's time as the ghost's label shows it ("7.59").
import { check, failed, launch, until } from './board_page_lib.mjs';

const [base, id, seconds] = process.argv.slice(2);
if (!base || !/^[0-9]+$/.test(id || '') || !seconds) {
  console.error('usage: node board_race_test.mjs BOARD_URL FLIGHT_ID SECONDS');
  process.exit(2);
}
const browser = await launch();

async function race(flight) {
  const page = await (await browser.newContext({ viewport: { width: 800, height: 600 } })).newPage();
  page.on('pageerror', (e) => { if (e.name !== 'ExitStatus') check(false, 'the page threw: ' + e); });
  await page.goto(`${base}/?race=${flight}`);
  await until(page, () => window.orvendale && window.orvendale.ready, 60, `flight ${flight}: the program loaded`);
  check(await page.textContent('#fly') === 'Click to race', `flight ${flight}: the cover offers to race`);
  await page.click('#fly');
  await until(page, () => window.orvendale.frame && window.orvendale.frame.frame > 60, 60,
    `flight ${flight}: the player flies (60 frames)`);
  return page;
}

try {
  const page = await race(id);
  const said = await page.evaluate(() => window.orvendale.output.join('\n'));
  check(said.includes(`/race/ghost.orvr flies beside you as a ghost (${seconds})`),
    `the raced flight flies beside the player as a ghost: "${said}"`);
  const errors = await page.evaluate(() => window.orvendale.errors.join('\n'));
  check(!errors.includes('cannot fly as a ghost'), `the ghost is not refused: "${errors}"`);
  await page.context().close();

  const none = await race('999999');
  const noneErrors = await none.evaluate(() => window.orvendale.errors.join('\n'));
  check(noneErrors.includes('flight 999999: 404'), `a flight the board does not have is said: "${noneErrors}"`);
  const noneSaid = await none.evaluate(() => window.orvendale.output.join('\n'));
  check(!noneSaid.includes('as a ghost'), 'without the flight the player flies alone');
  await none.context().close();
} finally {
  await browser.close();
}
process.exit(failed() ? 1 : 0);
