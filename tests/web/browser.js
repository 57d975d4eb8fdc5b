// browser.js -- what the browser tests share: a static server for a site
// folder (on 127.0.0.1, any free port, with files left out on request),
// the browser started afresh for each test (headless chromium with WebGL 2
// on SwiftShader, or Firefox ESR headed on a private Xvfb, WebGL on Mesa),
// and the page's console and frame counts.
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

// Serves the files of folder; names in missing answer 404. Resolves to
// {url, close()}.
function serve(folder, missing = []) {
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).slice(1) ||
                     'index.html';
        const file = path.join(folder, name);
        if (missing.includes(name) || name.includes('..') || !fs.existsSync(file)) {
            response.writeHead(404, {'Content-Type': 'text/plain'});
            response.end('not found');
            return;
        }
        response.writeHead(200, {'Content-Type': kTypes[path.extname(name)] || 'text/plain'});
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

// Starts a private X server; resolves to {display, close()}.
function startXvfb(screen = '1280x1024x24') {
    return new Promise((resolve, reject) => {
        const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', screen, '-nolisten',
                                      'tcp', '-noreset'],
                             {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
        let number = '';
        const timer = setTimeout(() => reject(new Error('Xvfb did not start')), 10000);
        server.on('error', reject);
        server.stdio[3].on('data', (data) => {
            number += data;
            if (number.includes('\n')) {
                clearTimeout(timer);
                resolve({
                    display: ':' + number.trim(),
                    close: () => new Promise((done) => {
                        server.on('exit', done);
                        server.kill();
                    }),
                });
            }
        });
    });
}

// Firefox's preferences for the tests: WebGL on whatever Mesa offers, and
// nothing fetched from anywhere.
const kFirefoxPrefs = {
    'webgl.force-enabled': true,
    'webgl.disable-fail-if-major-performance-caveat': true,
    'gfx.webrender.software': true,
    'browser.shell.checkDefaultBrowser': false,
    'app.update.enabled': false,
    'datareporting.policy.dataSubmissionEnabled': false,
    'network.captive-portal-service.enabled': false,
    'extensions.update.enabled': false,
};

// Starts the test browser afresh: engine 'chromium' (headless, the default)
// or 'firefox' (headed on an X server of its own: headless Firefox has no
// WebGL here). VELTMOOR_BROWSER names the engine when none is given. The
// profile and the X server go with close().
async function launchBrowser({engine = process.env.VELTMOOR_BROWSER || 'chromium',
                              flags = []} = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), `veltmoor-${engine}-`));
    let xvfb = null;
    let browser;
    try {
        if (engine === 'firefox') {
            xvfb = await startXvfb();
            browser = await puppeteer.launch({
                browser: 'firefox',
                executablePath: process.env.VELTMOOR_FIREFOX || '/usr/bin/firefox-esr',
                headless: false,
                userDataDir: profile,
                extraPrefsFirefox: kFirefoxPrefs,
                env: {...process.env, DISPLAY: xvfb.display, MOZ_HEADLESS: ''},
                args: flags,
                defaultViewport: null,
                timeout: 60000,
            });
        } else if (engine === 'chromium') {
            browser = await puppeteer.launch({
                executablePath: process.env.VELTMOOR_CHROMIUM || '/usr/bin/chromium',
                headless: true,
                args: chromiumFlags(profile, flags),
                ignoreDefaultArgs: ['--headless'],
                defaultViewport: null,
                timeout: 60000,
            });
        } else {
            throw new Error(`no browser engine ${engine}`);
        }
    } catch (error) {
        if (xvfb) {
            await xvfb.close();
        }
        fs.rmSync(profile, {recursive: true, force: true});
        throw error;
    }
    browser.engine = engine;
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        if (xvfb) {
            await xvfb.close();
        }
        fs.rmSync(profile, {recursive: true, force: true});
    };
    return browser;
}

// Starts chromium with a fresh profile and the given extra flags.
function launch(extra = []) {
    return launchBrowser({engine: 'chromium', flags: extra});
}

// Opens url in a new page of the given size and device scale; the page's
// console lines are kept in page.lines.
async function open(browser, url, {scale = 1, width = 1100, height = 560} = {}) {
    const page = await browser.newPage();
    page.lines = [];
    page.on('console', (message) => page.lines.push(message.text()));
    page.on('pageerror', (error) => page.lines.push('page error: ' + error.message));
    await page.setViewport({width, height, deviceScaleFactor: scale});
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
    const canvas = await page.$('#canvas');
    return canvas.screenshot({type: 'png'});
}

module.exports = {serve, launch, launchBrowser, startXvfb, open, heldAt, canvasShot, chromiumFlags};
