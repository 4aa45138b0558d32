// The page around the game: the "Click to fly" cover, the full-screen button, the
// program's start with the arguments a desktop shortcut would give it, the player's files
// kept in IndexedDB, and a small hook for the page's tests (window.orvendale).
//   index.html                  plays: the game in a window the size of the page
//   index.html?check=NAME       checks the kept replay replays/NAME by the game's rules alone,
//                               as fast as the machine goes (--check replays/NAME)
//   index.html?check=NAME&shot=N   checks it drawing every frame (--replay replays/NAME
//                               --check) and keeps the picture of frame N (orvendale.shot)
//   index.html?watch=ID         watches flight ID of the world board that serves the page
//                               (--replay of /api/flights/ID/replay), after a click
//   index.html?race=ID          plays with flight ID of that board flying beside the
//                               player's as a ghost (--ghost of its recording); a day's
//                               flight is raced on its day's catches (--day DATE)
(function () {
  'use strict';
  const query = new URLSearchParams(location.search);
  const check = query.get('check');
  // Only digits: the id goes into the board's address.
  const watch = /^[0-9]{1,15}$/.test(query.get('watch') || '') ? query.get('watch') : null;
  const race = /^[0-9]{1,15}$/.test(query.get('race') || '') ? query.get('race') : null;
  // The raced flight's recording, outside the player's kept folder.
  const ghostFile = '/race/ghost.orvr';
  let raceDay = null;  // "YYYY-MM-DD" when the raced flight is a day's flight
  const shotFrame = +(query.get('shot') || 0);
  const hook = window.orvendale = {
    output: [], errors: [], exitCode: null, started: false, ready: false, shot: null,
    checkMs: null,
    // What the world board said of the last flight sent ("" for nothing).
    get board() { return window.orvBoard.line; },
    get frame() { return Module.orvStandIn ? Module.orvStandIn.frame : null; },
    get box() { return Module.orvStandIn ? Module.orvStandIn.box : null; },
    get locked() { return Module.orvStandIn ? Module.orvStandIn.locked : false; },
  };
  const $ = (id) => document.getElementById(id);
  // The program ends the way the toolchain ends one, by throwing its exit status up
  // through the browser's callback that last resumed it: an ending, not an error.
  const isExit = (e) => e && e.name === 'ExitStatus';
  window.addEventListener('error', (e) => { if (isExit(e.error)) e.preventDefault(); });
  window.addEventListener('unhandledrejection', (e) => { if (isExit(e.reason)) e.preventDefault(); });
  const canvas = $('canvas');

  function hasWebGL() {
    try {
      const c = document.createElement('canvas');
      return !!(window.WebGLRenderingContext && c.getContext('webgl'));
    } catch (e) { return false; }
  }

  // A recording's day, from its header's day part (format 5 on: after the file's 32 bytes,
  // the flight's 44 and the steering's 12, a flags word whose bit 0 marks the day's
  // flight, then the date as YYYYMMDD); null for any other flight. The game reads the rest.
  function dayOfRecording(view) {
    if (view.byteLength < 32 + 44 + 12 + 16 || view.getUint32(8, true) < 5) return null;
    const at = 32 + 44 + 12;
    if ((view.getUint32(at, true) & 1) === 0) return null;
    const d = String(view.getUint32(at + 4, true));
    return /^[0-9]{8}$/.test(d) ? d.slice(0, 4) + '-' + d.slice(4, 6) + '-' + d.slice(6) : null;
  }

  // The data files come in /data; the game reads and writes in its working folder, /play,
  // which is kept in IndexedDB while playing (not for a check, which must start clean).
  function prepareFolder() {
    for (const name of FS.readdir('/data')) {
      if (name === '.' || name === '..') continue;
      // The player's settings, as the options kept them at an earlier visit, stay theirs.
      if (name === 'Settings.ini' && FS.analyzePath('/play/' + name).exists) continue;
      FS.writeFile('/play/' + name, FS.readFile('/data/' + name));
      // A fixed time: the same file is not stored again at every visit.
      FS.utime('/play/' + name, 0, 0);
    }
    FS.chdir('/play');
  }

  function start(args) {
    if (hook.started) return;
    hook.started = true;
    prepareFolder();
    if (!check && !watch) {
      // A sleeping game after drawing may have just ended a flight worth sending.
      Module.orvStandIn.onSleep = window.orvBoard.look;
      window.orvBoard.start();
    }
    Module.callMain(args);
  }

  window.Module = {
    canvas: canvas,
    print: (line) => { hook.output.push(line); console.log(line); },
    printErr: (line) => { hook.errors.push(line); console.warn(line); },
    preRun: [function () {
      FS.mkdir('/play');
      if (watch) {
        // A flight from the board, watched in a clean folder as a check is.
        Module.addRunDependency('orv-watch');
        fetch('/api/flights/' + watch + '/replay').then((r) => {
          if (!r.ok) throw new Error('flight ' + watch + ': ' + r.status);
          return r.arrayBuffer();
        }).then((bytes) => {
          FS.writeFile('/play/watch.orvr', new Uint8Array(bytes));
        }).catch((e) => hook.errors.push(String(e))).finally(() => {
          Module.removeRunDependency('orv-watch');
        });
        return;
      }
      if (check) {
        FS.mkdir('/play/replays');
        Module.addRunDependency('orv-replay');
        fetch('replays/' + encodeURIComponent(check)).then((r) => {
          if (!r.ok) throw new Error('replays/' + check + ': ' + r.status);
          return r.arrayBuffer();
        }).then((bytes) => {
          FS.writeFile('/play/replays/' + check, new Uint8Array(bytes));
        }).catch((e) => hook.errors.push(String(e))).finally(() => {
          Module.removeRunDependency('orv-replay');
        });
        return;
      }
      if (race) {
        // Fetched before the game starts; a flight that cannot be had is said, and the
        // player flies alone.
        FS.mkdir('/race');
        Module.addRunDependency('orv-race');
        fetch('/api/flights/' + race + '/replay').then((r) => {
          if (!r.ok) throw new Error('flight ' + race + ': ' + r.status);
          return r.arrayBuffer();
        }).then((bytes) => {
          FS.writeFile(ghostFile, new Uint8Array(bytes));
          raceDay = dayOfRecording(new DataView(bytes));
        }).catch((e) => hook.errors.push(String(e))).finally(() => {
          Module.removeRunDependency('orv-race');
        });
      }
      FS.mount(IDBFS, {}, '/play');
      Module.addRunDependency('orv-storage');
      FS.syncfs(true, (err) => {
        if (err) console.warn('orvendale: the browser keeps no files for this page:', err);
        Module.orvStandIn.persistent = !err;
        Module.removeRunDependency('orv-storage');
      });
    }],
    onRuntimeInitialized: function () {
      hook.ready = true;
      Module.orvStandIn.listen();
      Module.orvStandIn.onFrame = (frame) => {
        if (frame === shotFrame) hook.shot = canvas.toDataURL('image/png');
      };
      if (check) {
        // A picture needs the frames drawn; the verdict alone does not wait for the display.
        const replay = 'replays/' + check;
        const checkStart = performance.now();
        hook.onCheckExit = () => { hook.checkMs = performance.now() - checkStart; };
        start(shotFrame ? ['--replay', replay, '--check'] : ['--check', replay]);
        return;
      }
      const fly = $('fly');
      fly.disabled = false;
      fly.textContent = watch ? 'Click to watch' : race ? 'Click to race' : 'Click to fly';
      // The flight of the day, the same for everyone today (UTC): offered when playing.
      $('fly-day').hidden = !!(watch || race);
    },
    onExit: function (code) {
      if (hook.onCheckExit) hook.onCheckExit();
      hook.exitCode = code;
      if (!check) {
        const ended = $('ended');
        ended.textContent = 'The game has ended (' + code + '). Reload the page to fly again.';
        ended.hidden = false;
      }
    },
  };

  document.addEventListener('DOMContentLoaded', () => {
    if (check) {
      document.body.classList.add('check');
      $('cover').hidden = true;
      return;
    }
    if (!hasWebGL()) {
      $('cover').hidden = true;
      $('no-webgl').hidden = false;
      hook.noWebGL = true;
      return;
    }
    if (!watch) window.orvBoard.probe();
    $('full-screen').hidden = false;
    $('full-screen').addEventListener('click', () => {
      if (document.fullscreenElement) document.exitFullscreen();
      else document.documentElement.requestFullscreen().catch(() => {});
      canvas.focus();
    });
    const fly = (dayFlight) => {
      // The click is the gesture browsers want before sound and a captured pointer.
      try {
        Module.orvStandIn.audio = new (window.AudioContext || window.webkitAudioContext)();
        Module.orvStandIn.audio.resume();
      } catch (e) { console.warn('orvendale: no sound:', e); }
      $('cover').hidden = true;
      canvas.focus();
      if (watch) {
        start(['--replay', 'watch.orvr']);
        return;
      }
      try {
        const locking = canvas.requestPointerLock();
        if (locking && locking.catch) locking.catch(() => {});
      } catch (e) { /* no capture: the pointer's motion still steers */ }
      const width = Math.max(320, Math.floor(window.innerWidth));
      const height = Math.max(240, Math.floor(window.innerHeight));
      const ghost = race && FS.analyzePath(ghostFile).exists ? ['--ghost', ghostFile] : [];
      // A day's flight is raced on the same day's catches, or the race would not be fair.
      const day = ghost.length && raceDay ? ['--day', raceDay] : dayFlight ? ['--day'] : [];
      start(['--window', '--size', width + 'x' + height].concat(ghost, day));
    };
    $('fly').addEventListener('click', () => fly(false));
    $('fly-day').addEventListener('click', () => fly(true));
  });
})();
