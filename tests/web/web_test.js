// web_test.js CASE [ENGINE] -- one browser test of the web build: the test
// site (VELTMOOR_WEB_BUILD/test-site) served on 127.0.0.1 and opened in a
// browser started for this case: headless chromium (ENGINE chromium, the
// default; a few cases headed on a private Xvfb), or Firefox ESR headed on
// one (ENGINE firefox). Exit 0 when the case passes.
'use strict';

const assert = require('assert');
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, launchBrowser, open, heldAt, canvasShot} = require('./browser.js');

const build = process.env.VELTMOOR_WEB_BUILD || path.join(__dirname, '../../build-web');

// Waits until the page's test build has shown at least count frames.
function framesShown(page, count, timeout = 60000) {
    return page.waitForFunction((n) => window.veltmoorGate && window.veltmoorGate.frames >= n,
                                {timeout, polling: 20}, count);
}

// What a PNG of the canvas shows, summed up in a page of its own: size,
// pixels that are not black, and the mean colour.
async function describe(browser, png) {
    const page = await browser.newPage();
    const result = await page.evaluate(async (data) => {
        const blob = await (await fetch('data:image/png;base64,' + data)).blob();
        const image = await createImageBitmap(blob);
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const pixels = context.getImageData(0, 0, image.width, image.height).data;
        let lit = 0;
        const sum = [0, 0, 0];
        for (let i = 0; i < pixels.length; i += 4) {
            if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 0) {
                lit++;
            }
            for (let c = 0; c < 3; c++) {
                sum[c] += pixels[i + c];
            }
        }
        const count = pixels.length / 4;
        return {width: image.width, height: image.height, lit,
                mean: sum.map((s) => s / count)};
    }, png.toString('base64'));
    await page.close();
    return result;
}

// Measures of a canvas PNG for judging how the view moved, taken in a page
// of its own: the brightness of each column of the star band at the top
// (rows 0-79), of each row, and the highest row above the start view's
// horizon (205) that shows the dark teal of the truncated cone on the right.
async function measures(browser, png) {
    const page = await browser.newPage();
    const result = await page.evaluate(async (data) => {
        const blob = await (await fetch('data:image/png;base64,' + data)).blob();
        const image = await createImageBitmap(blob);
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const {width, height} = image;
        const p = context.getImageData(0, 0, width, height).data;
        const columns = new Array(width).fill(0);
        const rows = new Array(height).fill(0);
        for (let y = 0; y < height; y++) {
            for (let x = 0; x < width; x++) {
                const i = 4 * (y * width + x);
                const v = p[i] + p[i + 1] + p[i + 2];
                rows[y] += v;
                if (y < 80) {
                    columns[x] += v;
                }
            }
        }
        let coneTop = 205;
        for (let y = 0; y < 205 && coneTop === 205; y++) {
            let teal = 0;
            for (let x = 600; x < width; x++) {
                const i = 4 * (y * width + x);
                const [r, g, b] = [p[i], p[i + 1], p[i + 2]];
                if (g >= 25 && g <= 140 && r < 0.7 * g && g < b && b < 1.5 * g) {
                    teal++;
                }
            }
            if (teal >= 5) {
                coneTop = y;
            }
        }
        return {columns, rows, coneTop};
    }, png.toString('base64'));
    await page.close();
    return result;
}

// How far b's content lies from a's (positive: right, or down): the offset
// with the least mean difference over the overlap.
function shift(a, b, reach = 300) {
    let best = 0;
    let bestCost = Infinity;
    for (let s = -reach; s <= reach; s += 2) {
        let sum = 0;
        let count = 0;
        for (let i = Math.max(0, -s); i < Math.min(a.length, b.length - s); i++) {
            sum += Math.abs(a[i] - b[i + s]);
            count++;
        }
        if (sum / count < bestCost) {
            bestCost = sum / count;
            best = s;
        }
    }
    return best;
}

// The canvas at frame last, with key held from frame first + 1 (none: no key).
async function frameWithKey(browser, url, key, first, last) {
    const page = await open(browser, `${url}?frame=${key ? first : last}`);
    await page.bringToFront(); // the keys count only while the page has the focus
    if (key) {
        await heldAt(page, first);
        await page.keyboard.down(key);
        await page.evaluate((n) => window.veltmoorRelease(n), last);
    }
    await heldAt(page, last);
    const shot = await canvasShot(page);
    if (key) {
        await page.keyboard.up(key);
    }
    await page.close();
    return shot;
}

// What each keyboard layout the conformance driver offers types at the US
// places it is asked about ("@W" is the key where a US keyboard has W).
const kLayouts = {
    us: {},
    fr: {Q: 'a', W: 'z', A: 'q', Z: 'w'},
    de: {Y: 'z', Z: 'y'},
    ru: {Z: '\u044f', A: '\u0444', B: '\u0438', C: '\u0441', X: '\u0447'},
};
const kNamedKeys = {
    Right: ['ArrowRight', 39], Left: ['ArrowLeft', 37], Up: ['ArrowUp', 38],
    Down: ['ArrowDown', 40], Escape: ['Escape', 27], Return: ['Enter', 13],
};

// The key event fields for a key named as the conformance requests name it
// (an X keysym name, or "@" and the US place), on a layout.
function keyFields(name, layout) {
    if (kNamedKeys[name]) {
        const [key, code] = kNamedKeys[name];
        return {key, code: key, windowsVirtualKeyCode: code};
    }
    const table = kLayouts[layout];
    let place;
    if (name.startsWith('@')) {
        place = name[1].toUpperCase();
    } else {
        // a letter keysym: the key that types it on this layout
        const letter = name.toLowerCase();
        place = Object.keys(table).find((p) => table[p] === letter) ||
                (Object.values(table).includes(name.toUpperCase()) ? null : name.toUpperCase());
        if (!place) {
            throw new Error(`no key types ${name} on ${layout}`);
        }
    }
    const key = table[place] || place.toLowerCase();
    return {key, code: `Key${place}`, text: key, windowsVirtualKeyCode: place.charCodeAt(0)};
}

// Answers the conformance program's requests (tests/conformance/conformance.h)
// with real input events to the page, through the browser's own input path.
function conformanceDriver(browser, page, session) {
    let layout = 'us';
    let clicked = false;
    const repeating = new Map();
    const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    // Keys go to the page that has the focus: ours, or the other one; none
    // while the focus moves (the browser would hand a page that has lost it
    // the repeats of a held key, which no keyboard does). In Firefox (no
    // session) they are the driver's keys, on the US layout.
    let target = session || page;
    const send = (type, fields, autoRepeat = false) => {
        if (!target) {
            return Promise.resolve();
        }
        if (!session) {
            return type === 'down' ? target.keyboard.down(fields.key)
                                   : target.keyboard.up(fields.key);
        }
        return target.send('Input.dispatchKeyEvent', {
            type: type === 'down' && fields.text ? 'keyDown' : type === 'down' ? 'rawKeyDown'
                                                                              : 'keyUp',
            ...fields, ...(type === 'up' ? {text: undefined} : {}), autoRepeat});
    };
    let other = null;
    return async (request) => {
        const [verb, ...rest] = request.split(' ');
        switch (verb) {
        case 'type':
            for (const name of rest) {
                const fields = keyFields(name, layout);
                await send('down', fields);
                await send('up', fields);
            }
            return 'ok';
        case 'press': {
            const fields = keyFields(rest[0], layout);
            await send('down', fields);
            // The system's auto-repeat, at a typical 30 a second.
            repeating.set(rest[0], setInterval(() => send('down', fields, true), 33));
            return 'ok';
        }
        case 'hold': {
            // Pressed now, released MS later; the answer comes at once.
            const fields = keyFields(rest[0], layout);
            await send('down', fields);
            const repeat = setInterval(() => send('down', fields, true), 33);
            setTimeout(() => {
                clearInterval(repeat);
                send('up', fields);
            }, Number(rest[1]));
            return 'ok';
        }
        case 'release':
            clearInterval(repeating.get(rest[0]));
            repeating.delete(rest[0]);
            await send('up', keyFields(rest[0], layout));
            return 'ok';
        case 'burst': {
            const fields = keyFields('x', layout);
            for (let i = 0; i < Number(rest[0]); i++) {
                await send('down', fields);
                await send('up', fields);
            }
            return 'ok';
        }
        case 'alt': {
            // Alt held around the key, as the modifier state of each event.
            const alt = {key: 'Alt', code: 'AltLeft', windowsVirtualKeyCode: 18};
            const fields = {...keyFields(rest[0], layout), text: undefined};
            await send('down', {...alt, modifiers: 1});
            await send('down', {...fields, modifiers: 1});
            await send('up', {...fields, modifiers: 1});
            await send('up', alt);
            return 'ok';
        }
        case 'title':
            return (await page.title()) === rest.join(' ') ? 'ok' : 'no';
        case 'layout':
            if (!kLayouts[rest[0]] || (!session && rest[0] !== 'us')) {
                return 'no';
            }
            layout = rest[0];
            return 'ok';
        case 'focus':
            target = null;
            if (rest[0] === 'elsewhere') {
                other = await browser.newPage();
                await other.bringToFront();
                target = session ? await other.createCDPSession() : other;
            } else {
                await page.bringToFront();
                target = session || page;
                if (other) {
                    await other.close();
                    other = null;
                }
            }
            await sleep(100);
            return 'ok';
        case 'dismiss':
            clicked = false;
            page.waitForSelector('dialog.veltmoor-box', {timeout: 30000})
                .then(() => sleep(500))
                .then(() => {
                    clicked = true;
                    return page.click('dialog.veltmoor-box button');
                })
                .catch((error) => console.error('dismissing the box: ' + error.message));
            return 'ok';
        case 'box':
            // Dismissed: OK was pressed and no box is open any more.
            return clicked && !(await page.$('dialog.veltmoor-box')) ? 'ok' : 'no';
        case 'wait':
            await sleep(Number(rest[0]));
            return 'ok';
        }
        // "close": the page has no close button or request the program sees;
        // "minimise": nor a minimise of its own.
        return 'no';
    };
}

// The case's steps, given a browser and the served site's address.
const cases = {
    // The canvas is 1000 x 400 CSS pixels; its drawing buffer, and the
    // viewport the size message set, are that times the device scale. The
    // loading line has gone with the first frames.
    async opens_canvas(browser, url) {
        for (const scale of [1, 2]) {
            const page = await open(browser, url, {scale});
            await framesShown(page, 3);
            const seen = await page.evaluate(() => {
                const canvas = document.querySelector('#canvas');
                const gl = canvas.getContext('webgl2');
                return {css: [canvas.clientWidth, canvas.clientHeight],
                        buffer: [canvas.width, canvas.height],
                        drawable: [gl.drawingBufferWidth, gl.drawingBufferHeight],
                        viewport: Array.from(gl.getParameter(gl.VIEWPORT))};
            });
            assert.deepStrictEqual(seen.css, [1000, 400], `CSS size at scale ${scale}`);
            assert.deepStrictEqual(seen.buffer, [1000 * scale, 400 * scale], `buffer at ${scale}`);
            assert.deepStrictEqual(seen.drawable, seen.buffer, `drawable at scale ${scale}`);
            assert.deepStrictEqual(seen.viewport, [0, 0, 1000 * scale, 400 * scale],
                                   `viewport at scale ${scale}`);
            const shot = await describe(browser, await canvasShot(page));
            assert.deepStrictEqual([shot.width, shot.height], [1000 * scale, 400 * scale]);
            assert.ok(await page.$eval('#loading', (e) => e.hidden), 'the loading line stays');
            await page.close();
        }
    },

    // F11 lays the canvas over the page's whole view, its drawing buffer and
    // viewport in device pixels; F11 again gives it back its size and place.
    // The page's button does the same. Ended while covering, the program
    // leaves its notice uncovered.
    async f11_covers_view(browser, url) {
        const page = await open(browser, url, {scale: 2});
        await framesShown(page, 3);
        const seen = () => page.evaluate(() => {
            const canvas = document.querySelector('#canvas');
            const gl = canvas.getContext('webgl2');
            const box = canvas.getBoundingClientRect();
            const view = document.documentElement;
            return {place: [box.left, box.top], css: [canvas.clientWidth, canvas.clientHeight],
                    buffer: [canvas.width, canvas.height],
                    viewport: Array.from(gl.getParameter(gl.VIEWPORT)),
                    view: [view.clientWidth, view.clientHeight]};
        });
        const before = await seen();
        for (const covering of [true, false]) {
            await page.keyboard.press('F11');
            await framesShown(page, (await page.evaluate(() => window.veltmoorGate.frames)) + 3);
            const now = await seen();
            const css = covering ? now.view : [1000, 400];
            assert.deepStrictEqual(now.css, css, `CSS size, covering ${covering}`);
            assert.deepStrictEqual(now.buffer, css.map((side) => side * 2), `buffer, ${covering}`);
            assert.deepStrictEqual(now.viewport, [0, 0, css[0] * 2, css[1] * 2],
                                   `viewport, covering ${covering}`);
            assert.deepStrictEqual(now.place, covering ? [0, 0] : before.place,
                                   `place, covering ${covering}`);
        }
        assert.notDeepStrictEqual(before.view, [1000, 400], 'the view is the canvas size');
        // The page's fullscreen button is the program's F11, both ways.
        for (const covering of [true, false]) {
            await page.click('#fullscreen');
            await page.waitForFunction((c) => !!document.querySelector('#stage.covering') === c,
                                       {timeout: 10000, polling: 20}, covering);
            await framesShown(page, (await page.evaluate(() => window.veltmoorGate.frames)) + 3);
            const now = await seen();
            assert.deepStrictEqual(now.css, covering ? now.view : [1000, 400],
                                   `the button, covering ${covering}`);
        }
        if (browser.engine === 'chromium') {
            // Escape straight to the page (the protocol's keys pass the
            // browser by) ends the program in fullscreen: the notice is on top.
            await page.keyboard.press('F11');
            await page.waitForFunction(() => document.querySelector('#stage.covering'),
                                       {timeout: 10000, polling: 20});
            await page.keyboard.press('Escape');
            await page.waitForFunction(() => window.veltmoorExitCode === 0,
                                       {timeout: 20000, polling: 20});
            const top = await page.$eval('#ended', (notice) => {
                const box = notice.getBoundingClientRect();
                const at = document.elementFromPoint(box.left + 5, box.top + box.height / 2);
                return {shown: !notice.hidden, onTop: notice.contains(at),
                        full: !!document.fullscreenElement};
            });
            assert.deepStrictEqual(top, {shown: true, onTop: true, full: false},
                                   'the ended notice is covered');
        }
    },

    // "Veltmoor" first, then the loop's rate with one decimal.
    async title_rate(browser, url) {
        const page = await open(browser, url);
        const first = await page.title();
        assert.ok(first === 'Veltmoor' || /^\d+\.\d$/.test(first), `first title "${first}"`);
        await page.waitForFunction(() => /^\d+\.\d$/.test(document.title),
                                   {timeout: 60000, polling: 50});
        const rate = Number(await page.title());
        assert.ok(rate > 0, `rate ${rate}`);
    },

    // Escape ends the program with code 0: the frames stop, the canvas
    // keeps the last one, the page says the program has ended and offers to
    // start it again, which starts it afresh.
    async escape_ends(browser, url) {
        const page = await open(browser, url);
        await framesShown(page, 5);
        await page.keyboard.press('Escape');
        await page.waitForFunction(() => window.veltmoorExitCode !== undefined,
                                   {timeout: 20000, polling: 20});
        assert.strictEqual(await page.evaluate(() => window.veltmoorExitCode), 0);
        const notice = await page.$eval('#ended', (e) => ({hidden: e.hidden, text: e.innerText}));
        assert.ok(!notice.hidden, 'the end notice is hidden');
        assert.match(notice.text, /Veltmoor has ended\./);
        assert.match(notice.text, /Start again/);
        const frames = await page.evaluate(() => window.veltmoorGate.frames);
        await new Promise((resolve) => setTimeout(resolve, 500));
        assert.strictEqual(await page.evaluate(() => window.veltmoorGate.frames), frames,
                           'frames went on after Escape');
        const shot = await describe(browser, await canvasShot(page));
        assert.ok(shot.lit > shot.width * shot.height / 2, 'the last frame is gone');
        await Promise.all([page.waitForNavigation(), page.click('#ended button')]);
        await framesShown(page, 3);
        assert.strictEqual(await page.evaluate(() => window.veltmoorExitCode), undefined);
    },

    // The arrows do not scroll the page; other keys keep their page meaning.
    async keys_stay_in_page(browser, url) {
        const page = await open(browser, url, {width: 600, height: 300});
        await framesShown(page, 3);
        for (const key of ['ArrowDown', 'ArrowRight']) {
            await page.keyboard.down(key);
            await framesShown(page, (await page.evaluate(() => window.veltmoorGate.frames)) + 2);
            await page.keyboard.up(key);
        }
        const arrows = await page.evaluate(() => [window.scrollX, window.scrollY]);
        await page.keyboard.press('PageDown'); // not ours: the page scrolls on it
        await page.waitForFunction(() => window.scrollY > 0, {timeout: 5000, polling: 20})
            .catch(() => {});
        const scrolled = await page.evaluate(() => window.scrollY);
        assert.deepStrictEqual(arrows, [0, 0], 'an arrow scrolled the page');
        assert.ok(scrolled > 0, 'the page cannot scroll, so the arrow check proves nothing');
    },

    // A missing image: one console line naming it, none for the others, and
    // the program draws on.
    async missing_image(browser, url) {
        const page = await open(browser, `${url}?frame=10`);
        await heldAt(page, 10);
        const named = (name) => page.lines.filter((line) => line.includes(name));
        assert.strictEqual(named('fire.bmp').length, 1, page.lines.join('\n'));
        assert.match(named('fire.bmp')[0], /no usable fire\.bmp \(working folder: not there\)/);
        assert.deepStrictEqual(named('rocket.bmp').concat(named('stars.bmp')), []);
        assert.deepStrictEqual(page.lines.filter((line) => /error/i.test(line)), []);
        const notes = await page.$$eval('#notes li', (lines) => lines.map((l) => l.textContent));
        assert.strictEqual(notes.length, 1, notes.join('\n'));
        assert.ok(notes[0].startsWith(named('fire.bmp')[0]), notes[0]);
        assert.match(notes[0], /the site answered 404/);
    },

    // The code where the page's head could not compile it as it arrived: a
    // server that does not say application/wasm still gets the program
    // started; a site without the code gets the page's line saying so.
    async code_not_streamed(browser, url) {
        const page = await open(browser, url);
        await framesShown(page, 3);
        assert.deepStrictEqual(page.lines.filter((line) => /error|fail/i.test(line)), []);
        await page.close();
        const bare = await serve(path.join(build, 'test-site'), ['veltmoor.wasm']);
        try {
            const missing = await open(browser, bare.url);
            await missing.waitForFunction(() => document.querySelector('#notes li'),
                                          {timeout: 30000, polling: 20});
            const notes = await missing.$$eval('#notes li',
                                               (lines) => lines.map((l) => l.textContent));
            assert.deepStrictEqual(
                notes, ['veltmoor.wasm could not be loaded: the site answered 404 Not Found']);
            assert.ok(await missing.$eval('#loading', (line) => line.hidden), 'still "Loading"');
            assert.strictEqual(await missing.evaluate(() => window.veltmoorGate), undefined);
        } finally {
            await bare.close();
        }
    },

    // The images as the program reads them from the page: pixels behind a
    // longer header (read after a seek) give the same first frame; an image
    // cut short and one shorter than its headers are each named once as
    // unusable, and the program draws on.
    async page_files(browser, url) {
        const firstFrame = async (at) => {
            const page = await open(browser, `${at}?frame=1`);
            await heldAt(page, 1);
            const shot = await canvasShot(page);
            await page.close();
            return {shot, lines: page.lines};
        };
        const site = fs.mkdtempSync(path.join(os.tmpdir(), 'veltmoor-page-files-'));
        const image = (name) => fs.readFileSync(path.join(build, 'test-site', name));
        let server = null;
        try {
            for (const name of fs.readdirSync(path.join(build, 'test-site'))) {
                fs.copyFileSync(path.join(build, 'test-site', name), path.join(site, name));
            }
            const rocket = image('rocket.bmp');
            const gap = 10;
            const moved = Buffer.concat([rocket.subarray(0, 54), Buffer.alloc(gap),
                                         rocket.subarray(54)]);
            moved.writeUInt32LE(moved.length, 2); // bfSize
            moved.writeUInt32LE(54 + gap, 10);    // bfOffBits
            fs.writeFileSync(path.join(site, 'rocket.bmp'), moved);
            server = await serve(site);
            const plain = await firstFrame(url);
            const shifted = await firstFrame(server.url);
            assert.deepStrictEqual(shifted.lines.filter((line) => /usable/.test(line)), []);
            assert.ok(Buffer.compare(plain.shot, shifted.shot) === 0,
                      'pixels behind a longer header gave another first frame');

            fs.writeFileSync(path.join(site, 'rocket.bmp'), rocket.subarray(0, 60));
            fs.writeFileSync(path.join(site, 'stars.bmp'), image('stars.bmp').subarray(0, 20));
            const cut = await firstFrame(server.url);
            const unusable = cut.lines.filter((line) => /usable/.test(line)).sort();
            assert.deepStrictEqual(unusable, ['rocket.bmp', 'stars.bmp'].map(
                (name) => `veltmoor: no usable ${name} (working folder: not an uncompressed ` +
                          '24-bit BMP); drawn without it'));
        } finally {
            if (server) {
                await server.close();
            }
            fs.rmSync(site, {recursive: true, force: true});
        }
    },

    // No OpenGL error, from the renderer or from WebGL, after any of 120
    // frames with the keys held in turn.
    async no_gl_errors(browser, url) {
        const page = await open(browser, url);
        for (const [key, until] of [['ArrowUp', 30], ['ArrowLeft', 60], ['z', 90], ['a', 120]]) {
            await page.keyboard.down(key);
            await framesShown(page, until);
            await page.keyboard.up(key);
        }
        const gate = await page.evaluate(() => window.veltmoorGate);
        assert.deepStrictEqual(gate.errors, []);
        assert.deepStrictEqual(page.lines.filter((line) => /error|warn/i.test(line)), []);
    },

    // Keys held for six frames move the view as on the desktop, each against
    // the same frame without a key: forward brings the truncated cone on the
    // right closer (its top rises), turning left moves the star walls right,
    // Z (look up) moves the picture down; the other key of each pair the
    // other way.
    async keys_move_view(browser, url) {
        const first = 10;
        const last = 16;
        // Six frames turn or tilt the view by 12 degrees, some 120 pixels;
        // the star walls repeat further away than this reach.
        const kReach = 160;
        const still = await measures(browser, await frameWithKey(browser, url, null, first, last));
        const judged = [
            ['ArrowUp', (a, b) => a.coneTop - b.coneTop, 1],
            ['ArrowDown', (a, b) => a.coneTop - b.coneTop, -1],
            ['ArrowLeft', (a, b) => shift(a.columns, b.columns, kReach), 1],
            ['ArrowRight', (a, b) => shift(a.columns, b.columns, kReach), -1],
            ['z', (a, b) => shift(a.rows, b.rows, kReach), 1],
            ['a', (a, b) => shift(a.rows, b.rows, kReach), -1],
        ];
        for (const [key, measure, sign] of judged) {
            const moved = measure(still, await measures(browser,
                                  await frameWithKey(browser, url, key, first, last)));
            assert.ok(Math.abs(moved) >= 4, `${key} did not move the view (${moved})`);
            assert.strictEqual(Math.sign(moved), sign, `${key} moved the view the wrong way`);
        }
    },

    // A key held when the page loses the focus counts as released: its
    // release happens elsewhere and never reaches the page. Held Left turns
    // the view; after the focus went away and came back, it turns no more.
    async blur_releases_keys(browser, url) {
        const page = await open(browser, `${url}?frame=10`);
        await heldAt(page, 10);
        await page.keyboard.down('ArrowLeft');
        await page.evaluate(() => window.veltmoorRelease(14));
        await heldAt(page, 14);
        const other = await browser.newPage();
        await other.bringToFront();
        await page.bringToFront();
        await other.close();
        await page.evaluate(() => window.veltmoorRelease(20));
        await heldAt(page, 20);
        const before = await measures(browser, await canvasShot(page));
        await page.evaluate(() => window.veltmoorRelease(26));
        await heldAt(page, 26);
        const after = await measures(browser, await canvasShot(page));
        assert.strictEqual(shift(before.columns, after.columns, 160), 0,
                           'the view still turns: the key stayed down');
    },

    // The Win32 conformance suite on the web port: every case passes or is
    // a listed difference of "web" (in Firefox, of "web-firefox" too).
    async conformance(browser, url) {
        const page = await browser.newPage();
        const lines = [];
        const done = new Promise((resolve) => page.on('console', (message) => {
            const text = message.text();
            lines.push(text);
            if (/^web(-firefox)?: \d+ case\(s\) failed/.test(text)) {
                resolve(text);
            }
        }));
        page.on('pageerror', (error) => lines.push('page error: ' + error.message));
        const session = browser.engine === 'chromium' ? await page.createCDPSession() : null;
        await page.exposeFunction('veltmoorConformanceAsk',
                                  conformanceDriver(browser, page, session));
        await page.goto(url, {waitUntil: 'load'});
        const summary = await Promise.race([done, new Promise((resolve) =>
            setTimeout(() => resolve('timed out'), 150000).unref())]);
        console.log(lines.filter((line) => /^(PASS|FAIL|KNOWN|SKIP) /.test(line)).join('\n'));
        const port = browser.engine === 'firefox' ? 'web-firefox' : 'web';
        assert.strictEqual(summary, `${port}: 0 case(s) failed`, lines.join('\n'));
    },

    // Without WebGL, start-up fails with the desktop's message box as a
    // modal dialog (caption and text exactly, and the console line); the
    // program waits in it, and ends with code 1 once OK is pressed.
    async message_box(browser, url) {
        const page = await open(browser, url);
        await page.waitForSelector('dialog.veltmoor-box', {timeout: 30000});
        const box = await page.$eval('dialog.veltmoor-box', (d) => ({
            open: d.open, modal: d.matches(':modal'), caption: d.querySelector('h2').textContent,
            text: d.querySelector('p').textContent}));
        assert.deepStrictEqual(box, {open: true, modal: true, caption: 'Error',
                                     text: 'Unable to create OpenGL rendering context'});
        assert.ok(page.lines.includes('Error: Unable to create OpenGL rendering context'),
                  page.lines.join('\n'));
        const why = await page.$eval('dialog.veltmoor-box p.why', (p) => p.textContent);
        assert.match(why, /cannot give Veltmoor WebGL 2/);
        assert.match(why, /another browser|hardware/);
        assert.deepStrictEqual(await page.$$eval('#notes li', (l) => l.map((e) => e.textContent)),
                               [why]);
        await new Promise((resolve) => setTimeout(resolve, 300));
        assert.strictEqual(await page.evaluate(() => window.veltmoorExitCode), undefined,
                           'the program went on past the box');
        await page.click('dialog.veltmoor-box button');
        await page.waitForFunction(() => window.veltmoorExitCode !== undefined,
                                   {timeout: 20000, polling: 20});
        assert.strictEqual(await page.evaluate(() => window.veltmoorExitCode), 1);
        assert.strictEqual(await page.$('dialog.veltmoor-box'), null);
        assert.ok(await page.$eval('#ended button', (b) => b.hidden),
                  'Start again is offered, which can only fail the same way');
    },

    // A hidden page is a minimised window: no frames are drawn, but the loop
    // runs on, its turns through the page's timers (which the browser slows
    // down); shown again, it draws again and the readout goes on.
    async hidden_page(browser, url) {
        const page = await open(browser, url);
        await framesShown(page, 5);
        const other = await browser.newPage();
        await other.bringToFront();
        await page.waitForFunction(() => document.hidden, {timeout: 10000, polling: 20});
        const frames = await page.evaluate(() => window.veltmoorGate.frames);
        const turns = await page.evaluate(() => window.veltmoorHiddenTurns || 0);
        await page.waitForFunction((n) => window.veltmoorHiddenTurns > n + 2,
                                   {timeout: 20000, polling: 100}, turns);
        assert.strictEqual(await page.evaluate(() => window.veltmoorGate.frames), frames,
                           'frames were drawn while hidden');
        await page.bringToFront();
        await framesShown(page, frames + 3, 20000);
        const title = await page.title();
        await page.waitForFunction((t) => document.title !== t && /^\d+\.\d$/.test(document.title),
                                   {timeout: 20000, polling: 50}, title);
    },

    // Real keys (xdotool on the browser's own Xvfb), so that the browser's
    // own handling of F11 and Escape takes part: a click gives the page the
    // keys; F11 takes the canvas fullscreen, covering the view in device
    // pixels; Escape is the browser's way out, after which the canvas is
    // back at 1000x400 in its place and the program still runs, and one F11
    // enters again (the program's F11 followed the browser); F11 leaves.
    async fullscreen_real_keys(browser, url) {
        const page = (await browser.pages())[0];
        await page.goto(url, {waitUntil: 'load'});
        await framesShown(page, 3);
        const x = (...args) => execFileSync('xdotool', args,
                                            {env: {...process.env, DISPLAY: browser.display}});
        const spot = await page.evaluate(() => {
            const box = document.querySelector('#canvas').getBoundingClientRect();
            const left = window.mozInnerScreenX !== undefined ? mozInnerScreenX
                                                               : screenX + outerWidth - innerWidth;
            const top = window.mozInnerScreenY !== undefined ? mozInnerScreenY
                                                             : screenY + outerHeight - innerHeight;
            return [Math.round(left + box.left + 100), Math.round(top + box.top + 100)];
        });
        const hint = await page.$eval('#hint', (e) => ({shown: !e.hidden, keys: document.hasFocus()}));
        assert.strictEqual(hint.shown, !hint.keys, 'the click hint does not follow the focus');
        x('mousemove', String(spot[0]), String(spot[1]), 'click', '1');
        await page.waitForFunction(() => document.hasFocus(), {timeout: 10000, polling: 50});
        assert.ok(await page.$eval('#hint', (e) => e.hidden), 'the click hint shows with the keys');
        const seen = () => page.evaluate(() => {
            const canvas = document.querySelector('#canvas');
            const gl = canvas.getContext('webgl2');
            const box = canvas.getBoundingClientRect();
            return {full: !!document.fullscreenElement, place: [box.left, box.top],
                    css: [canvas.clientWidth, canvas.clientHeight],
                    buffer: [canvas.width, canvas.height],
                    viewport: Array.from(gl.getParameter(gl.VIEWPORT)).slice(2),
                    view: [innerWidth, innerHeight], ratio: devicePixelRatio,
                    ended: window.veltmoorExitCode};
        });
        const before = await seen();
        const settle = async (full) => {
            await page.waitForFunction((f) => !!document.fullscreenElement === f,
                                       {timeout: 10000, polling: 50}, full);
            await framesShown(page, (await page.evaluate(() => window.veltmoorGate.frames)) + 5);
            return seen();
        };
        for (const [key, full] of [['F11', true], ['Escape', false], ['F11', true],
                                   ['F11', false]]) {
            x('key', key);
            const now = await settle(full);
            const css = full ? now.view : [1000, 400];
            const step = `${key} to ${full ? 'fullscreen' : 'the page'}`;
            assert.deepStrictEqual(now.css, css, `CSS size after ${step}`);
            const device = css.map((side) => Math.round(side * now.ratio));
            assert.deepStrictEqual(now.buffer, device, `buffer after ${step}`);
            assert.deepStrictEqual(now.viewport, device, `viewport after ${step}`);
            assert.deepStrictEqual(now.place, full ? [0, 0] : before.place, `place after ${step}`);
            assert.strictEqual(now.ended, undefined, `the program ended on ${step}`);
        }
    },

    // A narrow view: the canvas is the view's width (less the page's margin)
    // at 5:2, its buffer in device pixels, and the page does not scroll
    // sideways; at 320 the key line and the canvas still fit.
    async narrow_view(browser, url) {
        const page = (await browser.pages())[0];
        for (const width of [800, 360, 320]) {
            await page.setViewport({width, height: 600, deviceScaleFactor: 2});
            await page.goto(url, {waitUntil: 'load'});
            await framesShown(page, 3);
            await page.keyboard.press('ArrowRight'); // would scroll, if the page could
            const seen = await page.evaluate(() => {
                const canvas = document.querySelector('#canvas');
                const gl = canvas.getContext('webgl2');
                const view = document.documentElement;
                const keys = document.querySelector('#keys').getBoundingClientRect();
                return {css: [canvas.clientWidth, canvas.clientHeight],
                        buffer: [canvas.width, canvas.height],
                        viewport: Array.from(gl.getParameter(gl.VIEWPORT)).slice(2),
                        left: canvas.getBoundingClientRect().left, keysRight: keys.right,
                        view: view.clientWidth, scroll: view.scrollWidth, x: scrollX};
            });
            const side = seen.view - 2 * seen.left;
            assert.ok(side <= 1000 && Math.abs(seen.css[0] - side) <= 1, `${width}: width ${seen.css}`);
            assert.ok(Math.abs(seen.css[1] - seen.css[0] * 0.4) <= 1, `${width}: shape ${seen.css}`);
            assert.deepStrictEqual(seen.buffer, seen.css.map((n) => n * 2), `${width}: buffer`);
            assert.deepStrictEqual(seen.viewport, seen.buffer, `${width}: viewport`);
            assert.ok(seen.scroll <= seen.view && seen.x === 0, `${width}: scrolls sideways`);
            assert.ok(seen.keysRight <= seen.view, `${width}: the key line is cut off`);
        }
    },

    // A phone (touch, coarse pointer): the six controls show, with their
    // names; holding "Turn right" turns the view as the right arrow does,
    // and letting go stops it. On the desktop the controls are hidden.
    async touch_keys_turn(browser, url) {
        const names = ['Turn left', 'Turn right', 'Move forward', 'Move back', 'Tilt up',
                       'Tilt down'];
        const shown = (page) => page.$$eval('#touch-keys button', (buttons) => buttons.map(
            (b) => [b.getAttribute('aria-label'), b.getBoundingClientRect().width > 0]));
        const desktop = await open(browser, url);
        assert.deepStrictEqual((await shown(desktop)).filter(([, on]) => on), [],
                               'touch controls on the desktop');
        await desktop.close();
        const page = await browser.newPage();
        await page.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                                hasTouch: true});
        await page.goto(`${url}?frame=10`, {waitUntil: 'load'});
        await heldAt(page, 10);
        await page.bringToFront(); // the keys count only while the page has the focus
        assert.ok(await page.evaluate(() => matchMedia('(pointer: coarse)').matches));
        assert.deepStrictEqual((await shown(page)).sort(), names.map((n) => [n, true]).sort());
        const before = await measures(browser, await canvasShot(page));
        const box = await (await page.$('button[aria-label="Turn right"]')).boundingBox();
        await page.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
        await page.evaluate(() => window.veltmoorRelease(16));
        await heldAt(page, 16);
        await page.touchscreen.touchEnd();
        const turned = await measures(browser, await canvasShot(page));
        await page.evaluate(() => window.veltmoorRelease(22));
        await heldAt(page, 22);
        const after = await measures(browser, await canvasShot(page));
        // Six frames turn the view some 12 % of the canvas's width; the star
        // walls repeat further away than this reach.
        const reach = Math.round(0.16 * before.columns.length);
        const moved = shift(before.columns, turned.columns, reach);
        assert.ok(moved <= -4, `holding Turn right did not turn the view right (${moved})`);
        assert.strictEqual(shift(turned.columns, after.columns, reach), 0,
                           'the view still turns after the touch ended');
    },
};

// Which site each case serves and how its browser starts.
const setups = {
    missing_image: {missing: ['fire.bmp']},
    code_not_streamed: {types: {'.wasm': 'application/octet-stream'}},
    message_box: {flags: ['--disable-webgl', '--disable-3d-apis'], headed: true,
                  prefs: {'webgl.disabled': true}},
    conformance: {site: 'conformance-site'},
    fullscreen_real_keys: {headed: true},
    narrow_view: {headed: true},
    touch_keys_turn: {headed: true},
};

// The cases Firefox runs: all but touch, which needs chromium's emulation;
// its conformance run skips the other keyboard layouts, whose keys only
// chromium's protocol can type.
const kFirefoxCases = ['opens_canvas', 'title_rate', 'escape_ends', 'keys_stay_in_page',
                       'missing_image', 'code_not_streamed', 'no_gl_errors', 'message_box',
                       'hidden_page', 'keys_move_view', 'blur_releases_keys', 'f11_covers_view',
                       'fullscreen_real_keys', 'narrow_view', 'conformance'];

async function main() {
    const name = process.argv[2];
    const engine = process.argv[3] || 'chromium';
    const run = cases[name];
    if (!run || !['chromium', 'firefox'].includes(engine) ||
        (engine === 'firefox' && !kFirefoxCases.includes(name))) {
        console.error(`usage: web_test.js CASE [chromium|firefox] (${Object.keys(cases).join(', ')};` +
                      ` in firefox: ${kFirefoxCases.join(', ')})`);
        process.exit(2);
    }
    const setup = setups[name] || {};
    const server = await serve(path.join(build, setup.site || 'test-site'), setup.missing || [],
                               setup.types);
    const browser = await launchBrowser({engine, headed: setup.headed, flags: setup.flags || [],
                                         prefs: setup.prefs});
    try {
        await run(browser, server.url);
    } finally {
        await browser.close();
        await server.close();
    }
    console.log(`${name} (${engine}): passed`);
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
