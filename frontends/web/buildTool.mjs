// SPDX-License-Identifier: MIT
// An npm package the web build uses (frontends/web/node_modules, which
// scripts/web.sh installs with npm ci), or a clear stop when it is missing.
import { createRequire } from 'node:module';

export function buildTool(name, script) {
  try {
    return createRequire(import.meta.url)(name);
  } catch (e) {
    console.error(`${script}: ${name} is missing: run "npm ci" in ${new URL('.', import.meta.url).pathname}`);
    process.exit(1);
  }
}
