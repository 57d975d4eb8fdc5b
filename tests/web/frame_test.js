// frame_test.js CASE ENGINE -- the browser's frames beside the desktop's:
// the test build held at frames 1, 90 and 360 in chromium or firefox
// (tests/web/browser.js), each shot judged by web-frame-match against Mesa's
// fixed-function frame or the renderer's own on the desktop, the wire
// spheres and their mirror image on their own bound besides (from frame 90). Exit 0 when
// the case passes.
'use strict';

const assert = require('assert');
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, launchBrowser, open, heldAt, canvasShot} = require('./browser.js');

const build = process.env.VELTMOOR_WEB_BUILD || path.join(__dirname, '../../build-web');
const kFrames = [1, 90, 360];
// The two small wire spheres and their reflection, in the unmoved view,
// judged once the frames before have filled them in: in frame 1 they are
// open nets on the desktop too, whose holes follow the depth buffer's
// precision (Firefox gives 24 bits where 16 are asked).
const kSphereRegions = ['155,160,50,30', '155,226,50,30'];
const kSpheresFrom = 90;

// The canvas held at each of kFrames, in one page.
async function heldFrames(browser, url) {
    const page = await open(browser, `${url}?frame=${kFrames[0]}`);
    const shots = {};
    for (let i = 0; i < kFrames.length; i++) {
        await heldAt(page, kFrames[i]);
        shots[kFrames[i]] = await canvasShot(page);
        if (i + 1 < kFrames.length) {
            await page.evaluate((n) => window.veltmoorRelease(n), kFrames[i + 1]);
        }
    }
    await page.close();
    return shots;
}

// Judges a shot with web-frame-match (arguments after the shot's file);
// the shot and its pictures stay in the output folder.
function match(shot, name, frame, args) {
    const out = process.env.VELTMOOR_WEB_OUTPUT || fs.mkdtempSync(path.join(os.tmpdir(), 'vw-'));
    fs.mkdirSync(out, {recursive: true});
    const file = path.join(out, `${name}.png`);
    fs.writeFileSync(file, shot);
    const regions = frame < kSpheresFrom ? []
                                          : kSphereRegions.flatMap((region) => ['--region', region]);
    try {
        console.log(execFileSync(process.env.VELTMOOR_WEB_FRAME_MATCH, [file, ...args, ...regions],
                                 {encoding: 'utf8'}).trim());
    } catch (error) {
        assert.fail(`${name} does not match the desktop's frame:\n${error.stdout}`);
    }
}

const cases = {
    // The frames are Mesa's fixed-function frames on the desktop.
    async frames_match_desktop(browser, url) {
        const shots = await heldFrames(browser, url);
        for (const frame of kFrames) {
            match(shots[frame], `mesa-frame-${frame}.${browser.engine}`, frame,
                  [process.env.VELTMOOR_IMAGE_DIR, String(frame)]);
        }
    },

    // The frames are the renderer's own on the desktop (OpenGL ES 3 on
    // llvmpipe, veltmoor-capture-gles): what the browser, WebGL 2 and the
    // port add to the renderer.
    async frames_match_renderer(browser, url) {
        const shots = await heldFrames(browser, url);
        const out = fs.mkdtempSync(path.join(os.tmpdir(), 'veltmoor-gles-'));
        try {
            execFileSync(process.env.VELTMOOR_CAPTURE_GLES, [
                '--images', process.env.VELTMOOR_IMAGE_DIR, '--out', out, '--frames',
                kFrames.join(',')]);
            for (const frame of kFrames) {
                const reference = path.join(out, `frame-${String(frame).padStart(4, '0')}.png`);
                match(shots[frame], `renderer-frame-${frame}.${browser.engine}`, frame,
                      ['--reference', reference]);
            }
        } finally {
            fs.rmSync(out, {recursive: true, force: true});
        }
    },
};

async function main() {
    const [name, engine] = process.argv.slice(2);
    const run = cases[name];
    if (!run || !['chromium', 'firefox'].includes(engine)) {
        console.error(`usage: frame_test.js CASE ENGINE (${Object.keys(cases).join(', ')}; ` +
                      'chromium, firefox)');
        process.exit(2);
    }
    const server = await serve(path.join(build, 'test-site'));
    const browser = await launchBrowser({engine});
    try {
        await run(browser, server.url);
    } finally {
        await browser.close();
        await server.close();
    }
    console.log(`${name} in ${engine}: passed`);
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
