// frame_gate.js -- the page's side of the test build's pace
// (tests/web/frame_gate.cpp): window.veltmoorGate counts the frames shown
// and the OpenGL errors after each, and holds the program after the frame
// named by ?frame=N until window.veltmoorRelease() is called.
Module['veltmoorGateFrame'] = async function (rendererError, webglError) {
    var gate = window.veltmoorGate;
    if (!gate) {
        var asked = new URLSearchParams(location.search).get('frame');
        gate = window.veltmoorGate = {frames: 0, errors: [], holdAt: asked ? Number(asked) : 0,
                                      held: 0};
    }
    gate.frames++;
    if (rendererError || webglError) {
        gate.errors.push({frame: gate.frames, renderer: rendererError, webgl: webglError});
    }
    await Module['veltmoorNextFrame']();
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
};
