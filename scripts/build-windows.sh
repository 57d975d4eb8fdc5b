#!/usr/bin/env bash
# build-windows.sh [NATIVE_BUILD [WINDOWS_BUILD]] -- cross-builds the Windows
# program from Linux: first the native image and icon generators (in ./build
# by default), then veltmoor.exe with the mingw-w64 toolchain (in
# ./build-windows by default), statically linked, with its icon, version and
# manifest, and the release folder and zip beside it. Prints the DLLs the
# program imports, which must all be the system's own.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
native=$(realpath -m "${1:-$root/build}")
windows=$(realpath -m "${2:-$root/build-windows}")
jobs=$(nproc)

"$root/scripts/deps.sh" run windows
if [ ! -f "$native/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$native" -DBUILD_TESTING=OFF
fi
cmake --build "$native" -j"$jobs" --target veltmoor-images veltmoor-icon

cmake -S "$root" -B "$windows" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DVELTMOOR_NATIVE_BUILD="$native"
cmake --build "$windows" -j"$jobs"

exe=$(echo "$windows"/veltmoor-*-windows-x64/veltmoor.exe)
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | sort -f)
echo "$exe imports:" $imports
system_dlls=" GDI32.dll GLU32.dll KERNEL32.dll msvcrt.dll OPENGL32.dll USER32.dll "
for dll in $imports; do
    if [[ "$system_dlls" != *" $dll "* ]]; then
        echo "build-windows.sh: $exe needs $dll, which Windows does not have" >&2
        exit 1
    fi
done
echo "Release: $(echo "$windows"/veltmoor-*-windows-x64.zip)"
