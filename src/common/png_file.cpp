#include "common/png_file.h"

#include <png.h>

#include <cstring>

namespace qa98 {

std::string encodeRgbPng(std::span<const std::uint8_t> rgb, int width, int height) {
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    return {};
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // The first call measures, the second writes.
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return {};
  }
  std::string bytes(size, '\0');
  if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return {};
  }
  bytes.resize(size);
  return bytes;
}

bool writeRgbPng(const std::filesystem::path& path, std::span<const std::uint8_t> rgb, int width,
                 int height, std::string& error, Overwrite overwrite) {
  const std::string bytes = encodeRgbPng(rgb, width, height);
  if (bytes.empty()) {
    error = "picture of the wrong size for " + path.string();
    return false;
  }
  // Whole or not at all: a picture is never seen half written, and a failure leaves an older
  // file as it was.
  const FileWriteResult written = writeFileAtomically(path, bytes, overwrite);
  if (!written.succeeded()) {
    error = path.string() + ": " + written.reason;
    return false;
  }
  return true;
}

}  // namespace qa98
