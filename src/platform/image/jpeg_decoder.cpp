// JPEG through libjpeg-turbo, decoded straight into the image's rows.
// libjpeg reports fatal errors by longjmp, so the functions that call it
// hold no C++ object of their own; buffers belong to their callers.
#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

#include <jpeglib.h>

#include "platform/image/decoders.h"

namespace platform {
namespace {

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Warnings (a missing end marker, bytes after it) leave the picture as
// libjpeg gives it.
void IgnoreMessage(j_common_ptr, int) {}
void IgnoreOutput(j_common_ptr) {}

bool StartJpeg(jpeg_decompress_struct& info, JpegError& error, ImageInput& input) {
    if (setjmp(error.jump)) {
        return false;
    }
    jpeg_create_decompress(&info);
    if (input.File()) {
        jpeg_stdio_src(&info, input.File());
    } else {
        jpeg_mem_src(&info, input.Bytes().data(), static_cast<unsigned long>(input.Bytes().size()));
    }
    jpeg_read_header(&info, TRUE);
    return true;
}

bool BeginOutput(jpeg_decompress_struct& info, JpegError& error, J_COLOR_SPACE space) {
    if (setjmp(error.jump)) {
        return false;
    }
    info.out_color_space = space;
    jpeg_start_decompress(&info);
    return true;
}

// Reads all scan lines; rows of a CMYK picture pass through `cmykRow`.
bool ReadRows(jpeg_decompress_struct& info, JpegError& error, Image& out, uint8_t* cmykRow) {
    if (setjmp(error.jump)) {
        return false;
    }
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        if (cmykRow) {
            JSAMPROW row = cmykRow;
            jpeg_read_scanlines(&info, &row, 1);
            // Adobe writes CMYK inverted, so each value is already 255 - ink.
            uint8_t* dst = out.Row(y);
            for (JDIMENSION x = 0; x < info.output_width; ++x, dst += 3) {
                const unsigned k = cmykRow[4 * x + 3];
                dst[0] = static_cast<uint8_t>(cmykRow[4 * x + 2] * k / 255);
                dst[1] = static_cast<uint8_t>(cmykRow[4 * x + 1] * k / 255);
                dst[2] = static_cast<uint8_t>(cmykRow[4 * x + 0] * k / 255);
            }
            continue;
        }
        JSAMPROW rows[8];
        int count = 0;
        const int left = static_cast<int>(info.output_height - info.output_scanline);
        for (; count < 8 && count < left; ++count) {
            rows[count] = out.Row(y + count);
        }
        jpeg_read_scanlines(&info, rows, static_cast<JDIMENSION>(count));
    }
    return true;
}

}  // namespace

bool DecodeJpeg(ImageInput& input, Image& out) {
    jpeg_decompress_struct info{};
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpOnError;
    error.manager.emit_message = IgnoreMessage;
    error.manager.output_message = IgnoreOutput;
    std::vector<uint8_t> cmykRow;

    bool ok = StartJpeg(info, error, input);
    if (ok) {
        const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
        const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
        ok = PixelBlockFits(info.image_width, info.image_height, info.num_components * 8) &&
             BeginOutput(info, error,
                         grey   ? JCS_GRAYSCALE
                         : cmyk ? JCS_CMYK
                                : JCS_EXT_BGR) &&
             out.Create(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                        grey ? 8 : 24, info.num_components * 8);
        if (ok && grey) {
            for (int i = 0; i < 256; ++i) {
                const uint8_t v = static_cast<uint8_t>(i);
                out.Palette()[i] = PaletteColor{v, v, v};
            }
        }
        if (ok && cmyk) {
            try {
                cmykRow.resize(static_cast<size_t>(info.output_width) * 4);
            } catch (const std::bad_alloc&) {
                ok = false;
            }
        }
        ok = ok && ReadRows(info, error, out, cmyk ? cmykRow.data() : nullptr);
    }
    // The rest of the stream is not read: once every row is in, what
    // follows cannot change the picture.
    jpeg_destroy_decompress(&info);
    if (!ok) {
        out.Clear();
    }
    return ok;
}

}  // namespace platform
