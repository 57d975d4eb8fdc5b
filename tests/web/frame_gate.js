// frame_gate.js -- the page's side of the test build's pace
// (tests/web/frame_gate.cpp): window.veltmoorGate counts the frames shown
// and the OpenGL errors after each, when the first was shown and how long
// the program took for each, and holds the program after the frame
// named by ?frame=N until window.veltmoorRelease() is called.
Module['veltmoorGateFrame'] = async function (rendererError, webglError) {
    var gate = window.veltmoorGate;
    if (!gate) {
        var asked = new URLSearchParams(location.search).get('frame');
        gate = window.veltmoorGate = {frames: 0, errors: [], holdAt: asked ? Number(asked) : 0,
                                      held: 0, frameMs: []};
    }
    var now = performance.now();
    if (gate.resumedAt !== undefined) {
        gate.frameMs.push(now - gate.resumedAt); // the program's own time for this frame
    }
    gate.frames++;
    if (rendererError || webglError) {
        gate.errors.push({frame: gate.frames, renderer: rendererError, webgl: webglError});
    }
    if (gate.frames === 1) {
        // One pixel of the first frame read back: done once WebGL has drawn it.
        GL.currentContext.GLctx.readPixels(0, 0, 1, 1, 0x1908, 0x1401, new Uint8Array(4));
        gate.firstReadAt = performance.now();
    }
    await Module['veltmoorNextFrame']();
    if (gate.frames === 1) {
        gate.firstShownAt = performance.now();
    }
    if (gate.frames === gate.holdAt) {
        await new Promise(function (resolve) {
            window.veltmoorRelease = function (next) {
                gate.holdAt = next || 0;
                resolve();
            };
            gate.held = gate.frames;
        });
        gate.held = 0;
    }
    gate.resumedAt = performance.now();
};
