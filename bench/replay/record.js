// record.js -- put into the program's page before its own scripts
// (bench/web_replay.js): every call the page makes on its WebGL 2 context,
// from getContext on, kept in window.veltmoorRecord as [name, arguments]
// with WebGL objects as {o: id} and the bytes a call reads as {b: chunk,
// t: type} (chunks in window.veltmoorRecord.chunks), until record.stop().
(function () {
    const record = {attributes: null, calls: [], chunks: [], on: true};
    window.veltmoorRecord = record;
    const ids = new Map();
    let nextId = 1;
    const idOf = (object) => {
        if (!ids.has(object)) {
            ids.set(object, nextId++);
        }
        return ids.get(object);
    };
    // The bytes of view from element offset, count elements (all when none).
    const chunk = (view, offset = 0, count = undefined) => {
        const end = count === undefined ? view.length : offset + count;
        const bytes = new Uint8Array(view.buffer, view.byteOffset + offset * view.BYTES_PER_ELEMENT,
                                     (end - offset) * view.BYTES_PER_ELEMENT).slice();
        record.chunks.push(bytes);
        return {b: record.chunks.length - 1, t: view.constructor.name};
    };
    const kChannels = {0x1907: 3, 0x1908: 4, 0x1909: 1, 0x190A: 2, 0x1906: 1};
    let unpackAlignment = 4;
    // The arguments as the replay needs them: where a call reads a part of
    // a larger view (emscripten hands the whole heap with an offset), only
    // that part.
    const encode = (name, args) => {
        args = [...args];
        if (name === 'pixelStorei' && args[0] === 0x0CF5) {
            unpackAlignment = args[1];
        }
        const last = args.length - 1;
        for (let i = 0; i < args.length; i++) {
            const a = args[i];
            if (!ArrayBuffer.isView(a)) {
                continue;
            }
            if (name === 'readPixels') { // x, y, width, height, format, type, view[, offset]
                args[i] = {out: a.constructor.name, n: Math.min(a.length, args[2] * args[3] * 4)};
                args.length = i + 1;
                break;
            }
            if (name === 'bufferData') { // target, view, usage[, offset, length]
                args[1] = chunk(a, args[3] || 0, args[4] || undefined);
                args.length = 3;
                break;
            }
            if (name === 'texImage2D' || name === 'texSubImage2D') {
                const width = args[name === 'texImage2D' ? 3 : 4];
                const height = args[name === 'texImage2D' ? 4 : 5];
                const row = width * (kChannels[args[i - 2]] || 4);
                const bytes = (height - 1) * Math.ceil(row / unpackAlignment) * unpackAlignment + row;
                args[i] = chunk(a, i < last ? args[i + 1] : 0, bytes / a.BYTES_PER_ELEMENT);
                args.length = i + 1;
                break;
            }
            if (i + 2 <= last && typeof args[i + 1] === 'number') {
                args[i] = chunk(a, args[i + 1], args[i + 2] || undefined);
                args.length = i + 1;
                break;
            }
            if (a.byteLength > (1 << 20)) {
                throw new Error(`record.js: ${name} reads a whole heap`);
            }
            args[i] = chunk(a);
        }
        return args.map((a) => (a && typeof a === 'object' && !('b' in a) && !('out' in a))
                                   ? {o: idOf(a)} : a);
    };
    const proto = WebGL2RenderingContext.prototype;
    for (const name of Object.getOwnPropertyNames(proto)) {
        const descriptor = Object.getOwnPropertyDescriptor(proto, name);
        if (typeof descriptor.value !== 'function' || name === 'constructor') {
            continue;
        }
        const original = descriptor.value;
        proto[name] = function (...args) {
            const call = record.on ? [name, encode(name, args)] : null;
            const result = original.apply(this, args);
            if (call) {
                if (result && typeof result === 'object' && !ArrayBuffer.isView(result) &&
                    !Array.isArray(result) && name !== 'getContextAttributes' &&
                    name !== 'getExtension') {
                    call.push(idOf(result));
                }
                record.calls.push(call);
            }
            return result;
        };
    }
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, attributes) {
        if (type === 'webgl2' && record.on) {
            record.attributes = attributes || {};
            record.width = this.width;
            record.height = this.height;
        }
        return getContext.call(this, type, attributes);
    };
    // The canvas's size as the page sets it, in its place among the calls.
    for (const side of ['width', 'height']) {
        const property = Object.getOwnPropertyDescriptor(HTMLCanvasElement.prototype, side);
        Object.defineProperty(HTMLCanvasElement.prototype, side, {
            get: property.get,
            set(value) {
                if (record.on) {
                    record.calls.push(['@' + side, [value]]);
                }
                property.set.call(this, value);
            },
        });
    }
    record.stop = () => {
        record.on = false;
    };
})();
