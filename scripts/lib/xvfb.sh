# shellcheck shell=bash
# xvfb.sh -- sourced by the scripts that run the program on a private X
# server (run.sh, memcheck.sh, soak.sh, bench.sh).
#
# start_xvfb SCREEN [LOG] starts Xvfb on a display number it picks itself,
# with one screen of SCREEN (e.g. 1280x1024x24) and its messages in LOG
# (default: none kept), and waits up to 10 s for it. Then DISPLAY names it
# and XVFB_PID is its process, which the caller ends in its own EXIT trap.
# Returns 1, with a message, when the server does not start.

start_xvfb() {
    local screen=$1 log=${2:-/dev/null} displayfile
    displayfile=$(mktemp)
    # -noreset: the server keeps running between the clients of a script.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$displayfile" 2>"$log" &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$displayfile" ] && break
        sleep 0.1
    done
    if [ ! -s "$displayfile" ]; then
        rm -f "$displayfile"
        kill "$XVFB_PID" 2>/dev/null || true
        echo "$(basename "$0"): the virtual X server did not start" >&2
        return 1
    fi
    DISPLAY=":$(head -n1 "$displayfile")"
    export DISPLAY
    rm -f "$displayfile"
}
