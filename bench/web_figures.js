// web_figures.js WEB_BUILD -- the browser version's figures, for
// docs/performance.md: the sizes sent (gzipped), the time from navigation
// to the first frame shown beside a bare WebGL 2 page that clears once
// (alternating, median ratio), the program's own time per frame in the
// page, the passes per second the title shows, and the renderer's frame
// beside the same frame from buffers prepared once (bench-site/). Runs headless chromium
// (SwiftShader) through the test driver that tests/web/install_driver.sh
// installs; NODE_PATH must name its node_modules.
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {serve, launch, open} = require('../tests/web/browser.js');

const build = path.resolve(process.argv[2] || path.join(__dirname, '../build-web'));
const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};

async function main() {
    for (const name of ['veltmoor.wasm', 'veltmoor.js']) {
        const bytes = fs.readFileSync(path.join(build, 'site', name));
        console.log(`${name}: ${bytes.length} bytes, ${zlib.gzipSync(bytes, {level: 9}).length} gzipped`);
    }

    const site = await serve(path.join(build, 'test-site'));
    const bare = await serve(path.join(__dirname, 'web'));
    const browser = await launch();
    try {
        const ours = [];
        const floor = [];
        const runs = 9;
        for (let i = 0; i < runs; i++) {
            let page = await open(browser, bare.url + 'bare.html');
            await page.waitForFunction(() => window.bareShownAt !== undefined, {polling: 5});
            floor.push(await page.evaluate(() => window.bareShownAt));
            await page.close();
            page = await open(browser, site.url);
            await page.waitForFunction(() => window.veltmoorGate &&
                                       window.veltmoorGate.firstShownAt !== undefined,
                                       {polling: 5, timeout: 60000});
            ours.push(await page.evaluate(() => window.veltmoorGate.firstShownAt));
            await page.close();
        }
        const ratios = ours.map((value, i) => value / floor[i]);
        console.log(`first frame shown: ${median(ours).toFixed(1)} ms after navigation ` +
                    `(bare WebGL 2 page: ${median(floor).toFixed(1)} ms; median ratio ` +
                    `${median(ratios).toFixed(2)} over ${runs} alternating runs)`);

        const page = await open(browser, site.url);
        await page.waitForFunction(() => window.veltmoorGate && window.veltmoorGate.frames >= 400,
                                   {polling: 50, timeout: 120000});
        const gate = await page.evaluate(() => window.veltmoorGate);
        const frameMs = gate.frameMs.slice(20);
        console.log(`program's time per frame in the page: median ${median(frameMs).toFixed(2)} ms` +
                    ` over ${frameMs.length} frames (frames 22-${gate.frames}; the test build ` +
                    `asks for GL errors once a frame, which waits for the drawing)`);
        await page.close();
        // The passes per second of the site as published, from its title.
        const shipped = await serve(path.join(build, 'site'));
        const published = await open(browser, shipped.url);
        await published.waitForFunction(() => /^\d+\.\d$/.test(document.title),
                                        {polling: 50, timeout: 60000});
        const titles = [];
        for (let i = 0; i < 5; i++) {
            await new Promise((resolve) => setTimeout(resolve, 1000));
            titles.push(Number(await published.title()));
        }
        await shipped.close();
        console.log(`site's title (passes per second), once a second: ${titles.join(', ')}`);
        await published.close();

        // The renderer's frame beside its prepared-buffer floor, in the page.
        const bench = await serve(path.join(build, 'bench-site'));
        const timed = await open(browser, bench.url);
        const deadline = Date.now() + 120000;
        while (!timed.lines.some((line) => line.startsWith('bench: ')) && Date.now() < deadline) {
            await new Promise((resolve) => setTimeout(resolve, 200));
        }
        console.log(timed.lines.find((line) => line.startsWith('bench: ')) || 'bench: no answer');
        await bench.close();
    } finally {
        await browser.close();
        await site.close();
        await bare.close();
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
