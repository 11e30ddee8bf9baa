// Reading an animated WebP back for the tests, with libwebp's own animation
// decoder: canvas size, loop count, and every frame as shown (whole canvas,
// 0xAARRGGBB) with how long it stays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DecodedAnimation {
  int width = 0;
  int height = 0;
  int loopCount = -1;  // 0: for ever
  std::vector<std::vector<uint32_t>> frames;
  std::vector<int> durations;  // milliseconds, one per frame
};

// False with a message when the file is missing or not an animated WebP.
bool DecodeAnimation(const std::string& path, DecodedAnimation* animation, std::string* error);
