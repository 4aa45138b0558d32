// What the world board's page tests share: Debian's chromium, headless with software
// WebGL, a check that counts failures, and a wait on what the page does with a deadline
// that says what it waited for.
import { chromium } from 'playwright-core';

export const launch = () => chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist', '--autoplay-policy=no-user-gesture-required'] });

let failures = 0;
export const failed = () => failures;
export const check = (ok, what) => { console.log((ok ? 'ok: ' : 'FAIL: ') + what); if (!ok) failures++; };

export async function until(page, probe, seconds, what, arg) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const value = await page.evaluate(probe, arg);
    if (value) return value;
    if (Date.now() > deadline) { check(false, `${what} (no sign of it after ${seconds} s)`); return null; }
    await new Promise((r) => setTimeout(r, 100));
  }
}
