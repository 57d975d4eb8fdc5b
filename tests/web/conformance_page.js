// conformance_page.js -- the page's side of the conformance driver: the
// runner's arguments ("web" or "web-firefox" and the cases named by ?case=A,B in the page's
// address), and each request handed to window.veltmoorConformanceAsk, which
// the test provides; 1 when it answers "ok".
// The web port in Firefox is "web-firefox", which has the web port's known
// differences and one of its own.
Module['arguments'] = [/Firefox\//.test(navigator.userAgent) ? 'web-firefox' : 'web'].concat(
    (new URLSearchParams(location.search).get('case') || '').split(',').filter(Boolean));
Module['veltmoorAsk'] = async function (request) {
    return (await window.veltmoorConformanceAsk(request)) === 'ok' ? 1 : 0;
};
