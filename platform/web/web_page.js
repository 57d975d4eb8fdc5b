// web_page.js -- the web port's side in the page (run before the program):
// the three images fetched into the working folder before WinMain, the
// title, the modal message box and the program's turns with the page
// (the page around the canvas is web_view.js's). The
// program's start and its end are web_start.js's.

// What the page's head has already asked for (index.html): the code,
// compiled as it arrived, and the images' fetches; a page without it has
// them fetched here.
var veltmoorAsked = window.veltmoorEarly || {code: null, images: {}};

// The images, from the site folder beside the page into the working
// folder, which holds only them: the program reads them from here
// (platform/web/host_files.cpp) and main() starts once they are in. One that
// cannot be had is left out: the program then names it in the console, as
// on the desktop, and draws without that texture; the page's line says what
// the site answered.
Module['veltmoorFiles'] = new Map();
var veltmoorFetchFailures = {};
var veltmoorImages = ['rocket.bmp', 'fire.bmp', 'stars.bmp'].map(function (name) {
    return (veltmoorAsked.images[name] || fetch(name)).then(function (response) {
        if (!response.ok) {
            throw new Error(response.status + ' ' + response.statusText);
        }
        return response.arrayBuffer();
    }).then(function (bytes) {
        return {name: name, bytes: new Uint8Array(bytes)};
    }).catch(function (error) {
        veltmoorFetchFailures[name] = error.message;
        return null;
    });
});
// The code compiled by the page's head, made an instance with the
// program's imports. Where it could not be compiled there (a server that
// does not call it application/wasm, say), its bytes are fetched and
// compiled here; where that fails too, the page says why and the program
// does not start.
if (veltmoorAsked.code) {
    Module['instantiateWasm'] = function (imports, receive) {
        veltmoorAsked.code
            .then(function (code) {
                return WebAssembly.instantiate(code, imports);
            }, function () {
                return fetch('veltmoor.wasm').then(function (response) {
                    if (!response.ok) {
                        throw new Error('the site answered ' + response.status + ' ' +
                                        response.statusText);
                    }
                    return response.arrayBuffer();
                }).then(function (bytes) {
                    return WebAssembly.instantiate(bytes, imports);
                }).then(function (made) {
                    return made.instance;
                });
            })
            .then(function (instance) {
                receive(instance);
            }, function (reason) {
                // The program never starts: the loading line gives way to why.
                var text = 'veltmoor.wasm could not be loaded: ' +
                           ((reason && reason.message) || reason);
                console.error(text);
                veltmoorNote(text, 'error');
                veltmoorFirstFrame();
            });
        return {}; // the exports come through receive
    };
}

Module['preRun'] = (Module['preRun'] || []).concat(function () {
    addRunDependency('veltmoor-images');
    Promise.all(veltmoorImages).then(function (images) {
        images.forEach(function (image) {
            if (image) {
                Module['veltmoorFiles'].set(image.name, image.bytes);
            }
        });
        removeRunDependency('veltmoor-images');
    });
});

// The newest title reaches the page at most once per display frame.
var veltmoorTitleWaiting = null;
var veltmoorTitleWritten = -Infinity;
function veltmoorFlushTitle() {
    if (veltmoorTitleWaiting === null) {
        return;
    }
    var now = performance.now();
    if (now - veltmoorTitleWritten >= 16) {
        document.title = veltmoorTitleWaiting;
        veltmoorTitleWaiting = null;
        veltmoorTitleWritten = now;
    }
}
Module['veltmoorTitle'] = function (text) {
    veltmoorTitleWaiting = text;
    veltmoorFlushTitle();
};

// One turn of the page's event loop. Shown, through a message channel:
// unlike timers, it is not slowed down. Hidden, through a timer, which the
// browser slows down for a page nobody sees (to about one a second), so an
// idle hidden tab costs next to nothing; showing the page ends the wait.
var veltmoorChannel = new MessageChannel();
var veltmoorTurns = [];
veltmoorChannel.port1.onmessage = function () {
    veltmoorTurns.shift()();
};
Module['veltmoorYield'] = function () {
    if (document.hidden) {
        window.veltmoorHiddenTurns = (window.veltmoorHiddenTurns || 0) + 1;
        return new Promise(function (resolve) {
            var timer = 0;
            function finish() {
                clearTimeout(timer);
                document.removeEventListener('visibilitychange', finish);
                resolve();
            }
            timer = setTimeout(finish, 0);
            document.addEventListener('visibilitychange', finish);
        }).then(veltmoorFlushTitle);
    }
    return new Promise(function (resolve) {
        veltmoorTurns.push(resolve);
        veltmoorChannel.port2.postMessage(0);
    }).then(veltmoorFlushTitle);
};

// The next animation frame; a hidden page has none, so there (and when the
// page is hidden while waiting) one turn of the event loop instead.
Module['veltmoorNextFrame'] = function () {
    veltmoorFirstFrame();
    if (document.hidden) {
        return Module['veltmoorYield']();
    }
    return new Promise(function (resolve) {
        var done = false;
        function finish() {
            if (!done) {
                done = true;
                document.removeEventListener('visibilitychange', finish);
                resolve();
            }
        }
        requestAnimationFrame(finish);
        document.addEventListener('visibilitychange', finish);
    }).then(veltmoorFlushTitle);
};

// Whether a message box found that this browser lacks WebGL 2.
var veltmoorNoWebGL2 = false;

// A modal dialog with the caption, the text and an OK button; resolves once
// it is dismissed (OK, Enter or Escape). The console gets the same line.
// Warning: nothing here may run the port's event handlers before the first
// await, while the program is still handing over.
Module['veltmoorMessageBox'] = async function (caption, text, warning) {
    (warning ? console.warn : console.info)(caption + ': ' + text);
    // Showing the box moves the focus, and the port hears of that: only once
    // the program has handed the page its turn.
    await null;
    return new Promise(function (resolve) {
        var box = document.createElement('dialog');
        box.className = 'veltmoor-box';
        var heading = document.createElement('h2');
        heading.textContent = caption;
        var body = document.createElement('p');
        body.textContent = text;
        box.appendChild(heading);
        box.appendChild(body);
        veltmoorFirstFrame(); // no longer loading: the box says what happened
        // Start-up fails without a WebGL 2 context: say what is missing.
        if (!veltmoorHasWebGL2()) {
            var why = document.createElement('p');
            why.className = 'why';
            why.textContent = veltmoorWebGL2Sentence;
            box.appendChild(why);
            if (!veltmoorNoWebGL2) {
                veltmoorNoWebGL2 = true;
                veltmoorNote(veltmoorWebGL2Sentence, 'error');
            }
        }
        var form = document.createElement('form');
        form.method = 'dialog';
        var ok = document.createElement('button');
        ok.textContent = 'OK';
        form.appendChild(ok);
        box.appendChild(form);
        document.body.appendChild(box);
        box.addEventListener('close', function () {
            box.remove();
            resolve();
        });
        box.showModal();
        ok.focus();
    });
};
