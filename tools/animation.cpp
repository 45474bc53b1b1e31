#include "tools/animation.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <cstdio>
#include <memory>

#include "harness/files.h"

namespace {

std::vector<std::uint8_t> rgbOf(const Picture& frame) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(frame.pixels.size() * 3);
  for (std::uint32_t pixel : frame.pixels)
    rgb.insert(rgb.end(), {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                           static_cast<std::uint8_t>(pixel)});
  return rgb;
}

// Lossless, on one thread, so that the same frames give the same bytes on
// every run. For lossless pictures quality and method set the effort: the
// middle ones make files within a tenth of the most thorough effort's in a
// twentieth of its time.
WebPConfig losslessConfig() {
  WebPConfig config;
  WebPConfigInit(&config);
  config.lossless = 1;
  config.quality = 50;
  config.method = 3;
  config.exact = 1;
  config.thread_level = 0;
  return config;
}

bool addFrame(WebPAnimEncoder* encoder, const Picture& frame, int timestamp, const WebPConfig& config) {
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) return false;
  picture.use_argb = 1;
  picture.width = frame.width;
  picture.height = frame.height;
  const std::vector<std::uint8_t> rgb = rgbOf(frame);
  const bool added = WebPPictureImportRGB(&picture, rgb.data(), frame.width * 3) &&
                     WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
  WebPPictureFree(&picture);
  return added;
}

}  // namespace

std::string writeAnimation(const std::string& path, const std::vector<Picture>& frames, int frameMilliseconds) {
  const std::string notEncoded = "the animation could not be encoded";
  if (frames.empty()) return notEncoded;
  WebPAnimEncoderOptions options;
  if (!WebPAnimEncoderOptionsInit(&options)) return notEncoded;
  options.anim_params.loop_count = 0;
  // Each frame may be stored as the difference from the one before.
  options.allow_mixed = 0;
  options.kmin = 9;
  options.kmax = 17;
  const std::unique_ptr<WebPAnimEncoder, void (*)(WebPAnimEncoder*)> encoder(
      WebPAnimEncoderNew(frames.front().width, frames.front().height, &options), WebPAnimEncoderDelete);
  if (encoder == nullptr) return notEncoded;
  const WebPConfig config = losslessConfig();
  int timestamp = 0;
  for (const Picture& frame : frames) {
    if (!addFrame(encoder.get(), frame, timestamp, config)) return notEncoded;
    timestamp += frameMilliseconds;
  }
  WebPData data;
  WebPDataInit(&data);
  if (!WebPAnimEncoderAdd(encoder.get(), nullptr, timestamp, nullptr) ||
      !WebPAnimEncoderAssemble(encoder.get(), &data))
    return notEncoded;
  const std::string why = writeWholeFile(path, data.bytes, data.size);
  WebPDataClear(&data);
  return why;
}
