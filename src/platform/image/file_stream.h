// A picture file's own bytes for a printed page: a JPEG whole, a PNG's
// compressed rows. Only where they lie is kept; they are read again from the
// file when the page's document is finished, and checked against their
// checksums and the file's identity as they were when the picture was read,
// so the page holds exactly what was decoded or the job fails.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/page_image_stream.h"
#include "platform/image/image.h"
#include "platform/image/image_input.h"

namespace platform {

// The rows of the PNG open as `file` (at `path`), whose decoding gave
// `decoded` from the image data chunks `stream` (a whole zlib stream, as
// DecodePng hands it on), when a page can take them as they are: 8 bits a
// sample, grey, colour or palette, not interlaced, no transparency. Null
// otherwise, and when `stream` is empty.
std::shared_ptr<const PageImageStream> PngRowsOf(std::FILE* file, const std::string& path,
                                                 const Image& decoded,
                                                 std::vector<InputChunk> stream);

// The JPEG open as `file` (at `path`), whose decoding gave `decoded` (its
// rows as coded), when a page can take it as it is: an 8-bit Huffman-coded
// frame (baseline, extended, progressive) of grey or colour. CMYK is left
// out, because a page's reader takes it as plain ink while Adobe writes it
// inverted. Null otherwise. Moves the file's position.
std::shared_ptr<const PageImageStream> JpegFileOf(std::FILE* file, const std::string& path,
                                                  const Image& decoded);

}  // namespace platform
