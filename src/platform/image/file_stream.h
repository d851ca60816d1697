// A picture file's own bytes for a printed page: a JPEG whole, a PNG's
// compressed rows. Only where they lie is kept; they are read again from the
// file when the page's document is finished, and checked against their
// checksums and the file's identity as it was when the file was opened for
// the decoding, so the page holds exactly what was decoded or the job fails.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/page_image_stream.h"
#include "platform/image/image.h"
#include "platform/image/image_input.h"

namespace platform {

// What tells a file apart from any other and from itself changed: any write,
// truncation, rename over it or change of its times moves its change time.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};
    bool operator==(const FileIdentity& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// The identity of the file open as `fd`; false when it cannot be had.
bool IdentityOf(int fd, FileIdentity& identity);

// The rows of the PNG open as `file` (at `path`, `opened` before it was
// decoded), whose decoding gave
// `decoded` from the image data chunks `stream` (a whole zlib stream, as
// DecodePng hands it on), when a page can take them as they are: 8 bits a
// sample, grey, colour or palette, not interlaced, no transparency. Null
// otherwise, and when `stream` is empty.
std::shared_ptr<const PageImageStream> PngRowsOf(std::FILE* file, const std::string& path,
                                                 const FileIdentity& opened, const Image& decoded,
                                                 std::vector<InputChunk> stream);

// The JPEG open as `file` (at `path`, `opened` before it was decoded),
// whose decoding gave `decoded` (its rows as coded), when a page can take it
// as it is: an 8-bit Huffman-coded frame (baseline, extended, progressive)
// of grey or colour. CMYK is left out, because a page's reader takes it as
// plain ink while Adobe writes it inverted. Null otherwise, and when the
// file is no longer as it was opened. Moves the file's position.
std::shared_ptr<const PageImageStream> JpegFileOf(std::FILE* file, const std::string& path,
                                                  const FileIdentity& opened, const Image& decoded);

#ifdef PLAKATO_TEST_HOOKS
// Test builds only: `run` is called with the file's path each time a
// picture file has been decoded, before its own bytes are kept for a page,
// so that a test can change the file there. Empty: nothing is called.
void SetDecodedFileHookForTests(std::function<void(const std::string& path)> run);
void DecodedFileHookForTests(const std::string& path);
#endif

}  // namespace platform
