// frame_image.h -- the frame the headless harness drew, as a picture.
#pragma once

#include "tools/capture/png_file.h"

// The current colour buffer of the harness's context, turned top row first.
RgbImage ReadFrameImage(int width, int height);
