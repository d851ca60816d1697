// Request headers both programs send with their file downloads.
#pragma once

namespace platform {

// The types a download accepts, in place of libcurl's "*/*".
inline constexpr char kDownloadAccept[] =
    "Accept: application/octet-stream, audio/x-aiff, audio/basic, audio/midi, audio/mpeg, "
    "audio/wav, image/jpeg, image/gif, image/jpg, image/png, image/mng, image/bmp, text/plain, "
    "text/html, text/htm";

}  // namespace platform
