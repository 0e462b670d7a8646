// The WebAssembly module under node against the native build: the examples' promised digests,
// random links rendered as pomuron-cli renders them, the tool's links, its refusals, おまかせ and
// ゆらす through the module, and render.mjs.
// Usage: node module-test.mjs WEB_DIR POMURON_CLI EXAMPLES_LIST GOLDEN_SHA256
import { createHash } from 'node:crypto';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import assert from 'node:assert/strict';

const [webDir, cli, examplesList, goldenFile] = process.argv.slice(2);
const pomuron = await createRequire(import.meta.url)(resolve(webDir, 'pomuron.js'))();
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const tool = (...args) => execFileSync(cli, args, { maxBuffer: 1 << 26 });
let failures = 0;
function check(name, body) {
  try {
    body();
    console.log(`ok ${name}`);
  } catch (error) {
    failures++;
    console.log(`FAILED ${name}\n${error.message}`);
  }
}

check('the examples give the digests the library promises', () => {
  const golden = new Map(readFileSync(goldenFile, 'utf8').trim().split('\n')
    .map((line) => line.split(/\s+/)).map(([digest, file]) => [file, digest]));
  let rendered = 0;
  for (const line of readFileSync(examplesList, 'utf8').split('\n')) {
    const [file, text, ...options] = line.trim().split(/\s+/);
    if (!file || file.startsWith('#') || !text) continue;
    const settings = { text, seed: 1 };
    const names = { '--length-scale': 'lengthScale', '--length-ms': 'lengthMs', '--volume': 'volume',
      '--intonation': 'intonation', '--pitch': 'pitch', '--rate': 'rate', '--bits': 'bits' };
    for (let i = 0; i < options.length; i += 2) settings[names[options[i]]] = Number(options[i + 1]);
    const sound = pomuron.render(settings);
    assert.equal(sound.status, 0, `${file}: ${sound.message}`);
    const wav = file.replaceAll('/', '-').replace(/\.pmr$/, '.wav');
    assert.equal(sha256(sound.wave), golden.get(wav), wav);
    rendered++;
  }
  assert.equal(rendered, golden.size);
});

// A small generator of its own, so that the cases are the same on every run.
let state = 2026;
const random = () => (state = (Math.imul(state, 1103515245) + 12345) >>> 0);
const pick = (low, high) => low + (random() % (high - low + 1));

check('random sounds: the tool\'s link and bytes, from settings and from the link', () => {
  const ideas = pomuron.ideas(22);
  for (let i = 0; i < 24; i++) {
    const text = ideas.suggest().settings.text;
    const settings = { text, lengthScale: pick(0, 100), volume: pick(0, 100), intonation: pick(0, 100),
      pitch: pick(0, 100), rate: [11025, 22050, 44100][pick(0, 2)], bits: [8, 16][pick(0, 1)], seed: random() };
    const { link, status, message } = pomuron.link(settings);
    assert.equal(status, 0, message);
    const args = ['--length-scale', settings.lengthScale, '--volume', settings.volume, '--intonation',
      settings.intonation, '--pitch', settings.pitch, '--rate', settings.rate, '--bits', settings.bits,
      '--seed', settings.seed].map(String);
    assert.equal(link, tool('link', text, ...args).toString().trim());
    const expected = sha256(tool('render', link, '-o', '-'));
    assert.equal(sha256(pomuron.render(settings).wave), expected, link);
    assert.equal(sha256(pomuron.render(link).wave), expected, link);
    assert.deepEqual(pomuron.parseLink(link).settings, { ...settings, lengthMs: 0 }, link);
  }
  ideas.free();
});

check('a document\'s values and an address as the link render as the tool renders them', () => {
  // An address longer than any link, whole: a cut one would be another link or none.
  const long = `https://example.org/${'p'.repeat(3000)}/pomuron.html#%E3%81%B4.1P30S7`;
  for (const link of ['ぴ.1V150I-20', 'ぽんぽん.1M777F1S9', 'file:///usr/share/pomuron/web/pomuron.html#%E3%81%B4.1P30S7', long])
    assert.equal(sha256(pomuron.render(link).wave), sha256(tool('render', link, '-o', '-')), link);
});

check('a bad link or text is refused with the tool\'s message', () => {
  for (const link of ['ぴゅーん.2P30', 'ぴゅーん.1R48', 'ぴ%zz.1', '😀.1']) {
    const sound = pomuron.render(link);
    assert.notEqual(sound.status, 0, link);
    assert.equal(sound.wave, null);
    const run = spawnSync(cli, ['render', link, '-o', '-']);
    assert.ok(sound.message && run.stderr.toString().includes(sound.message), `${link}: ${sound.message}`);
  }
  assert.equal(pomuron.render({ text: '漢' }).status, 3);
  assert.equal(pomuron.render({ text: 'ぴ', volume: 101 }).status, 5);
  assert.deepEqual(Array.from(pomuron.decode('ぴゅーん').codes), tool('decode', 'ぴゅーん').toString().trim()
    .split(/\s+/).map(Number));
});

check('a suggestion and its variations are sounds the tool renders alike', () => {
  const a = pomuron.ideas(7), b = pomuron.ideas(7);
  let settings = a.suggest().settings;
  assert.deepEqual(b.suggest().settings, settings);
  for (let i = 0; i < 4; i++) {
    settings = a.vary(settings).settings;
    const link = pomuron.link(settings).link;
    assert.equal(sha256(pomuron.render(settings).wave), sha256(tool('render', link, '-o', '-')), link);
  }
  a.free();
  b.free();
});

check('render.mjs writes the tool\'s bytes, and refuses in one line', () => {
  const dir = mkdtempSync(join(tmpdir(), 'pomuron-web-'));
  try {
    const script = join(webDir, 'render.mjs');
    for (const what of ['ドーン.1L60P25I30S5', 'ぽん']) {
      const out = join(dir, 'out.wav');
      const run = spawnSync(process.execPath, [script, what, out]);
      assert.equal(run.status, 0, run.stderr.toString());
      assert.equal(sha256(readFileSync(out)), sha256(tool('render', what, '-o', '-')), what);
    }
    for (const args of [['ぴゅーん.1X5', join(dir, 'x.wav')], ['ぴゅーん'], ['ぴゅーん', join(dir, 'none', 'x.wav')]]) {
      const run = spawnSync(process.execPath, [script, ...args]);
      assert.equal(run.status, 1, args.join(' '));
      assert.match(run.stderr.toString(), /^render\.mjs: [^\n]+\n$/, args.join(' '));
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

process.exit(failures ? 1 : 0);
