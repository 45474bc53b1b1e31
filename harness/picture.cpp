/*
 * Turns packed pixels into PNG files and reads them back from PNG or PPM, and counts the lit ones.
 * Saving encodes the whole PNG in memory before writeWholeFile sees it, so a failed encoding
 * leaves the target path untouched. Both loaders fill in their result only after all bytes are
 * read, and return the 0 × 0 picture otherwise.
 */
#include "harness/picture.h"

#include <png.h>

#include "harness/files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

// The brightest channel decides: 0x000800 is lit, 0x070707 is not.
bool isLit(std::uint32_t pixel) {
  return std::max({pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF}) >= 8;
}

int litPixels(const Picture& picture) {
  return static_cast<int>(std::count_if(picture.pixels.begin(), picture.pixels.end(), isLit));
}

namespace {

void appendToBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::vector<png_byte>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

}  // namespace

std::string Picture::savePng(const std::string& path) const {
  std::vector<png_byte> encoded;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // An error in a later libpng call jumps back here with setjmp returning non-zero, so one branch
  // cleans up for them all.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return "the picture could not be encoded";
  }
  png_set_write_fn(png, &encoded, appendToBytes, nullptr);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = at(x, y);
      // The casts keep the low 8 bits: 0x123456 becomes the bytes 0x12, 0x34, 0x56.
      row[x * 3] = static_cast<png_byte>(pixel >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(pixel >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(pixel);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return writeWholeFile(path, encoded.data(), encoded.size());
}

Picture Picture::loadPng(const std::string& path) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // libpng converts grey, palette and alpha pictures to this format. It must be set before
  // PNG_IMAGE_SIZE, which counts the bytes by it.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  Picture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(bytes.size() / 3);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = static_cast<std::uint32_t>(bytes[3 * i]) << 16 |
                        static_cast<std::uint32_t>(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
  return picture;
}

Picture Picture::loadPpm(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string magic;
  int width = 0;
  int height = 0;
  int maximum = 0;
  file >> magic >> width >> height >> maximum;
  // A single byte of white space ends the header. Skipping more could swallow pixel bytes that
  // happen to look like white space.
  file.get();
  Picture picture;
  if (magic != "P6" || maximum != 255 || width <= 0 || height <= 0) return picture;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  // A file shorter than its header promises is refused whole.
  if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return picture;
  picture.width = width;
  picture.height = height;
  for (std::size_t i = 0; i < bytes.size(); i += 3)
    picture.pixels.push_back(std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
  return picture;
}
