// browser.js -- what the browser tests share: a static server for a site
// folder (on 127.0.0.1, any free port, with files left out on request),
// headless chromium started afresh for each test with WebGL 2 on
// SwiftShader, and the page's console and frame counts.
'use strict';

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

// Starts chromium with a fresh profile; the profile goes with close().
async function launch(extra = []) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'veltmoor-chromium-'));
    const browser = await puppeteer.launch({
        executablePath: process.env.VELTMOOR_CHROMIUM || '/usr/bin/chromium',
        headless: true,
        args: chromiumFlags(profile, extra),
        ignoreDefaultArgs: ['--headless'],
        defaultViewport: null,
        timeout: 60000,
    });
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        fs.rmSync(profile, {recursive: true, force: true});
    };
    return browser;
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

module.exports = {serve, launch, open, heldAt, canvasShot, chromiumFlags};
