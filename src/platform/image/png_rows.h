// A PNG file's own compressed rows for a printed page: where they lie in the
// file, read again from it when the page's document is finished, and
// checked against the chunks' checksums and the file's identity as they
// were when the picture was read.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/gfx/page_image_stream.h"
#include "platform/image/image.h"

namespace platform {

// The rows of the PNG open as `file` (at `path`), whose decoding gave
// `decoded`, when a page can take them as they are: 8 bits a sample, grey,
// colour or palette, not interlaced, no transparency. Null otherwise or when
// the file's chunks do not hold together. Moves the file's position.
std::shared_ptr<const PageImageStream> PngRowsOf(std::FILE* file, const std::string& path,
                                                 const Image& decoded);

}  // namespace platform
