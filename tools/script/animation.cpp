// Animated WebP writing with libwebp's animation encoder. Each frame is
// copied into a WebPPicture (opaque), scaled by libwebp's own area-averaging
// rescaler when asked, and handed to the encoder with its timestamp; the
// encoder keeps only what changed since the previous frame.
#include "tools/script/animation.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Lossless at libwebp's middle effort. Measured on the `make animation`
// session at full size: level 5 gave 5.7 MB in 18 s, level 9 5.6 MB in
// 565 s, level 2 7.3 MB; lossy quality 90 gave 13 MB (the many thin lines
// are exactly what lossy coding spends its bits on) and blurred them.
constexpr int LOSSLESS_LEVEL = 5;
// A frame may not outlast this in the WebP format (24-bit milliseconds).
constexpr double MAX_MILLISECONDS = 16777215.0;

int ScaledSize(int size, float scale) {
  const long scaled = std::lround(static_cast<double>(size) * scale);
  return static_cast<int>(scaled < 1 ? 1 : scaled);
}

}  // namespace

AnimationWriter::~AnimationWriter() {
  Abandon();
}

bool AnimationWriter::Fail(const std::string& message, std::string* error) {
  if (error) *error = message;
  Abandon();
  return false;
}

bool AnimationWriter::Open(const std::string& path, int width, int height, float scale,
                           std::string* error) {
  Abandon();
  if (width <= 0 || height <= 0 || !(scale > 0.0f) || scale > 1.0f) {
    if (error) *error = "no frame size to record at";
    return false;
  }
  path_ = path;
  errno = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    const std::string why = errno ? std::strerror(errno) : "cannot be opened";
    path_.clear();  // nothing of ours to remove
    if (error) *error = "cannot write " + path + ": " + why;
    return false;
  }
  inWidth_ = width;
  inHeight_ = height;
  outWidth_ = ScaledSize(width, scale);
  outHeight_ = ScaledSize(height, scale);

  WebPAnimEncoderOptions options;
  if (!WebPAnimEncoderOptionsInit(&options)) return Fail("libwebp version mismatch", error);
  options.anim_params.loop_count = 0;  // for ever
  options.anim_params.bgcolor = 0xFF000000u;
  encoder_ = WebPAnimEncoderNew(outWidth_, outHeight_, &options);
  if (!encoder_) return Fail("the WebP encoder could not be made", error);
  frames_ = 0;
  lastMs_ = -1;
  return true;
}

int AnimationWriter::Milliseconds(double seconds) {
  double ms = std::round(seconds * 1000.0);
  if (!(ms >= 0.0)) ms = 0.0;
  ms = std::min(ms, static_cast<double>(std::numeric_limits<int>::max() / 2));
  // The format needs every frame to last at least 1 ms; frames closer than
  // that (tiny deltas) are pushed apart by the remainder.
  int value = static_cast<int>(ms);
  if (value <= lastMs_) value = lastMs_ + 1;
  return value;
}

bool AnimationWriter::AddFrame(const uint32_t* pixels, int width, int height, double seconds,
                               std::string* error) {
  if (!encoder_) {
    if (error) *error = "no recording is open";
    return false;
  }
  if (width != inWidth_ || height != inHeight_)
    return Fail("the frame size changed while recording", error);
  const int ms = Milliseconds(seconds);
  if (lastMs_ >= 0 && ms - lastMs_ > MAX_MILLISECONDS)
    return Fail("a frame lasts longer than a WebP frame can (4.6 hours)", error);

  WebPPicture picture;
  if (!WebPPictureInit(&picture)) return Fail("libwebp version mismatch", error);
  picture.use_argb = 1;
  picture.width = width;
  picture.height = height;
  if (!WebPPictureAlloc(&picture)) return Fail("out of memory for a frame", error);
  for (int y = 0; y < height; ++y) {
    const uint32_t* from = pixels + static_cast<size_t>(y) * width;
    uint32_t* to = picture.argb + static_cast<size_t>(y) * picture.argb_stride;
    // The screen is opaque whatever alpha the frame buffer kept.
    for (int x = 0; x < width; ++x) to[x] = from[x] | 0xFF000000u;
  }
  if ((outWidth_ != width || outHeight_ != height) &&
      !WebPPictureRescale(&picture, outWidth_, outHeight_)) {
    WebPPictureFree(&picture);
    return Fail("a frame could not be scaled", error);
  }

  WebPConfig config;
  if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, LOSSLESS_LEVEL)) {
    WebPPictureFree(&picture);
    return Fail("libwebp version mismatch", error);
  }
  const bool added = WebPAnimEncoderAdd(encoder_, &picture, ms, &config) != 0;
  WebPPictureFree(&picture);
  if (!added)
    return Fail(std::string("a frame could not be encoded: ") + WebPAnimEncoderGetError(encoder_),
                error);
  lastMs_ = ms;
  ++frames_;
  return true;
}

bool AnimationWriter::Finish(double endSeconds, std::string* error) {
  if (!encoder_) {
    if (error) *error = "no recording is open";
    return false;
  }
  if (frames_ == 0) return Fail("nothing was recorded: no frame was rendered", error);
  const int endMs = Milliseconds(endSeconds);
  if (endMs - lastMs_ > MAX_MILLISECONDS)
    return Fail("the last frame lasts longer than a WebP frame can (4.6 hours)", error);
  WebPData data;
  WebPDataInit(&data);
  if (!WebPAnimEncoderAdd(encoder_, nullptr, endMs, nullptr) ||
      !WebPAnimEncoderAssemble(encoder_, &data)) {
    const std::string why = WebPAnimEncoderGetError(encoder_);
    WebPDataClear(&data);
    return Fail("the animation could not be assembled: " + why, error);
  }
  const bool written = std::fwrite(data.bytes, 1, data.size, file_) == data.size;
  WebPDataClear(&data);
  const int closed = std::fclose(file_);
  file_ = nullptr;
  if (!written || closed != 0) {
    const std::string why = errno ? std::strerror(errno) : "write failed";
    return Fail("cannot write " + path_ + ": " + why, error);
  }
  WebPAnimEncoderDelete(encoder_);
  encoder_ = nullptr;
  path_.clear();
  return true;
}

void AnimationWriter::Abandon() {
  if (encoder_) WebPAnimEncoderDelete(encoder_);
  encoder_ = nullptr;
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!path_.empty()) std::remove(path_.c_str());
  path_.clear();
  frames_ = 0;
  lastMs_ = -1;
}
