/*
 * Writes and reads PNG files through stb, always as four 8-bit channels, and reports failure by
 * returning false with a message in the error string.
 */
#include "platform/render/ImageFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

// Static linkage keeps these copies private to this file.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Engine::ImageFile {

bool SavePng(const Image& image, const std::string& path, std::string& error) {
  if (image.Width() <= 0 || image.Height() <= 0) {
    error = "the picture for '" + path + "' is empty";
    return false;
  }
  std::error_code ec;
  // A bare file name has no parent and goes to the working folder. The error_code overload keeps a
  // failed lookup from throwing; it just counts as a missing folder.
  auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
    error = "the folder of '" + path + "' does not exist";
    return false;
  }
  // Widens single-channel images, so the row stride below is width * 4 for both formats.
  const std::vector<uint8_t> rgba = image.ToRgba8();
  if (!stbi_write_png(path.c_str(), image.Width(), image.Height(), 4, rgba.data(), image.Width() * 4)) {
    error = "'" + path + "' cannot be written" + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    return false;
  }
  return true;
}

bool LoadPng(const std::string& path, Image& out, std::string& error) {
  int w = 0, h = 0, n = 0;
  // The last argument asks for four channels whatever the file holds; n receives the file's own
  // count. On failure the output image is left untouched.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    error = "'" + path + "' is not a readable PNG: " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return false;
  }
  out.Resize(w, h);
  std::memcpy(out.MutablePixels().data(), data, static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
  // The buffer belongs to stb and is released once its pixels are copied.
  stbi_image_free(data);
  return true;
}

}  // namespace Engine::ImageFile
