// The shipped fight record replayed in the browser build: the page opened with
// ?args=--replay <record>, the game's own verdict read from its console ("replay
// matches: ... hash H" or "the replay went its own way at frame F ..."), and H compared
// with the hash the record ends on, which the desktop builds replay to as well.
const fs = require('fs');
const path = require('path');

const recordName = 'zone0-level0.txt';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The hash on the record's "result" line.
function recordedHash(root) {
  const text = fs.readFileSync(path.join(root, 'assets', 'records', recordName), 'utf8');
  const m = text.match(/^result \S+ \d+ ([0-9a-f]{16})$/m);
  if (!m) throw new Error(`${recordName} has no result line`);
  return m[1];
}

// Resolves with a note, or throws saying where the browser's replay parted.
async function replayShippedRecord(browser, url, root, timeoutMs = 240000) {
  const want = recordedHash(root);
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  try {
    const args = encodeURIComponent(`--replay /assets/records/${recordName}`);
    await page.goto(`${url}?args=${args}`, { waitUntil: 'load' });
    const end = Date.now() + timeoutMs;
    for (;;) {
      const verdict = lines.find((l) => /replay matches|went its own way|cannot be read|is missing/.test(l));
      if (verdict) {
        const m = verdict.match(/replay matches: .* hash ([0-9a-f]{16})/);
        if (!m) throw new Error(verdict);
        if (m[1] !== want) throw new Error(`replayed to ${m[1]}, the record ends on ${want}`);
        return `hash ${m[1]}, as recorded`;
      }
      if (Date.now() > end) throw new Error(`no verdict after ${timeoutMs} ms; last lines: ${lines.slice(-3).join(' | ')}`);
      await sleep(250);
    }
  } finally {
    await page.close().catch(() => {});
  }
}

module.exports = { replayShippedRecord };
