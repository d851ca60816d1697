// The benchmark's input pictures, written once into a folder.
#pragma once

#include <string>

namespace image_bench {

// A photograph-like picture: smooth gradients with fine noise, so that the
// encoders produce files of a real scan's size.
bool WriteJpeg(const std::string& path, int width, int height);
bool WritePng(const std::string& path, int width, int height);

}  // namespace image_bench
