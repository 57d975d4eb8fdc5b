// web_hidden.js WEB_BUILD [--engine chromium|firefox] [--hidden-seconds N]
// [--shown-seconds N] -- what an idle hidden tab of the browser version
// costs: the CPU of all the browser's processes over the first 10 hidden
// seconds (share of one core), the memory (proportional set size, summed
// over the processes) at the start and the end of N hidden seconds (120 by
// default) and of N shown seconds (600 by default), and the page's own (its
// wasm memory and JavaScript heap) beside it, and whether the readout
// came back once shown; beside them the browser's own CPU with only a blank
// page. The browser runs headed on a private Xvfb, with the
// slowing down of hidden pages that a person's has (the test driver turns
// it off by default). NODE_PATH
// must name the test driver's node_modules (tests/web/install_driver.sh).
'use strict';

const fs = require('fs');
const path = require('path');
const {serve, launchBrowser} = require('../tests/web/browser.js');

const args = process.argv.slice(2);
const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 ? args[at + 1] : fallback;
};
const build = path.resolve(args.find((a, i) => !a.startsWith('--') &&
                                     (i === 0 || !args[i - 1].startsWith('--'))) ||
                           path.join(__dirname, '../build-web'));
const engine = option('--engine', 'chromium');
const hiddenSeconds = Number(option('--hidden-seconds', 120));
const shownSeconds = Number(option('--shown-seconds', 600));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const ticksPerSecond = 100; // Linux's USER_HZ

// The process and all its descendants.
function tree(root) {
    const parents = new Map();
    for (const name of fs.readdirSync('/proc')) {
        if (/^\d+$/.test(name)) {
            try {
                const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
                parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
            } catch (error) {
                // gone meanwhile
            }
        }
    }
    const found = [root];
    for (let i = 0; i < found.length; i++) {
        for (const [pid, parent] of parents) {
            if (parent === found[i]) {
                found.push(pid);
            }
        }
    }
    return found;
}

// What a browser process is for: chromium's --type, Firefox's last word
// (tab, gpu, rdd, socket, utility), else the browser's main process.
function kindOf(pid) {
    // chromium rewrites its command line as one string with spaces
    const words = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/).filter(Boolean);
    const type = words.find((word) => word.startsWith('--type='));
    if (type) {
        return type.slice(7);
    }
    return words.includes('-contentproc') ? words[words.length - 1] : 'browser';
}

// CPU seconds used so far and proportional set size in MB, over the tree,
// and the MB by kind of process.
function usage(root) {
    let ticks = 0;
    let pssKb = 0;
    const kinds = {};
    for (const pid of tree(root)) {
        try {
            const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            ticks += Number(fields[11]) + Number(fields[12]); // utime, stime
            const rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
            const kb = Number((/^Pss:\s+(\d+)/m.exec(rollup) || [0, 0])[1]);
            pssKb += kb;
            const kind = kindOf(pid);
            kinds[kind] = (kinds[kind] || 0) + kb / 1024;
        } catch (error) {
            // gone meanwhile
        }
    }
    return {cpu: ticks / ticksPerSecond, mb: pssKb / 1024, kinds};
}

// The change of each kind's MB between two usages.
function byKind(before, after) {
    const names = new Set([...Object.keys(before.kinds), ...Object.keys(after.kinds)]);
    return [...names].map((name) => `${name} ${((after.kinds[name] || 0) -
                                                (before.kinds[name] || 0)).toFixed(1)}`).join(', ');
}

// The page's own memory in MB: the program's wasm memory, and the used
// JavaScript heap where the browser tells it (chromium, coarsely).
function pageMemory(page) {
    return page.evaluate(() => ({
        wasm: window.wasmMemory ? wasmMemory.buffer.byteLength / 1048576 : NaN,
        heap: performance.memory ? performance.memory.usedJSHeapSize / 1048576 : NaN,
    }));
}
const mb = (value) => (Number.isNaN(value) ? 'n/a' : value.toFixed(1));

async function main() {
    const site = await serve(path.join(build, 'site'));
    const browser = await launchBrowser({engine, headed: true, throttled: true});
    const root = browser.process().pid;
    try {
        const page = (await browser.pages())[0] || (await browser.newPage());
        // The browser's own floor: the same 10 s with only a blank page.
        await page.goto('about:blank');
        await sleep(5000);
        const blank = usage(root);
        await sleep(10000);
        console.log(`${engine}, a blank page: ${(100 * (usage(root).cpu - blank.cpu) / 10).toFixed(2)}` +
                    ' % of a core over 10 s (the browser\'s own floor)');
        await page.goto(site.url, {waitUntil: 'load'});
        await page.waitForFunction(() => /^\d+\.\d$/.test(document.title),
                                   {timeout: 60000, polling: 100});
        const other = await browser.newPage();
        await other.goto('about:blank');
        await other.bringToFront();
        await page.waitForFunction(() => document.hidden, {timeout: 10000, polling: 100});
        await sleep(2000);
        const start = usage(root);
        const startPage = await pageMemory(page);
        const startedAt = Date.now();
        await sleep(10000);
        const ten = usage(root);
        const share = (ten.cpu - start.cpu) / ((Date.now() - startedAt) / 1000);
        console.log(`${engine}, hidden: ${(100 * share).toFixed(2)} % of a core over 10 s ` +
                    `(all ${tree(root).length} browser processes)`);
        await sleep(Math.max(0, hiddenSeconds * 1000 - (Date.now() - startedAt)));
        const hiddenEnd = usage(root);
        const hiddenEndPage = await pageMemory(page);
        console.log(`${engine}, hidden: ${start.mb.toFixed(1)} MB at the start, ` +
                    `${hiddenEnd.mb.toFixed(1)} MB after ${hiddenSeconds} s ` +
                    `(${(hiddenEnd.mb - start.mb).toFixed(1)} MB); the page's wasm memory ` +
                    `${mb(startPage.wasm)} -> ${mb(hiddenEndPage.wasm)} MB, its JavaScript heap ` +
                    `${mb(startPage.heap)} -> ${mb(hiddenEndPage.heap)} MB; by process (MB): ` +
                    byKind(start, hiddenEnd));
        await page.bringToFront();
        const title = await page.title();
        const shownAt = Date.now();
        await page.waitForFunction((t) => document.title !== t && /^\d+\.\d$/.test(document.title),
                                   {timeout: 30000, polling: 50}, title);
        console.log(`${engine}, shown again: the readout changed after ${Date.now() - shownAt} ms` +
                    ` (${title} -> ${await page.title()})`);
        await sleep(10000); // settled
        const shownStart = usage(root);
        const shownStartPage = await pageMemory(page);
        await sleep(shownSeconds * 1000);
        const shownEnd = usage(root);
        const shownEndPage = await pageMemory(page);
        console.log(`${engine}, shown: ${shownStart.mb.toFixed(1)} MB, then ` +
                    `${shownEnd.mb.toFixed(1)} MB after ${shownSeconds} s ` +
                    `(${(shownEnd.mb - shownStart.mb).toFixed(1)} MB); the page's wasm memory ` +
                    `${mb(shownStartPage.wasm)} -> ${mb(shownEndPage.wasm)} MB, its JavaScript ` +
                    `heap ${mb(shownStartPage.heap)} -> ${mb(shownEndPage.heap)} MB; by process ` +
                    `(MB): ${byKind(shownStart, shownEnd)}; ` +
                    `${(100 * (shownEnd.cpu - shownStart.cpu) / shownSeconds).toFixed(0)} % of a ` +
                    `core meanwhile, at ${await page.title()} passes a second`);
    } finally {
        await browser.close();
        await site.close();
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
