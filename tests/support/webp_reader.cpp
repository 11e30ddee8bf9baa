// WebPAnimDecoder gives each frame composed onto the canvas, with the time
// it ends; durations are the differences.
#include "tests/support/webp_reader.h"

#include <webp/demux.h>

#include <fstream>
#include <iterator>

// Clears the output first, so a failed call never leaves data from an earlier call; when a frame
// fails to decode, the frames before it stay in the output and the call returns false.
bool DecodeAnimation(const std::string& path, DecodedAnimation* animation, std::string* error) {
  *animation = DecodedAnimation();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot be opened";
    return false;
  }
  // The decoder reads these bytes in place, and libwebp requires them to stay unchanged while the
  // decoder lives, so the string must outlive the WebPAnimDecoderDelete below.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  WebPData data = {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) {
    *error = "libwebp version mismatch";
    return false;
  }
  options.color_mode = MODE_BGRA;  // little-endian 0xAARRGGBB words
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  if (!decoder) {
    *error = path + ": not an animated WebP";
    return false;
  }
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(decoder, &info);
  animation->width = static_cast<int>(info.canvas_width);
  animation->height = static_cast<int>(info.canvas_height);
  animation->loopCount = static_cast<int>(info.loop_count);
  // Every buffer GetNext hands back is the whole composed canvas, width times height words, not
  // just the area the frame changed.
  const size_t pixels = static_cast<size_t>(info.canvas_width) * info.canvas_height;
  int previous = 0;
  bool ok = true;
  while (WebPAnimDecoderHasMoreFrames(decoder)) {
    uint8_t* buffer = nullptr;
    int end = 0;
    // The decoder owns the buffer and reuses it on the next call, so each frame is copied out at
    // once; end is the frame's end time in milliseconds.
    if (!WebPAnimDecoderGetNext(decoder, &buffer, &end)) {
      *error = path + ": a frame does not decode";
      ok = false;
      break;
    }
    const uint32_t* words = reinterpret_cast<const uint32_t*>(buffer);
    animation->frames.emplace_back(words, words + pixels);
    // The end times become durations: frames ending at 100 and 250 ms give durations 100 and 150.
    animation->durations.push_back(end - previous);
    previous = end;
  }
  // Reached on success and after a failed frame alike, so the decoder is freed on both paths.
  WebPAnimDecoderDelete(decoder);
  return ok;
}
