// web_pictures.js WEB_BUILD OUT_FOLDER -- pictures of the browser page as
// a person sees it, in chromium headed on a private Xvfb: a phone (390x844
// CSS pixels, touch, device scale 3: web-phone.png), a small window (800x600:
// web-small.png) and a desktop's (1280x800: web-desktop.png). NODE_PATH must
// name the test driver's node_modules (tests/web/install_driver.sh).
'use strict';

const path = require('path');
const {serve, launchBrowser} = require('../tests/web/browser.js');

const views = [
    ['web-phone.png', {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                       hasTouch: true}],
    ['web-small.png', {width: 800, height: 600, deviceScaleFactor: 1}],
    ['web-desktop.png', {width: 1280, height: 800, deviceScaleFactor: 1}],
];

async function main() {
    const [build, out] = process.argv.slice(2).map((p) => path.resolve(p));
    const site = await serve(path.join(build, 'site'));
    const browser = await launchBrowser({engine: 'chromium', headed: true});
    try {
        for (const [name, viewport] of views) {
            const page = await browser.newPage();
            await page.setViewport(viewport);
            await page.goto(site.url, {waitUntil: 'load'});
            await page.waitForFunction(() => /^\d+\.\d$/.test(document.title),
                                       {timeout: 60000, polling: 100});
            await new Promise((resolve) => setTimeout(resolve, 1000));
            await page.screenshot({path: path.join(out, name)});
            console.log(path.join(out, name));
            await page.close();
        }
    } finally {
        await browser.close();
        await site.close();
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
