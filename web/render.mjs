// Renders a sound's link, or a word with a new sound's settings, to a WAVE file through the
// WebAssembly module beside this script: the same bytes as `pomuron-cli render`.
// Usage: node render.mjs (LINK | WORD) OUT.wav   (exit 0, or 1 with one line on standard error)
import { createRequire } from 'node:module';
import { writeFileSync } from 'node:fs';

const require = createRequire(import.meta.url);
const fail = (line) => {
  process.stderr.write(`render.mjs: ${line}\n`);
  process.exit(1);
};
const args = process.argv.slice(2);
if (args.length !== 2 || args[0] === '' || args[1] === '')
  fail('usage: node render.mjs (LINK | WORD) OUT.wav');
const [what, out] = args;

const pomuron = await require('./pomuron.js')();
// A link holds '.', '#' or '%' (or is an address), which no sound word does.
const sound = pomuron.render(/[.#%:]/.test(what) ? what : { text: what });
if (sound.status !== 0)
  fail(sound.message);
try {
  writeFileSync(out, sound.wave);
} catch (error) {
  fail(`cannot write ${out}: ${error.message}`);
}
