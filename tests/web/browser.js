// browser.js -- what the browser tests share: a static server for a site
// folder (on 127.0.0.1, any free port, with files left out on request), a
// browser started afresh for each test (chromium, headless or headed, with
// WebGL 2 on SwiftShader; Firefox ESR headed; a headed one on a private
// Xvfb of its own), and the page's console and frame counts.
'use strict';

const {spawn} = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const kTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.bmp': 'image/bmp',
};

// Serves the files of folder; names in missing answer 404, and types
// (extension: content type) overrides the type a file is served with.
// Resolves to {url, close()}.
function serve(folder, missing = [], types = {}) {
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).slice(1) ||
                     'index.html';
        const file = path.join(folder, name);
        if (missing.includes(name) || name.includes('..') || !fs.existsSync(file)) {
            response.writeHead(404, {'Content-Type': 'text/plain'});
            response.end('not found');
            return;
        }
        const type = types[path.extname(name)] || kTypes[path.extname(name)] || 'text/plain';
        response.writeHead(200, {'Content-Type': type});
        fs.createReadStream(file).pipe(response);
    });
    return new Promise((resolve) => {
        server.listen(0, '127.0.0.1', () => {
            resolve({
                url: `http://127.0.0.1:${server.address().port}/`,
                close: () => new Promise((done) => server.close(done)),
            });
        });
    });
}

// The flags that give headless chromium WebGL 2 without a GPU, and nothing
// fetched from anywhere.
function chromiumFlags(profile, extra = []) {
    const flags = [
        '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
        '--disable-background-networking', '--disable-component-update', '--no-first-run',
        '--no-default-browser-check', '--disable-sync', '--mute-audio',
        `--user-data-dir=${profile}`, ...extra,
    ];
    if (process.getuid && process.getuid() === 0) {
        flags.push('--no-sandbox');
    }
    return flags;
}

// Starts a private Xvfb of the given screen size; resolves to {display,
// close()} once it takes clients.
function startXvfb(width = 1600, height = 1000) {
    const server = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0',
                                  `${width}x${height}x24`],
                         {stdio: ['ignore', 'ignore', 'pipe', 'pipe']});
    let errors = '';
    server.stderr.on('data', (data) => (errors += data));
    return new Promise((resolve, reject) => {
        let number = '';
        server.stdio[3].on('data', (data) => {
            number += data;
            if (number.includes('\n')) {
                const closed = new Promise((done) => server.once('exit', done));
                resolve({
                    display: ':' + number.trim(),
                    close: () => {
                        if (server.exitCode === null) {
                            server.kill('SIGTERM');
                        }
                        return closed;
                    },
                });
            }
        });
        server.once('exit', (code) => reject(new Error(`Xvfb ended (${code}): ${errors}`)));
    });
}

// The Firefox preferences for a test run: nothing fetched from anywhere, and
// WebGL on the software rasteriser that a virtual display has.
const kFirefoxPrefs = {
    'app.update.enabled': false,
    'browser.shell.checkDefaultBrowser': false,
    'datareporting.policy.dataSubmissionEnabled': false,
    'toolkit.telemetry.enabled': false,
    'network.captive-portal-service.enabled': false,
    'extensions.update.enabled': false,
    'webgl.force-enabled': true,
    'webgl.disable-fail-if-major-performance-caveat': true,
    'gfx.webrender.software': true,
    'media.autoplay.default': 0,
};

// Starts a browser for one test. engine 'chromium' (headless unless headed)
// or 'firefox' (always headed: it has no WebGL headless); a headed browser
// gets a private Xvfb of width x height, which close() ends with the browser
// and the profile. flags: more chromium command-line flags; window: the
// headed browser's window size; throttled: chromium slows a hidden page's
// timers down as for a person (the driver's default turns that off);
// prefs: more Firefox preferences. VELTMOOR_BROWSER names the engine when
// none is given.
async function launchBrowser({engine = process.env.VELTMOOR_BROWSER || 'chromium',
                              headed = false, flags = [],
                              window = [1280, 800], screen = [1600, 1000],
                              throttled = false, prefs = {}} = {}) {
    if (engine !== 'chromium' && engine !== 'firefox') {
        throw new Error(`no browser engine "${engine}"`);
    }
    headed = headed || engine === 'firefox';
    const xvfb = headed ? await startXvfb(...screen) : null;
    const env = {...process.env};
    delete env.WAYLAND_DISPLAY;
    if (xvfb) {
        env.DISPLAY = xvfb.display;
        delete env.MOZ_HEADLESS; // headed: the X server is there for it
    }
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), `veltmoor-${engine}-`));
    let browser;
    try {
        if (engine === 'firefox') {
            browser = await puppeteer.launch({
                browser: 'firefox',
                executablePath: process.env.VELTMOOR_FIREFOX || '/usr/bin/firefox-esr',
                headless: false,
                userDataDir: profile,
                extraPrefsFirefox: {...kFirefoxPrefs, ...prefs},
                args: [`--width=${window[0]}`, `--height=${window[1]}`],
                defaultViewport: null,
                env,
                timeout: 90000,
            });
        } else {
            const args = chromiumFlags(profile, flags);
            browser = await puppeteer.launch({
                executablePath: process.env.VELTMOOR_CHROMIUM || '/usr/bin/chromium',
                headless: !headed,
                args: headed ? args.filter((flag) => !flag.startsWith('--headless'))
                                 .concat([`--window-size=${window[0]},${window[1]}`,
                                          '--window-position=0,0'])
                             : args,
                ignoreDefaultArgs: ['--headless'].concat(throttled ? [
                    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                    '--disable-backgrounding-occluded-windows'] : []),
                defaultViewport: null,
                env,
                timeout: 60000,
            });
        }
    } catch (error) {
        fs.rmSync(profile, {recursive: true, force: true});
        if (xvfb) {
            await xvfb.close();
        }
        throw error;
    }
    browser.engine = engine;
    browser.display = xvfb ? xvfb.display : null;
    browser.headed = headed;
    const close = browser.close.bind(browser);
    browser.close = async () => {
        try {
            await close();
        } finally {
            fs.rmSync(profile, {recursive: true, force: true});
            if (xvfb) {
                await xvfb.close();
            }
        }
    };
    return browser;
}

// Headless chromium with more flags, as the first tests started it.
function launch(extra = []) {
    return launchBrowser({engine: 'chromium', flags: extra});
}

// Opens url in a new page of the given size and device scale, after
// before(page) where given (a script for the new document, say); the page's
// console lines are kept in page.lines.
async function open(browser, url, {scale = 1, width = 1100, height = 560, before = null} = {}) {
    const page = await browser.newPage();
    page.lines = [];
    page.on('console', (message) => page.lines.push(message.text()));
    page.on('pageerror', (error) => page.lines.push('page error: ' + error.message));
    await page.setViewport({width, height, deviceScaleFactor: scale});
    if (before) {
        await before(page);
    }
    await page.goto(url, {waitUntil: 'load'});
    return page;
}

// Resolves once the page's test build holds at its frame (?frame=N).
async function heldAt(page, frame, timeout = 60000) {
    await page.waitForFunction((n) => window.veltmoorGate && window.veltmoorGate.held === n,
                               {timeout, polling: 20}, frame);
}

// The canvas as shown, as a PNG buffer of its device pixels.
async function canvasShot(page) {
    // The page's own controls and lines over the canvas (the fullscreen
    // button, the hint) are no part of the frame: hidden for the shot.
    const hide = (hidden) => page.evaluate((hidden) => {
        for (const element of document.querySelectorAll('#stage > :not(canvas)')) {
            element.style.visibility = hidden ? 'hidden' : '';
        }
    }, hidden);
    await hide(true);
    // The frame the program has handed over reaches the compositor in its
    // own time: under load a shot taken at once showed the bare black canvas
    // (8 of 210 held frames, ten tests at a time; none after two display
    // frames). The held program draws nothing new meanwhile.
    await page.evaluate(() => new Promise((resolve) =>
        requestAnimationFrame(() => requestAnimationFrame(resolve))));
    try {
        const canvas = await page.$('#canvas');
        return await canvas.screenshot({type: 'png'});
    } finally {
        await hide(false);
    }
}

module.exports = {serve, launch, launchBrowser, startXvfb, open, heldAt, canvasShot, chromiumFlags};
