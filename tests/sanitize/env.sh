# shellcheck shell=bash
# env.sh -- source it before running the tests or the program of a
# VELTMOOR_SANITIZE build: sets the sanitizer options every process inherits.
#
# Mesa unloads its driver (swrast_dri.so) when the display is closed, and
# LeakSanitizer, no longer able to scan the driver's globals, then reports
# every block they held as lost. Preloading the driver keeps it mapped so
# those blocks stay reachable, without a suppression for Mesa.

sanitize_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# LeakSanitizer's section of the suppressions, written whole and then moved
# into place so that runs side by side never read half a file.
lsan_supp=${TMPDIR:-/tmp}/veltmoor-lsan-$(id -u).supp
sed -n '/^\[lsan\]/,/^\[/{/^\[/d;p}' "$sanitize_dir/suppressions.txt" >"$lsan_supp.$$"
mv -f "$lsan_supp.$$" "$lsan_supp"

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$lsan_supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mesa_driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n1 || true)
if [ -n "$mesa_driver" ]; then
    export LD_PRELOAD=$mesa_driver${LD_PRELOAD:+:$LD_PRELOAD}
fi
unset sanitize_dir mesa_driver lsan_supp
