/*
 * Builds the encoded files the image tests decode. BMP and packed DIB bytes are made by hand, PNG
 * through libpng, JPEG through libjpeg and GIF through giflib, and an EXIF orientation segment can
 * be spliced into a JPEG. Each writer turns a spec struct into a std::string that holds the whole
 * file, with library output routed into that string through callbacks. Header and Body serve both
 * BmpFile and PackedDib, which differ only in BmpFile's 14-byte file header. WritePng serves both
 * Png and BlankRgbaPng, which differ only in where each row comes from.
 */
#include "image_fixtures.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <stdexcept>

namespace image_fixtures {
namespace {

// Little-endian, as every BMP field is. Put32 writes the low half first.
void Put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// A 12-byte header holds 16-bit width and height and nothing past bitCount. Any other size takes
// the 40-byte field layout. Past 40 bytes the loop fills with masks, then zeros, and resize trims
// a size that is not a multiple of four: 42 gets 44 bytes, cut to 42.
std::string Header(const DibSpec& desc) {
    std::string s;
    Put32(s, desc.headerSize);
    if (desc.headerSize == 12) {
        Put16(s, static_cast<uint32_t>(desc.width));
        Put16(s, static_cast<uint32_t>(desc.height));
        Put16(s, desc.planes);
        Put16(s, desc.bitCount);
        return s;
    }
    Put32(s, static_cast<uint32_t>(desc.width));
    Put32(s, static_cast<uint32_t>(desc.height));
    Put16(s, desc.planes);
    Put16(s, desc.bitCount);
    Put32(s, desc.compression);
    // The image-size field is the length of desc.pixels as given.
    Put32(s, static_cast<uint32_t>(desc.pixels.size()));
    // Horizontal and vertical resolution, in pixels per metre.
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, desc.colorsUsed);
    Put32(s, 0);
    size_t m = 0;
    while (s.size() < desc.headerSize) {
        Put32(s, desc.headerSize > 40 && m < desc.masks.size() ? desc.masks[m++] : 0);
    }
    s.resize(desc.headerSize);
    return s;
}

std::string Body(const DibSpec& desc) {
    std::string s;
    // A 40-byte header has no room for the masks, so they follow it, before the palette.
    if (desc.headerSize == 40) {
        for (uint32_t mask : desc.masks) {
            Put32(s, mask);
        }
    }
    // Palette entries go blue first. With the 12-byte header each entry is three bytes; with the
    // others a zero fourth byte follows.
    for (const Rgb& c : desc.palette) {
        s += static_cast<char>(c.blue);
        s += static_cast<char>(c.green);
        s += static_cast<char>(c.red);
        if (desc.headerSize != 12) {
            s += '\0';
        }
    }
    return s;
}

// libpng's write callback. The io pointer is the string that WritePng registers.
void AppendToString(png_structp png, png_bytep data, size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), size);
}
void NoFlush(png_structp) {}

// Returning size tells giflib every byte was taken.
int AppendGif(GifFileType* gif, const GifByteType* data, int size) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), size);
    return size;
}

}  // namespace

std::string PackedDib(const DibSpec& desc) {
    return Header(desc) + Body(desc) + desc.pixels;
}

std::string BmpFile(const DibSpec& desc) {
    const std::string info = Header(desc) + Body(desc);
    std::string s = "BM";
    // Both the file size and the offset of the pixels count the 14-byte file header itself.
    Put32(s, static_cast<uint32_t>(14 + info.size() + desc.pixels.size()));
    Put32(s, 0);
    Put32(s, static_cast<uint32_t>(14 + info.size()));
    return s + info + desc.pixels;
}

namespace {

// Writes a PNG with the header and chunks of `desc`, taking each row from `row`.
template <typename RowSource>
std::string WritePng(const PngSpec& desc, RowSource row) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on an error, and the fixture turns that jump into an exception.
    if (setjmp(png_jmpbuf(png))) {
        throw std::runtime_error("png fixture");
    }
    png_set_write_fn(png, &out, AppendToString, NoFlush);
    // With no filtering, each row reaches the zlib stream behind a zero filter byte with its bytes
    // as given, which the decoder tests rely on when they inflate rows. Level 1 keeps writing
    // quick.
    png_set_compression_level(png, 1);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_IHDR(png, info, desc.width, desc.height, desc.bitDepth, desc.colorType,
                 desc.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colors;
    for (const Rgb& c : desc.palette) {
        colors.push_back(png_color{c.red, c.green, c.blue});
    }
    if (!colors.empty()) {
        png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
    }
    png_color_16 grey{};
    // At most one tRNS is set: palette alphas first, then a grey key, then a three-value colour
    // key. The one png_color_16 serves both keys.
    if (!desc.paletteAlpha.empty()) {
        png_set_tRNS(png, info, desc.paletteAlpha.data(),
                     static_cast<int>(desc.paletteAlpha.size()), nullptr);
    } else if (desc.transparentGrey >= 0) {
        grey.gray = static_cast<png_uint_16>(desc.transparentGrey);
        png_set_tRNS(png, info, nullptr, 0, &grey);
    } else if (desc.transparentRgb.size() == 3) {
        grey.red = desc.transparentRgb[0];
        grey.green = desc.transparentRgb[1];
        grey.blue = desc.transparentRgb[2];
        png_set_tRNS(png, info, nullptr, 0, &grey);
    }
    png_write_info(png, info);
    // This is 1 pass without interlacing and 7 with Adam7. Each pass hands libpng every full row,
    // and libpng keeps that pass's pixels.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < desc.height; ++y) {
            png_write_row(png, row(y));
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

// desc.rows needs one string per row, each already packed to the bit depth and colour type.
std::string Png(const PngSpec& desc) {
    return WritePng(desc, [&desc](int y) {
        return reinterpret_cast<png_const_bytep>(desc.rows[static_cast<size_t>(y)].data());
    });
}

// One zeroed row of width × 4 bytes serves every row of the picture.
std::string BlankRgbaPng(int width, int height) {
    PngSpec desc;
    desc.width = width, desc.height = height, desc.colorType = PNG_COLOR_TYPE_RGBA;
    const std::vector<png_byte> zeros(static_cast<size_t>(width) * 4, 0);
    return WritePng(desc, [&zeros](int) { return zeros.data(); });
}

std::string Jpeg(int width, int height, int components, const std::string& samples,
                 bool progressive) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    // Any component count other than 1 or 4 is written as RGB.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    // Quality 100 keeps the decoded colours close to the samples.
    jpeg_set_quality(&info, 100, TRUE);
    if (progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // samples is row-major, width × components bytes a row. libjpeg takes a non-const row but
        // only reads from it.
        JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<char*>(samples.data())) +
                       static_cast<size_t>(info.next_scanline) * width * components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// Splices an APP1 segment, holding a one-entry TIFF directory with the orientation tag, right
// after the JPEG's first two bytes. The TIFF byte order follows bigEndian, but the segment length
// is always big-endian and counts its own two bytes. Here the TIFF part is 26 bytes and the Exif
// header 6, so the body is 32 and the length 34, written as 0x00 0x22.
std::string WithExifOrientation(const std::string& jpeg, int orientation, bool bigEndian) {
    auto u16 = [bigEndian](std::string& s, unsigned v) {
        const char hi = static_cast<char>(v >> 8), lo = static_cast<char>(v & 0xFF);
        s += bigEndian ? hi : lo;
        s += bigEndian ? lo : hi;
    };
    auto u32 = [&](std::string& s, unsigned v) {
        u16(s, bigEndian ? v >> 16 : v & 0xFFFF);
        u16(s, bigEndian ? v & 0xFFFF : v >> 16);
    };
    std::string tiff = bigEndian ? "MM" : "II";
    u16(tiff, 42);
    u32(tiff, 8);  // the first directory follows the header
    u16(tiff, 1);  // one entry
    u16(tiff, 0x0112);
    u16(tiff, 3);  // SHORT
    u32(tiff, 1);
    // A SHORT fits in the entry's four-byte value field, so it goes there first, followed by a
    // zero SHORT.
    u16(tiff, static_cast<unsigned>(orientation));
    u16(tiff, 0);
    u32(tiff, 0);  // no next directory
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    std::string segment = "\xFF\xE1";
    segment += static_cast<char>((body.size() + 2) >> 8);
    segment += static_cast<char>((body.size() + 2) & 0xFF);
    return jpeg.substr(0, 2) + segment + body + jpeg.substr(2);
}

std::string Gif(const GifSpec& desc) {
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendGif, &error);
    std::vector<GifColorType> colors;
    for (const Rgb& c : desc.palette) {
        colors.push_back(GifColorType{c.red, c.green, c.blue});
    }
    // giflib builds a map only for a power-of-two count. The GIF tests here pass 2, 4, 16, 32 or
    // 256 colours.
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colors.size()), colors.data());
    // GIF89 is required for the graphics control extension written below.
    EGifSetGifVersion(gif, true);
    // Colour resolution 8, background index 0.
    EGifPutScreenDesc(gif, desc.screenWidth, desc.screenHeight, 8, 0, map);
    if (desc.transparent >= 0) {
        GraphicsControlBlock control{};
        control.TransparentColor = desc.transparent;
        GifByteType bytes[4];
        EGifGCBToExtension(&control, bytes);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, bytes);
    }
    EGifPutImageDesc(gif, desc.left, desc.top, desc.width, desc.height, desc.interlaced, nullptr);
    // Interlaced frames are written in pass order.
    std::vector<int> order;
    if (desc.interlaced) {
        // The four GIF interlace passes. For 11 rows the write order is 0, 8, 4, 2, 6, 10, 1, 3,
        // 5, 7, 9.
        const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int p = 0; p < 4; ++p) {
            for (int y = start[p]; y < desc.height; y += step[p]) {
                order.push_back(y);
            }
        }
    } else {
        for (int y = 0; y < desc.height; ++y) {
            order.push_back(y);
        }
    }
    for (int y : order) {
        // desc.indices must hold width × height values, row-major. Each line is cut from its own
        // row, whatever the pass.
        std::vector<GifPixelType> line(desc.indices.begin() + y * desc.width,
                                       desc.indices.begin() + (y + 1) * desc.width);
        EGifPutLine(gif, line.data(), desc.width);
    }
    // Closing writes the GIF trailer into out before it is returned.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

}  // namespace image_fixtures
