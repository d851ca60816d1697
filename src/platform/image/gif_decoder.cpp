// GIF through giflib: the first frame, placed on the picture's logical
// screen. The frame's transparent index becomes the transparent colour.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/image/decoders.h"

namespace platform {
namespace {

// A frame's LZW data needs at most one code per pixel, plus the clear
// codes an encoder puts in when its table is full (or, writing plain
// pixels, every few hundred codes); twice the pixels and a margin of
// codes, each at most 12 bits in sub-blocks of 255 bytes, is far more than
// any encoder writes. A storm of clear codes yields no pixels and is
// refused once it passes that.
constexpr uint64_t kCodesPerPixel = 2;
constexpr uint64_t kCodeMargin = 4096;

// Extensions before the first frame: a comment, the loop count, a graphic
// control block, some metadata in sub-blocks of 255 bytes. More blocks
// than this is no picture, only work: each costs giflib a few calls. Each
// extension's terminator counts as a block, since reading it costs the
// same call, so an extension counts at least once even without data: at
// most half a million extensions of one sub-block each (2.5 MB of the
// smallest), or 255 MB of the largest sub-blocks.
constexpr int kMaxBlocksBeforeFrame = 1 << 20;

uint64_t FrameDataBound(uint64_t pixels) {
    const uint64_t bytes = ((kCodesPerPixel * pixels + kCodeMargin) * 12 + 7) / 8;
    return bytes + bytes / 255 + 2;
}

struct GifReader {
    ImageInput* input = nullptr;
    DecodeWork* work = nullptr;
    bool inFrame = false;  // reading the frame's coded data, counted in `work`
};

int ReadFromInput(GifFileType* gif, GifByteType* to, int count) {
    auto* reader = static_cast<GifReader*>(gif->UserData);
    if (count <= 0) {
        return 0;
    }
    const size_t read = reader->input->Read(to, static_cast<size_t>(count));
    if (reader->inFrame && !reader->work->Spend(read)) {
        return 0;  // giflib takes it as a failed read
    }
    return static_cast<int>(read);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

// Skips extensions up to the first image, keeping the transparent index of
// a graphics control block. False at the end of the stream, on an error and
// past kMaxBlocksBeforeFrame.
bool FindFirstImage(GifFileType* gif, int& transparent) {
    for (int blocks = 0; blocks < kMaxBlocksBeforeFrame;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) != GIF_OK) {
            return false;
        }
        if (type == IMAGE_DESC_RECORD_TYPE) {
            return DGifGetImageDesc(gif) == GIF_OK;
        }
        if (type != EXTENSION_RECORD_TYPE) {
            return false;
        }
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) != GIF_OK) {
            return false;
        }
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
            GraphicsControlBlock control;
            if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
                transparent = control.TransparentColor;
            }
        }
        for (++blocks; block; ++blocks) {
            if (blocks >= kMaxBlocksBeforeFrame || DGifGetExtensionNext(gif, &block) != GIF_OK) {
                return false;
            }
        }
    }
    return false;
}

}  // namespace

bool DecodeGif(ImageInput& input, Image& out, DecodeMemory& memory, DecodeWork& work) {
    int error = 0;
    GifReader reader{&input, &work};
    GifFile gif(DGifOpen(&reader, ReadFromInput, &error));
    if (!gif) {
        return false;
    }
    int transparent = NO_TRANSPARENT_COLOR;
    if (!FindFirstImage(gif.get(), transparent)) {
        return false;
    }
    const GifImageDesc& frame = gif->Image;
    if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0) {
        return false;
    }
    // A frame reaching past a too small screen makes the picture larger.
    const int64_t width = std::max<int64_t>(gif->SWidth, int64_t{frame.Left} + frame.Width);
    const int64_t height = std::max<int64_t>(gif->SHeight, int64_t{frame.Top} + frame.Height);
    const ColorMapObject* colors = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    const int count = colors ? colors->ColorCount : 256;
    const int depth = count <= 2 ? 1 : count <= 16 ? 4 : 8;
    if (!PixelBlockFits(width, height, 8) ||
        !CreateCounted(out, memory, static_cast<int>(width), static_cast<int>(height), depth) ||
        !memory.Take(static_cast<uint64_t>(frame.Width))) {
        out.Clear();
        return false;
    }
    const int entries = 1 << depth;
    for (int i = 0; i < entries; ++i) {
        if (colors && i < count) {
            const GifColorType& c = colors->Colors[i];
            out.Palette()[i] = PaletteColor{c.Blue, c.Green, c.Red};
        } else if (!colors) {
            const uint8_t v = static_cast<uint8_t>(i);
            out.Palette()[i] = PaletteColor{v, v, v};
        }
    }
    auto clamp = [entries](int index) { return index < entries ? index : 0; };
    if (transparent >= 0 && transparent < entries) {
        out.SetTransparentIndex(transparent);
    }
    const int fill =
        transparent >= 0 && transparent < entries ? transparent : clamp(gif->SBackGroundColor);
    const int fillByte = depth == 8 ? fill : depth == 4 ? fill * 0x11 : fill * 0xFF;
    for (int y = 0; y < out.Height(); ++y) {
        std::memset(out.Row(y), fillByte, out.Stride());
    }

    work.Allow(FrameDataBound(static_cast<uint64_t>(frame.Width) * frame.Height));
    reader.inFrame = true;

    // Interlaced frames store every 8th row from 0, every 8th from 4,
    // every 4th from 2, then every 2nd from 1.
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
    for (int pass = 0; pass < passes; ++pass) {
        const int start = frame.Interlace ? kStart[pass] : 0;
        const int step = frame.Interlace ? kStep[pass] : 1;
        for (int row = start; row < frame.Height; row += step) {
            if (DGifGetLine(gif.get(), line.data(), frame.Width) != GIF_OK) {
                out.Clear();
                return false;
            }
            const int y = frame.Top + row;
            for (int x = 0; x < frame.Width; ++x) {
                out.SetIndex(frame.Left + x, y, clamp(line[x]));
            }
        }
    }
    return true;
}

}  // namespace platform
