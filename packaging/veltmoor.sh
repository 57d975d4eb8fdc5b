#!/bin/sh
# Starts Veltmoor in the folder that holds its images, from wherever it is
# called; the program reads them from its working directory.
here=$(dirname "$(readlink -f "$0")")
cd "$here/../share/veltmoor" || exit 1
exec "$here/../libexec/veltmoor/veltmoor"
