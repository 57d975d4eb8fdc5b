// web_start.js -- the program's start and end in the page (the site and
// its test build; after web_page.js): main() is called once the images are
// in place, and once it has returned, the page says that the program has
// ended, with its exit code in window.veltmoorExitCode.

// The page calls main() itself, so as to learn what it returns: the program
// waits for the page inside its loop, and a main() that waits returns only
// to an asynchronous call.
Module['noInitialRun'] = true;
Module['onRuntimeInitialized'] = function () {
    // The page has no command line: argc 0, and an argv that holds only its
    // closing null pointer.
    ccall('main', 'number', ['number', 'array'], [0, [0, 0, 0, 0]], {async: true})
        .then(veltmoorEnded);
};

// The program has ended: the canvas, back in its place in the page, keeps
// its last frame and the page says so, with a way to start it again.
function veltmoorEnded(exitCode) {
    if (veltmoorTitleWaiting !== null) {
        document.title = veltmoorTitleWaiting;
        veltmoorTitleWaiting = null;
    }
    window.veltmoorExitCode = exitCode;
    veltmoorLeaveFullscreen();
    veltmoorFirstFrame();
    veltmoorFollowFocus();
    // Nothing is left to fly or to take fullscreen.
    ['fullscreen', 'touch-keys'].forEach(function (id) {
        var control = document.getElementById(id);
        if (control) {
            control.hidden = true;
            control.style.display = 'none';
        }
    });
    var notice = document.getElementById('ended');
    if (!notice) {
        notice = document.createElement('p');
        notice.id = 'ended';
        notice.textContent = 'Veltmoor has ended. ';
        var again = document.createElement('button');
        again.textContent = 'Start again';
        again.addEventListener('click', function () {
            location.reload();
        });
        notice.appendChild(again);
        document.body.appendChild(notice);
    }
    notice.hidden = false;
    var button = notice.querySelector('button');
    if (button && veltmoorNoWebGL2) {
        // Started again, it would fail the same way.
        button.hidden = true;
    } else if (button) {
        button.focus();
    }
}
