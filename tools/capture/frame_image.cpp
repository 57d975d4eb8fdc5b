// frame_image.cpp -- the harness's read-back frame as a top-row-first picture.

#include "tools/capture/frame_image.h"

#include "tools/harness/frame_harness.h"

RgbImage ReadFrameImage(int width, int height) {
    return FromBottomRowFirst(ReadColorBuffer(width, height), width, height);
}
