// The benchmark's input pictures, written once into a folder.
#pragma once

#include <string>

namespace image_bench {

// A photograph-like picture: smooth gradients with fine noise, so that the
// encoders produce files of a real scan's size.
bool WriteJpeg(const std::string& path, int width, int height);
bool WritePng(const std::string& path, int width, int height);
// The JPEG `from` as a phone writes it: with an EXIF block giving the
// orientation the reader applies (6: a quarter turn clockwise, 3: a half).
bool WriteOrientedCopy(const std::string& from, const std::string& to, char orientation);

}  // namespace image_bench
