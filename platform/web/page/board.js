// The world board, for a page that a board serves: on the cover, a checkbox and a name,
// kept in the browser's storage, say whether the player's new best flights go to this
// board; nothing is sent without them. The game in the page has no thread to send from,
// so the page sends for it, as the desktop game does: when the game sleeps after drawing
// (the results are up) and a table's first row is a new one (the all-time table's, or a
// day's table's after that day's flight, which goes to that day's board), the flight just flown
// (last_flight.orvr) is copied into the game's folder as board-unsent-*.orvr and posted
// with fetch; the board's verdict shows beside the game ("sending...", "WORLD #12 of
// 340", "TODAY #3 of 41", "refused by the board: ...", "board not reached: kept to send later"). A copy
// leaves the folder once the board has taken or refused it; what is left goes at the next
// visit.
window.orvBoard = (function () {
  'use strict';
  const KEY = 'orvendale.board.';
  const self = { available: false, line: '', busy: false };
  const $ = (id) => document.getElementById(id);
  let tops = null;      // each table's first row when last looked at: file -> row
  let sending = false;  // one round of sending at a time

  const stored = (name) => { try { return localStorage.getItem(KEY + name) || ''; } catch (e) { return ''; } };
  const store = (name, value) => { try { localStorage.setItem(KEY + name, value); } catch (e) { /* kept for this visit */ } };
  const name = () => $('board-name').value.trim();
  const consent = () => self.available && $('board-send').checked && name().length > 0;

  function show(line, busy) {
    self.line = line;
    self.busy = busy;
    const p = $('board-line');
    p.textContent = line;
    p.hidden = !line;
  }

  function firstRow(file) {
    try {
      const text = new TextDecoder().decode(FS.readFile('/play/' + file));
      return text.split('\n').find((l) => /^[0-9]/.test(l)) || '';
    } catch (e) { return ''; }
  }

  // The all-time table and the days' tables (best_flights-YYYY-MM-DD.txt).
  function firstRows() {
    const rows = {};
    let files = [];
    try { files = FS.readdir('/play'); } catch (e) { /* no folder yet: no tables */ }
    for (const f of files)
      if (/^best_flights(-[0-9]{4}-[0-9]{2}-[0-9]{2})?\.txt$/.test(f)) rows[f] = firstRow(f);
    return rows;
  }

  const waiting = () => FS.readdir('/play').filter((f) => /^board-unsent-.*\.orvr$/.test(f)).sort();

  async function verdict(id) {
    for (let look = 0; look < 120; look++) {
      await new Promise((r) => setTimeout(r, 1000));
      try {
        const r = await fetch('/api/flights/' + id, { cache: 'no-store' });
        const s = await r.json();
        if (s.state === 'exact') return (s.day ? 'TODAY #' : 'WORLD #') + s.rank + ' of ' + s.of;
        if (s.state === 'refused') return 'refused by the board: ' + s.reason;
      } catch (e) { /* asked again a second later */ }
    }
    return 'sent: the board is still checking it';
  }

  // Posts what waits, oldest first, until the board cannot be reached.
  async function sendWaiting() {
    if (sending || !consent()) return;
    sending = true;
    try {
      for (const file of waiting()) {
        const form = new FormData();
        form.append('replay', new Blob([FS.readFile('/play/' + file)]), 'flight.orvr');
        form.append('name', name());
        const token = stored('token.' + name());
        if (token) form.append('token', token);
        let status = 0, answer = {};
        try {
          const r = await fetch('/api/flights', { method: 'POST', body: form });
          status = r.status;
          answer = await r.json().catch(() => ({}));
        } catch (e) { status = 0; }
        const taken = (status === 202 || status === 200) && answer.id > 0;
        const refused = [400, 403, 411, 413].includes(status);
        if (!taken && !refused) {
          show('board not reached: kept to send later', false);
          return;
        }
        FS.unlink('/play/' + file);
        Module.orvStandIn.unsaved = true;
        Module.orvStandIn.persist();
        if (refused) {
          show('refused by the board: ' + (answer.error || status), false);
          continue;
        }
        if (answer.token) store('token.' + name(), answer.token);
        show(await verdict(answer.id), false);
      }
    } finally {
      sending = false;
    }
  }

  // The game sleeps after drawing: a flight that beat the player's best is sent.
  self.look = function () {
    const rows = firstRows();
    const before = tops;
    tops = rows;
    if (before === null) return;
    // A table new since the last look counts from its first row: a first flight of a day.
    const changed = Object.keys(rows).some((f) => rows[f] && rows[f] !== (before[f] || ''));
    if (!changed || !consent()) return;
    let bytes;
    try { bytes = FS.readFile('/play/last_flight.orvr'); } catch (e) { return; }
    FS.writeFile('/play/board-unsent-' + Date.now() + '.orvr', bytes);
    Module.orvStandIn.unsaved = true;
    Module.orvStandIn.persist();
    show('sending...', true);
    sendWaiting();
  };

  // The game starts: what waits from an earlier visit goes now.
  self.start = function () {
    tops = firstRows();
    sendWaiting();
  };

  // Asks whether a board serves this page; only then does the cover offer to send.
  self.probe = function () {
    $('board-send').checked = stored('send') === '1';
    $('board-name').value = stored('name');
    $('board-send').addEventListener('change', () => store('send', $('board-send').checked ? '1' : '0'));
    $('board-name').addEventListener('input', () => store('name', $('board-name').value));
    $('board').addEventListener('submit', (e) => e.preventDefault());
    fetch('/api/board', { cache: 'no-store' }).then((r) => r.ok ? r.json() : null).then((b) => {
      if (!b || !Array.isArray(b.entries)) return;
      self.available = true;
      $('board').hidden = false;
    }).catch(() => {});
  };

  return self;
})();
