#pragma once
#include <string>

#include "platform/render/Image.h"

namespace Engine {

// PNG files to and from Images (screenshots, test references, tools).
namespace ImageFile {
// Writes the image as an RGBA PNG; false with a reason naming the file when it cannot.
bool SavePng(const Image& image, const std::string& path, std::string& error);
// Reads any PNG as RGBA; false with a reason naming the file when it cannot.
bool LoadPng(const std::string& path, Image& out, std::string& error);
}  // namespace ImageFile

}  // namespace Engine
