// SPDX-License-Identifier: MIT
// How the tests start Debian's chromium: found on PATH, never downloaded;
// a sandbox needs a user other than root.
import { execFileSync } from 'node:child_process';

export function browserExecutable() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch (e) {
      // try the next name
    }
  }
  throw new Error('chromium is not on PATH (apt-get install chromium)');
}

export function launchArgs() {
  // --disable-dev-shm-usage: containers often have a small /dev/shm.
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-dev-shm-usage',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}
