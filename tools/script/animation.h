// Animated WebP output for the scripted runner: rendered frames go in one at
// a time with the moment they were shown, the file comes out at Finish.
// Frames are encoded as they arrive (libwebp's WebPAnimEncoder), so a long
// recording never holds more than the encoder's few frames in memory.
//
// Encoding is lossless: the faint tours (alpha 16 on black, a few levels of
// brightness) are the picture, and lossy WebP's colour subsampling blurs
// them into the background (see the README's "How to use it").
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct WebPAnimEncoder;

class AnimationWriter {
 public:
  AnimationWriter() = default;
  ~AnimationWriter();
  AnimationWriter(const AnimationWriter&) = delete;
  AnimationWriter& operator=(const AnimationWriter&) = delete;

  // Creates (truncates) the file at once, so that a path that cannot be
  // written is known before anything is recorded, and prepares an encoder
  // for frames of width x height scaled by `scale` (0 < scale <= 1; the
  // size rounds to whole pixels, at least one). The animation loops.
  bool Open(const std::string& path, int width, int height, float scale, std::string* error);
  bool IsOpen() const { return encoder_ != nullptr; }

  // One frame of 0xAARRGGBB pixels, rows top down, in the size given to
  // Open (alpha is ignored: the screen is opaque). `seconds` is when it
  // appeared, counted from the start of the recording; every frame stays
  // until the next one appears. Identical consecutive frames become one
  // longer frame.
  bool AddFrame(const uint32_t* pixels, int width, int height, double seconds, std::string* error);
  int FramesAdded() const { return frames_; }

  // Ends the last frame at `endSeconds`, writes the file and closes it.
  // Without frames nothing can be written: the file is removed and false
  // returned. After a failure the partial file is removed.
  bool Finish(double endSeconds, std::string* error);
  // Drops the recording and removes the file.
  void Abandon();

  int OutputWidth() const { return outWidth_; }
  int OutputHeight() const { return outHeight_; }

 private:
  int Milliseconds(double seconds);
  bool Fail(const std::string& message, std::string* error);

  std::string path_;
  std::FILE* file_ = nullptr;
  WebPAnimEncoder* encoder_ = nullptr;
  int inWidth_ = 0, inHeight_ = 0;
  int outWidth_ = 0, outHeight_ = 0;
  int frames_ = 0;
  int lastMs_ = -1;
};
