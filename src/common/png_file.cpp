#include "common/png_file.h"

#include <png.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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
                 int height, std::string& error) {
  const std::string bytes = encodeRgbPng(rgb, width, height);
  if (bytes.empty()) {
    error = "picture of the wrong size for " + path.string();
    return false;
  }
  // Written whole under a hidden temporary name beside it, then renamed over the target: a
  // picture is never seen half written, and a failure leaves an older file as it was.
  std::filesystem::path directory = path.parent_path();
  if (directory.empty()) directory = ".";
  std::string temporary = (directory / ("." + path.filename().string() + ".XXXXXX")).string();
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) {
    error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  // mkstemp makes the file for its owner alone; a picture gets the mode any new file gets.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(descriptor, 0666 & ~mask);
  int failure = 0;
  for (std::size_t written = 0; written < bytes.size() && failure == 0;) {
    const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      failure = count < 0 ? errno : EIO;
    } else {
      written += static_cast<std::size_t>(count);
    }
  }
  if (::close(descriptor) != 0 && failure == 0) failure = errno;
  if (failure == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
  if (failure != 0) {
    error = "cannot write " + path.string() + ": " + std::strerror(failure);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace qa98
