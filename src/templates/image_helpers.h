// Helpers between cover images and templates: the image type of a file, the
// quarter turn of landscape covers and the choice of a template by shape.
#pragma once

#include <string>
#include <string_view>

#include "platform/image/kit.h"

// Image type codes, also the format ids of the image loader.
constexpr int IMAGE_TYPE_BMP = 1;
constexpr int IMAGE_TYPE_GIF = 2;
constexpr int IMAGE_TYPE_JPG = 3;
constexpr int IMAGE_TYPE_PNG = 4;
constexpr int IMAGE_TYPE_UNKNOWN = 99999;

// By the text after the path's last "." (bmp, gif, jpg, jpeg, png in any case).
int GetImageType(std::wstring_view path);

// The part of the path after its last "/"; empty for a path without one.
std::wstring GetFileNamePart(std::wstring_view path);

// Turns a landscape cover upright: a quarter turn clockwise when
// IsAutoRotateShape holds for it.
void AutoRotateImage(CxImage& image);

// AutoDetectTemplateForShape for the picture's size.
int AutoDetectTemplate(const CxImage& image);

// True for a picture whose height-to-width ratio is within 0.05 of 0.673,
// 0.55 or 0.5: a landscape cover that AutoRotateImage turns upright.
bool IsAutoRotateShape(int pixelWidth, int pixelHeight);

// The index of the template marked for automatic detection whose
// height-to-width ratio is closest to the picture's (the first on a tie); 0
// when none is marked or the picture has no width; -1 for an empty list.
int AutoDetectTemplateForShape(int pixelWidth, int pixelHeight);
