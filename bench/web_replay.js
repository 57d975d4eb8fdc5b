// web_replay.js WEB_BUILD [ENGINE] [ROUNDS] -- the browser version's start
// at its limit: the program's own WebGL 2 calls up to its first frame,
// recorded in the page (bench/replay/record.js), are made again by a page
// that does nothing else (bench/replay/replay.html), and the two are timed
// from navigation to the first frame read back, one after the other in
// alternating order, ROUNDS times (default 15) in one browser: chromium
// (headless, SwiftShader) or firefox (headed on a private Xvfb, Mesa).
// Prints the medians, the median ratio program / replay and its range;
// then the renderer's frame beside the same frame from buffers prepared
// once, in the same browser (bench/web_frame_bench.cpp, bench-site/).
// Runs through the test driver that tests/web/install_driver.sh installs;
// NODE_PATH must name its node_modules.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, launchBrowser, open, heldAt, canvasShot} = require('../tests/web/browser.js');

const build = path.resolve(process.argv[2] || path.join(__dirname, '../build-web'));
const engine = process.argv[3] || 'chromium';
const rounds = Number(process.argv[4] || 15);
const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};

// Records the test build's calls up to its first frame into folder
// (stream.json, stream.bin beside replay.html); resolves to the frame's shot
// and the number of calls.
async function recordFirstFrame(browser, siteUrl, folder) {
    // The page of the size the timed loads have, so that the stream draws
    // the same canvas.
    const record = fs.readFileSync(path.join(__dirname, 'replay/record.js'), 'utf8');
    const page = await open(browser, `${siteUrl}?frame=1`,
                            {before: (fresh) => fresh.evaluateOnNewDocument(record)});
    await heldAt(page, 1);
    const stream = await page.evaluate(() => {
        const record = window.veltmoorRecord;
        record.stop();
        let offset = 0;
        const chunks = record.chunks.map((bytes) => {
            const place = [offset, bytes.length];
            offset += Math.ceil(bytes.length / 8) * 8; // aligned for every view type
            return place;
        });
        const all = new Uint8Array(offset);
        record.chunks.forEach((bytes, i) => all.set(bytes, chunks[i][0]));
        let text = '';
        for (let i = 0; i < all.length; i += 0x8000) {
            text += String.fromCharCode.apply(null, all.subarray(i, i + 0x8000));
        }
        return {
            json: JSON.stringify({attributes: record.attributes, width: record.width,
                                  height: record.height, calls: record.calls,
                                  chunks: chunks}),
            bin: btoa(text),
        };
    });
    const parsed = JSON.parse(stream.json);
    // A chunk's view type, from the call that reads it.
    for (const [, args] of parsed.calls) {
        for (const a of args) {
            if (a && typeof a === 'object' && 'b' in a) {
                parsed.chunks[a.b].push(a.t);
            }
        }
    }
    fs.writeFileSync(path.join(folder, 'stream.json'), JSON.stringify(parsed));
    fs.writeFileSync(path.join(folder, 'stream.bin'), Buffer.from(stream.bin, 'base64'));
    fs.copyFileSync(path.join(__dirname, 'replay/replay.html'), path.join(folder, 'index.html'));
    const shot = await canvasShot(page);
    await page.close();
    return {shot, calls: parsed.calls.length, bytes: Buffer.from(stream.bin, 'base64').length};
}

// Navigation to the first frame read back, in ms, of a page opened afresh.
async function timeStart(browser, url, expression) {
    const page = await open(browser, url);
    await page.waitForFunction(`(${expression}) !== undefined`, {polling: 5, timeout: 60000});
    const ms = await page.evaluate(expression);
    await page.close();
    return ms;
}

// The frame bench's lines (bench/web_frame_bench.cpp), from its page.
async function frameBeside(browser) {
    const bench = await serve(path.join(build, 'bench-site'));
    const page = await open(browser, bench.url);
    const deadline = Date.now() + 180000;
    const lines = () => page.lines.filter((line) => line.startsWith('bench: '));
    while (lines().length < 2 && Date.now() < deadline) {
        await new Promise((resolve) => setTimeout(resolve, 200));
    }
    await page.close();
    await bench.close();
    return lines().join(`\n${browser.engine}: `) || 'bench: no answer';
}

async function main() {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'veltmoor-replay-'));
    const site = await serve(path.join(build, 'test-site'));
    const replay = await serve(folder);
    const browser = await launchBrowser({engine});
    try {
        const recorded = await recordFirstFrame(browser, site.url, folder);
        const page = await open(browser, replay.url);
        await page.waitForFunction(() => window.replayShownAt !== undefined, {timeout: 60000});
        const same = Buffer.compare(await canvasShot(page), recorded.shot) === 0;
        await page.close();
        console.log(`${engine}: recorded ${recorded.calls} calls and ${recorded.bytes} bytes ` +
                    `up to the first frame; the replay's frame is ` +
                    (same ? 'the same picture' : 'NOT the same picture'));
        const program = [];
        const limit = [];
        for (let i = 0; i < rounds; i++) {
            const runs = [
                async () => program.push(await timeStart(browser, site.url,
                                                         'window.veltmoorGate && window.veltmoorGate.firstReadAt')),
                async () => limit.push(await timeStart(browser, replay.url, 'window.replayReadAt')),
            ];
            if (i % 2) {
                runs.reverse();
            }
            for (const run of runs) {
                await run();
            }
        }
        const ratios = program.map((ms, i) => ms / limit[i]);
        console.log(`${engine}: first frame read back ${median(program).toFixed(1)} ms after ` +
                    `navigation, its replay ${median(limit).toFixed(1)} ms; program / replay ` +
                    `${median(ratios).toFixed(3)} [${Math.min(...ratios).toFixed(3)}, ` +
                    `${Math.max(...ratios).toFixed(3)}] over ${rounds} alternating rounds ` +
                    `(load ${os.loadavg()[0].toFixed(1)})`);
        console.log(`${engine}: ${await frameBeside(browser)}`);
    } finally {
        await browser.close();
        await site.close();
        await replay.close();
        fs.rmSync(folder, {recursive: true, force: true});
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
