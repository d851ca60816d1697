// Puts the pictures of a printed page's draft in their places: each
// placeholder object (page_image_stream.h) is replaced by its picture's own
// dictionary and bytes, and the cross-reference table is written again with
// the objects' new places.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/gfx/page_image_stream.h"

namespace platform {

using PagePictures = std::map<std::uint64_t, std::shared_ptr<const PageImageStream>>;

// Writes `draft` to `out` with the placeholders of `pictures` (by id)
// filled in. The draft must end in a classic cross-reference table, as
// Cairo writes one for PDF 1.4: a draft with a cross-reference stream
// (PDF 1.5 and later) is refused, as is anything else not laid out as
// expected, and a document whose objects would lie past the ten digits of
// the table's entries. False with `error` set (nothing usable in `out`) on
// any fault.
bool PlacePictures(const std::string& draft, const PagePictures& pictures, std::FILE* out,
                   std::string& error);

// The reason a write of the printed pages failed with `errnum` (0 when
// the system gave none): a full disk and a file-size limit read apart.
std::string UnwrittenPages(int errnum);

}  // namespace platform
