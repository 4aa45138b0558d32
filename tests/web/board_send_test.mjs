// The page a world board serves sends the player's new best flight to that board, with the
// player's consent given on the cover, in Debian's chromium: the cover offers the checkbox
// and the name; ticked, a flight flown to its game over is sent and the board's verdict
// shows beside the game; the consent and the name are kept over a reload. Every wait is on
// what the page does, with a deadline that says what it waited for.
//
//   node board_send_test.mjs BOARD_URL NAME
// Prints "sent: <the page's line>" for the caller, which holds the board to it.
import { check, failed, launch, until } from './board_page_lib.mjs';

const [base, name] = process.argv.slice(2);
if (!base || !name) {
  console.error('usage: node board_send_test.mjs BOARD_URL NAME');
  process.exit(2);
}
const browser = await launch();

// Posts of flights a page makes to the board.
const countPosts = (page) => {
  const posts = { n: 0 };
  page.on('request', (r) => { if (r.method() === 'POST' && r.url().includes('/api/flights')) posts.n++; });
  return posts;
};

try {
  // A name typed, the box left unticked: the flight is the player's alone. The test waits
  // until the results have written the new best and the game has slept after them, when a
  // ticked box would have sent it, and a moment more.
  {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const page = await context.newPage();
    const posts = countPosts(page);
    page.on('pageerror', (e) => { if (e.name !== 'ExitStatus') check(false, 'the page threw: ' + e); });
    await page.goto(base + '/');
    await until(page, () => window.orvendale && window.orvendale.ready, 60, 'the program loaded');
    await until(page, () => !document.getElementById('board').hidden, 20, 'the cover offers to send to the board');
    await page.fill('#board-name', name);
    check(!(await page.isChecked('#board-send')), 'the box starts unticked');
    await page.click('#fly');
    const box = await until(page, () => window.orvendale.box, 120, 'the flight ends with the Game Over box');
    if (box) await page.click('#message-box button');
    const table = await until(page, () => {
      const t = FS.analyzePath('/play/best_flights.txt').exists &&
        FS.readFile('/play/best_flights.txt', { encoding: 'utf8' });
      return t && /\n[0-9]/.test('\n' + t) && t;
    }, 60, 'the results write the new best');
    // The page keeps its folder when the game sleeps, the moment it would also send: once
    // the browser's storage holds the new table, that moment has come.
    const slept = table && await until(page, (text) => new Promise((resolve) => {
      const open = indexedDB.open('/play');
      open.onerror = () => resolve(false);
      open.onsuccess = () => {
        const db = open.result;
        try {
          const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get('/play/best_flights.txt');
          get.onsuccess = () => { db.close(); resolve(!!get.result && new TextDecoder().decode(get.result.contents) === text); };
          get.onerror = () => { db.close(); resolve(false); };
        } catch (e) { db.close(); resolve(false); }
      };
    }), 30, 'the game sleeps on the results and keeps its folder', table);
    if (slept) {
      await page.waitForTimeout(2000);
      const left = await page.evaluate(() => FS.readdir('/play').filter((f) => f.startsWith('board-unsent-')));
      const line = await page.evaluate(() => window.orvendale.board || '');
      check(posts.n === 0 && left.length === 0 && line === '',
        `with the box unticked, the board is sent nothing (flights posted: ${posts.n}, waiting: ${left.length}, ` +
        `the page says "${line}")`);
    }
    await context.close();
  }

  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  const page = await context.newPage();
  page.on('pageerror', (e) => { if (e.name !== 'ExitStatus') check(false, 'the page threw: ' + e); });
  await page.goto(base + '/');
  await until(page, () => window.orvendale && window.orvendale.ready, 60, 'the program loaded');
  await until(page, () => !document.getElementById('board').hidden, 20, 'the cover offers to send to the board');
  check(!(await page.isChecked('#board-send')), 'nothing is sent before the player says so');
  await page.check('#board-send');
  await page.fill('#board-name', name);
  await page.click('#fly');
  // Flown without steering, the energy runs out; the Game Over box is confirmed.
  const box = await until(page, () => window.orvendale.box, 120, 'the flight ends with the Game Over box');
  if (box) await page.click('#message-box button');
  const started = await until(page, () => window.orvendale.board, 30, 'the page starts sending the new best');
  const line = started && await until(page, () => /^WORLD #[0-9]+ of [0-9]+$/.test(window.orvendale.board) &&
    window.orvendale.board, 90, 'the board\'s verdict shows beside the game');
  if (line) {
    check(await page.isVisible('#board-line') && (await page.textContent('#board-line')) === line,
      `the page shows "${line}"`);
    console.log('sent: ' + line);
  }
  const left = await page.evaluate(() => FS.readdir('/play').filter((f) => f.startsWith('board-unsent-')));
  check(left.length === 0, `nothing is left to send (${left.join(', ') || 'none'})`);

  await page.reload();
  await until(page, () => window.orvendale && window.orvendale.ready, 60, 'the page loads again');
  await until(page, () => !document.getElementById('board').hidden, 20, 'the cover offers the board again');
  check(await page.isChecked('#board-send') && (await page.inputValue('#board-name')) === name,
    'the consent and the name are kept over a reload');
} finally {
  await browser.close();
}
process.exit(failed() ? 1 : 0);
