// web_view.js -- the page around the canvas (run before the program, after
// web_page.js): the canvas's size in any view, fullscreen, the on-screen
// flying keys, and the lines the page shows (loading, click to fly, the
// program's own warnings, a browser without WebGL 2).

// ---- the canvas in the page's layout ----

// The size the program asks for: the canvas has it where the view is wide
// enough, else the view's width at the same shape (the page's style sheet).
Module['veltmoorSizeCanvas'] = function (width, height) {
    var stage = document.getElementById('stage') || document.body;
    stage.style.setProperty('--window-width', width + 'px');
    stage.style.setProperty('--window-shape', width + ' / ' + (height || 1));
};

// Tells the port the canvas may have a new size; it sends WM_SIZE if so.
function veltmoorViewChanged() {
    if (typeof runtimeInitialized !== 'undefined' && runtimeInitialized) {
        _WebViewChanged();
    }
}

// Whether the program asked for fullscreen (F11), and whether the browser is
// fullscreen by its own command (its F11 or menu) without the page asking.
var veltmoorCovering = false;
function veltmoorBrowserFullscreen() {
    return !document.fullscreenElement && matchMedia('(display-mode: fullscreen)').matches;
}

// Lays the stage over the page's view while the program or the browser is
// fullscreen, and puts it back in its place otherwise.
function veltmoorFollowFullscreen() {
    var stage = document.getElementById('stage');
    if (stage) {
        var cover = veltmoorCovering || !!document.fullscreenElement ||
                    (veltmoorBrowserFullscreen() && window.veltmoorExitCode === undefined);
        stage.classList.toggle('covering', cover);
    }
    veltmoorViewChanged();
}

// The port's SetWindowPos: fullscreen with the Fullscreen API (the stage, so
// the on-screen keys come along), or back into the page. Where the browser
// refuses, the stage is laid over the page's view all the same.
Module['veltmoorPlaceCanvas'] = function (covering) {
    var stage = document.getElementById('stage');
    veltmoorCovering = covering;
    if (covering && stage && stage.requestFullscreen && !document.fullscreenElement) {
        stage.requestFullscreen({navigationUI: 'hide'}).catch(function (error) {
            console.info('Fullscreen refused (' + error.message + '): the picture covers the page');
        });
    } else if (!covering && document.fullscreenElement && document.exitFullscreen) {
        document.exitFullscreen().catch(function () {});
    }
    veltmoorFollowFullscreen();
};

// A key press as the page would have it from the keyboard, for the
// program's F11: the fullscreen button, and a fullscreen the browser ended
// (its Esc or F11), so that the program's F11 state follows.
function veltmoorPressKey(key) {
    ['keydown', 'keyup'].forEach(function (type) {
        window.dispatchEvent(new KeyboardEvent(type, {key: key, code: key, bubbles: true}));
    });
}

document.addEventListener('fullscreenchange', function () {
    if (!document.fullscreenElement && veltmoorCovering && window.veltmoorExitCode === undefined) {
        // The browser left fullscreen without the program: the program's F11
        // leaves too, and puts the canvas back.
        veltmoorCovering = false;
        veltmoorPressKey('F11');
    }
    veltmoorFollowFullscreen();
});
addEventListener('resize', veltmoorFollowFullscreen);
// The page keeps F11 for the program: the browser's own fullscreen would
// grow the view under a canvas placed for the view before.
addEventListener('keydown', function (event) {
    if (event.key === 'F11' && window.veltmoorExitCode === undefined) {
        event.preventDefault();
    }
}, true);

// Puts the canvas back into the page for the ended notice.
function veltmoorLeaveFullscreen() {
    veltmoorCovering = false;
    if (document.fullscreenElement && document.exitFullscreen) {
        document.exitFullscreen().catch(function () {});
    }
    var stage = document.getElementById('stage');
    if (stage) {
        stage.classList.remove('covering');
    }
}

// ---- the lines the page shows ----

// A line in the page's notes (the program's warnings, what the page lacks).
function veltmoorNote(text, kind) {
    var notes = document.getElementById('notes');
    if (!notes) {
        return;
    }
    var line = document.createElement('li');
    line.className = kind || 'warning';
    line.textContent = text;
    notes.appendChild(line);
}

// Every line the program writes to its standard error goes to the console,
// as it would without this, and to the page.
Module['printErr'] = function (text) {
    console.error(text);
    var answered = Object.keys(veltmoorFetchFailures).filter(function (name) {
        return text.indexOf(name + ' ') >= 0;
    });
    veltmoorNote(answered.length ? text + ' (the site answered ' +
                                   veltmoorFetchFailures[answered[0]] + ')' : text, 'warning');
};

// Whether this browser can give a canvas a WebGL 2 context.
function veltmoorHasWebGL2() {
    if (!window.WebGL2RenderingContext) {
        return false;
    }
    var probe = document.createElement('canvas').getContext('webgl2');
    if (probe) {
        var lose = probe.getExtension('WEBGL_lose_context');
        if (lose) {
            lose.loseContext();
        }
    }
    return !!probe;
}

var veltmoorWebGL2Sentence =
    'This browser cannot give Veltmoor WebGL 2, which it draws with: try another ' +
    'browser, or turn on hardware (graphics) acceleration in this browser\'s settings.';

// The first frame is on the canvas (or a box says why none comes): the
// loading line goes.
function veltmoorFirstFrame() {
    var loading = document.getElementById('loading');
    if (loading) {
        loading.hidden = true;
    }
}

// "Click to fly" shows while the page does not have the keys.
function veltmoorFollowFocus() {
    var hint = document.getElementById('hint');
    if (hint) {
        hint.hidden = document.hasFocus() || window.veltmoorExitCode !== undefined;
    }
}
addEventListener('focus', veltmoorFollowFocus);
addEventListener('blur', veltmoorFollowFocus);

// ---- the on-screen flying keys ----

// Each control holds its key (a virtual-key code) while any touch or
// pointer is down on it; several can be held at once.
function veltmoorTouchKeys() {
    var held = new Map();
    function hold(button, down) {
        var key = Number(button.dataset.key);
        button.classList.toggle('held', down);
        if (typeof runtimeInitialized !== 'undefined' && runtimeInitialized) {
            _WebTouchKey(key, down ? 1 : 0);
        }
    }
    document.querySelectorAll('#touch-keys button').forEach(function (button) {
        button.addEventListener('pointerdown', function (event) {
            // The program counts the keys only while the page has the focus.
            event.preventDefault();
            document.getElementById('canvas').focus({preventScroll: true});
            held.set(event.pointerId, button);
            if (button.setPointerCapture) {
                try {
                    button.setPointerCapture(event.pointerId);
                } catch (error) {
                }
            }
            hold(button, true);
        });
        function release(event) {
            if (held.get(event.pointerId) === button) {
                held.delete(event.pointerId);
                var still = false;
                held.forEach(function (other) {
                    still = still || other === button;
                });
                if (!still) {
                    hold(button, false);
                }
            }
        }
        ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function (type) {
            button.addEventListener(type, release);
        });
        button.addEventListener('contextmenu', function (event) {
            event.preventDefault();
        });
    });
    // A hidden page gets no pointer-up: its keys are let go.
    document.addEventListener('visibilitychange', function () {
        if (document.hidden) {
            held.forEach(function (button) {
                hold(button, false);
            });
            held.clear();
        }
    });
}

// The page's controls, once it is laid out: the touch keys, the fullscreen
// button (the program's F11), the canvas taking the keys when tapped, and
// the canvas following every change of its laid-out size.
function veltmoorWirePage() {
    veltmoorTouchKeys();
    var full = document.getElementById('fullscreen');
    if (full) {
        full.addEventListener('click', function () {
            if (window.veltmoorExitCode === undefined) {
                veltmoorPressKey('F11');
                document.getElementById('canvas').focus({preventScroll: true});
            }
        });
    }
    var canvas = document.getElementById('canvas');
    if (canvas) {
        canvas.addEventListener('pointerdown', function () {
            canvas.focus({preventScroll: true});
            window.focus();
        });
        if (window.ResizeObserver) {
            new ResizeObserver(veltmoorViewChanged).observe(canvas);
        }
    }
    veltmoorFollowFocus();
}
if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', veltmoorWirePage);
} else {
    veltmoorWirePage();
}
