/*
 * Decodes a whole WebP animation from memory into pictures of 0xRRGGBB pixels, dropping alpha and
 * the timestamps; a frame that fails to decode ends the loop, and the frames before it are kept.
 */
#include "tests/window/animation_reader.h"

#include <webp/demux.h>

#include "harness/files.h"

Animation readAnimation(const std::string& path) {
  const std::string bytes = readFile(path);
  // Only points into bytes, which must stay unchanged until the decoder is deleted.
  WebPData data = {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return {};
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  if (decoder == nullptr) return {};
  WebPAnimInfo info;
  Animation animation;
  if (WebPAnimDecoderGetInfo(decoder, &info)) {
    animation.width = static_cast<int>(info.canvas_width);
    animation.height = static_cast<int>(info.canvas_height);
    std::uint8_t* rgba = nullptr;
    int timestamp = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder) && WebPAnimDecoderGetNext(decoder, &rgba, &timestamp)) {
      Picture frame;
      frame.width = animation.width;
      frame.height = animation.height;
      const std::size_t pixels = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
      // The decoder owns rgba and reuses it for the next frame, so the pixels are copied: bytes
      // 255, 128, 0 become 0xFF8000.
      for (std::size_t i = 0; i < pixels; ++i)
        frame.pixels.push_back(std::uint32_t{rgba[4 * i]} << 16 | std::uint32_t{rgba[4 * i + 1]} << 8 |
                               rgba[4 * i + 2]);
      animation.frames.push_back(std::move(frame));
    }
  }
  WebPAnimDecoderDelete(decoder);
  return animation;
}
