// Reads hostile files, made here once, with ReadImageFile, each in a child
// process of its own (one core, as the reader works), and prints how long
// each took, its peak memory and whether it was read or refused, against
// the goals: every one within 2 s, no peak past what the reader admits
// (300 MB) and the process. The large ones (padding of up to 2 GB, sparse
// where it can be) are made for each run and removed after it.
// Run by hand:  image_bench_hostile [folder]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
// After cstdio, which it needs.
#include <gif_lib.h>
#include <jpeglib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/image/kit.h"

extern char** environ;

namespace {

constexpr double kGoalSeconds = 2.0;
constexpr long kGoalPeakKb = 300 * 1024 + 16 * 1024;  // the reader's bound and the process
// A wrong Adler-32 against a right one, in the same picture.
constexpr double kGoalAdlerRatio = 1.3;

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

std::string Be32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) {
        s[i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    }
    return s;
}

std::string PngChunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return Be32(static_cast<uint32_t>(data.size())) + body + Be32(static_cast<uint32_t>(crc));
}

std::string PngHeader(uint32_t width, uint32_t height) {
    return "\x89PNG\r\n\x1A\n" +
           PngChunk("IHDR", Be32(width) + Be32(height) + std::string("\x08\x02\0\0\0", 5));
}

// A 1 x 1 picture whose zlib stream goes on for 8 GB of zeros after its row.
std::string PngInflatingTo8Gb() {
    z_stream z{};
    deflateInit(&z, 9);
    std::string stream;
    std::vector<unsigned char> out(1 << 20);
    auto pump = [&](const unsigned char* data, size_t size, int flush) {
        std::string produced;
        z.next_in = const_cast<unsigned char*>(data);
        z.avail_in = static_cast<uInt>(size);
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            produced.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
        return produced;
    };
    const unsigned char row[4] = {0, 200, 100, 50};
    stream = pump(row, sizeof row, Z_FULL_FLUSH);
    // After a full flush the compressor starts afresh, so every megabyte of
    // zeros comes out as the same bytes: compress one, repeat it.
    const std::vector<unsigned char> zeros(1 << 20, 0);
    const std::string block = pump(zeros.data(), zeros.size(), Z_FULL_FLUSH);
    deflateEnd(&z);
    constexpr int kBlocks = 8192;
    uLong adler = adler32(1, row, sizeof row);
    const uLong zerosAdler = adler32(1, zeros.data(), static_cast<uInt>(zeros.size()));
    for (int i = 0; i < kBlocks; ++i) {
        stream += block;
        adler = adler32_combine(adler, zerosAdler, static_cast<z_off_t>(zeros.size()));
    }
    stream += std::string("\x01\x00\x00\xFF\xFF", 5) + Be32(static_cast<uint32_t>(adler));
    return PngHeader(1, 1) + PngChunk("IDAT", stream) + PngChunk("IEND", "");
}

std::string PngWithText(size_t bytes) {
    const unsigned char row[4] = {0, 200, 100, 50};
    uLongf size = compressBound(sizeof row);
    std::string stream(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(stream.data()), &size, row, sizeof row) != Z_OK) {
        std::fputs("cannot compress a row\n", stderr);
        std::exit(1);
    }
    stream.resize(size);
    return PngHeader(1, 1) +
           PngChunk("tEXt", "Comment" + std::string(1, '\0') + std::string(bytes, 'x')) +
           PngChunk("IDAT", stream) + PngChunk("IEND", "");
}

// A flat grey or colour JPEG from libjpeg, progressive or not.
std::string Jpeg(int width, int height, int components, bool progressive) {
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
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    if (progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * components);
    while (info.next_scanline < info.image_height) {
        for (size_t x = 0; x < row.size(); ++x) {
            row[x] = static_cast<unsigned char>((x / 64 + info.next_scanline / 64) % 2 ? 200 : 60);
        }
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// The progressive JPEG with its second scan repeated until it has `scans`.
std::string WithScans(const std::string& jpeg, int scans) {
    std::vector<size_t> at;
    for (size_t i = jpeg.find("\xFF\xDA"); i != std::string::npos;
         i = jpeg.find("\xFF\xDA", i + 2)) {
        at.push_back(i);
    }
    const std::string scan = jpeg.substr(at[1], at[2] - at[1]);
    std::string bytes = jpeg.substr(0, at[2]);
    for (int i = static_cast<int>(at.size()); i < scans; ++i) {
        bytes += scan;
    }
    return bytes + jpeg.substr(at[2]);
}

// The progressive JPEG with its last scan repeated until it has `scans`.
std::string WithLastScanRepeated(const std::string& jpeg, int scans) {
    std::vector<size_t> at;
    for (size_t i = jpeg.find("\xFF\xDA"); i != std::string::npos;
         i = jpeg.find("\xFF\xDA", i + 2)) {
        at.push_back(i);
    }
    const size_t end = jpeg.rfind("\xFF\xD9");
    const std::string scan = jpeg.substr(at.back(), end - at.back());
    std::string bytes = jpeg.substr(0, end);
    for (int i = static_cast<int>(at.size()); i < scans; ++i) {
        bytes += scan;
    }
    return bytes + jpeg.substr(end);
}

// `bytes` of segments with `marker` right after the start of the JPEG.
std::string WithSegments(const std::string& jpeg, unsigned char marker, size_t bytes) {
    std::string out = jpeg.substr(0, 2);
    for (size_t left = bytes; left > 0;) {
        const size_t n = std::min<size_t>(left, 65000);
        out += static_cast<char>(0xFF);
        out += static_cast<char>(marker);
        out += static_cast<char>((n + 2) >> 8);
        out += static_cast<char>((n + 2) & 0xFF);
        out += marker == 0xE1 ? "Exif" + std::string(2, '\0') + std::string(n - 6, 'e')
                              : std::string(n, 'c');
        left -= n;
    }
    return out + jpeg.substr(2);
}

// A 2 x 2 picture's zlib stream.
std::string SmallPngStream() {
    const unsigned char rows[2][7] = {{0, 200, 100, 50, 10, 20, 30}, {0, 1, 2, 3, 4, 5, 6}};
    uLongf size = compressBound(sizeof rows);
    std::string stream(size, '\0');
    compress(reinterpret_cast<Bytef*>(stream.data()), &size, &rows[0][0], sizeof rows);
    stream.resize(size);
    return stream;
}

// A 2 x 2 PNG with `count` copies of `chunk` before its image data.
std::string PngPadded(const std::string& chunk, size_t count) {
    std::string bytes = PngHeader(2, 2);
    bytes.reserve(bytes.size() + chunk.size() * count + 64);
    for (size_t i = 0; i < count; ++i) {
        bytes += chunk;
    }
    return bytes + PngChunk("IDAT", SmallPngStream()) + PngChunk("IEND", "");
}

// A 2 x 2 PNG with one private chunk of 2 GB - 1 of zeros before its image
// data, written sparse.
bool WritePngWithHugeChunk(const std::string& path) {
    constexpr uint32_t kLength = 0x7FFFFFFF;
    std::vector<unsigned char> zeros(1 << 20, 0);
    const uLong zerosCrc = crc32(0, zeros.data(), static_cast<uInt>(zeros.size()));
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>("prVt"), 4);
    uint64_t left = kLength;
    for (; left >= zeros.size(); left -= zeros.size()) {
        crc = crc32_combine(crc, zerosCrc, static_cast<z_off_t>(zeros.size()));
    }
    crc = crc32(crc, zeros.data(), static_cast<uInt>(left));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    const std::string head = PngHeader(2, 2) + Be32(kLength) + "prVt";
    const std::string tail = Be32(static_cast<uint32_t>(crc)) + PngChunk("IDAT", SmallPngStream()) +
                             PngChunk("IEND", "");
    const bool written = std::fwrite(head.data(), 1, head.size(), f) == head.size() &&
                         fseeko(f, static_cast<off_t>(kLength), SEEK_CUR) == 0 &&
                         std::fwrite(tail.data(), 1, tail.size(), f) == tail.size();
    return std::fclose(f) == 0 && written;
}

// An 8 x 8 JPEG with a hole of 2 GB of zeros (sparse) after its start
// marker, where a marker should come.
bool WriteJpegAfterZeros(const std::string& path) {
    const std::string jpeg = Jpeg(8, 8, 3, false);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    const bool written = std::fwrite(jpeg.data(), 1, 2, f) == 2 &&
                         fseeko(f, off_t{2} << 30, SEEK_CUR) == 0 &&
                         std::fwrite(jpeg.data() + 2, 1, jpeg.size() - 2, f) == jpeg.size() - 2;
    return std::fclose(f) == 0 && written;
}

int AppendGif(GifFileType* gif, const GifByteType* data, int size) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), size);
    return size;
}

// A 3 x 3 GIF of two colours, one frame.
std::string SmallGif() {
    std::string gif;
    int error = 0;
    GifFileType* file = EGifOpen(&gif, AppendGif, &error);
    GifColorType colors[2] = {{0, 0, 0}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colors);
    EGifPutScreenDesc(file, 3, 3, 8, 0, map);
    EGifPutImageDesc(file, 0, 0, 3, 3, false, nullptr);
    GifPixelType line[3] = {0, 1, 0};
    for (int y = 0; y < 3; ++y) {
        EGifPutLine(file, line, 3);
    }
    EGifCloseFile(file, &error);
    GifFreeMapObject(map);
    return gif;
}

// A 3 x 3 GIF whose frame data starts with `bytes` of clear codes.
std::string GifClearStorm(size_t bytes) {
    const std::string gif = SmallGif();
    // The frame's data: after the screen (13 bytes), its colours (6), the
    // image descriptor (10) and the code size byte (2 bits: 3-bit codes).
    const size_t start = 13 + 6 + 10 + 1;
    std::string data;
    size_t at = start;
    for (; static_cast<unsigned char>(gif[at]) != 0;
         at += 1 + static_cast<unsigned char>(gif[at])) {
        data += gif.substr(at + 1, static_cast<unsigned char>(gif[at]));
    }
    // Eight clear codes (4, in 3 bits) fill three bytes; the frame's own
    // data begins with a clear code, so it follows byte-aligned.
    std::string storm;
    storm.reserve(bytes + data.size());
    while (storm.size() < bytes) {
        storm += "\x24\x49\x92";
    }
    storm += data;
    std::string blocks;
    blocks.reserve(storm.size() + storm.size() / 255 + 2);
    for (size_t i = 0; i < storm.size(); i += 255) {
        const size_t n = std::min<size_t>(255, storm.size() - i);
        blocks += static_cast<char>(n);
        blocks.append(storm, i, n);
    }
    blocks += '\0';
    return gif.substr(0, start) + blocks + gif.substr(at + 1);
}

// A 3 x 3 GIF whose frame comes after `count` comment extensions of one
// byte each.
std::string GifAfterComments(size_t count) {
    const std::string gif = SmallGif();
    const size_t frame = 13 + 6;  // after the screen and its colours
    std::string out = gif.substr(0, frame);
    out.reserve(gif.size() + 5 * count);
    for (size_t i = 0; i < count; ++i) {
        out += std::string("\x21\xFE\x01\x63\x00", 5);
    }
    return out + gif.substr(frame);
}

// A 1 x 1 RLE8 bitmap of endless runs past its right edge.
std::string BmpRuns(size_t bytes) {
    std::string s = "BM";
    auto put32 = [&s](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    };
    const uint32_t pixels = 14 + 40 + 8;
    put32(static_cast<uint32_t>(pixels + bytes + 2));
    put32(0);
    put32(pixels);
    put32(40);
    put32(1);
    put32(1);
    s += std::string("\x01\x00\x08\x00", 4);
    put32(1);  // RLE8
    put32(static_cast<uint32_t>(bytes + 2));
    put32(2835);
    put32(2835);
    put32(2);
    put32(0);
    s += std::string("\0\0\0\0\xFF\xFF\xFF\0", 8);
    s.reserve(s.size() + bytes + 2);
    while (s.size() < pixels + bytes) {
        s += "\xFF\x01";
    }
    return s + std::string("\0\x01", 2);
}

// Writes a file whose bytes `make` gives.
// A 9400 x 9400 colour PNG of noise (252 MB of pixels, within the reader's
// bound), stored by deflate as it is, in image data chunks of 1 MB; with a
// wrong Adler-32 when `wrongAdler`.
bool WriteNoisePng(const std::string& path, bool wrongAdler) {
    constexpr uint32_t kSide = 9400;
    constexpr size_t kChunk = 1 << 20;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    const std::string header = PngHeader(kSide, kSide);
    bool ok = std::fwrite(header.data(), 1, header.size(), f) == header.size();
    auto writeChunk = [&](const std::string& data) {
        const std::string chunk = PngChunk("IDAT", data);
        ok = ok && std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size();
    };
    z_stream z{};
    ok = ok && deflateInit(&z, 0) == Z_OK;
    std::string pending;
    std::vector<unsigned char> row(1 + 3 * kSide);
    std::vector<unsigned char> out(1 << 20);
    uint64_t state = 0x9E3779B97F4A7C15u;
    for (uint32_t y = 0; y <= kSide && ok; ++y) {
        const bool last = y == kSide;
        if (!last) {
            for (size_t i = 1; i < row.size(); ++i) {
                state ^= state << 13, state ^= state >> 7, state ^= state << 17;
                row[i] = static_cast<unsigned char>(state >> 32);
            }
        }
        z.next_in = row.data();
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            pending.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
        // The Adler-32 stays in the last chunk.
        while (pending.size() > kChunk + 4) {
            writeChunk(pending.substr(0, kChunk));
            pending.erase(0, kChunk);
        }
    }
    deflateEnd(&z);
    if (wrongAdler && !pending.empty()) {
        pending.back() = static_cast<char>(pending.back() ^ 0x5A);
    }
    writeChunk(pending);
    const std::string end = PngChunk("IEND", "");
    ok = ok && std::fwrite(end.data(), 1, end.size(), f) == end.size();
    return std::fclose(f) == 0 && ok;
}

std::function<bool(const std::string&)> Bytes(std::function<std::string()> make) {
    return [make](const std::string& path) { return WriteFile(path, make()); };
}

struct Hostile {
    const char* name;
    const char* file;
    int format;
    std::function<bool(const std::string& path)> write;
    bool large = false;  // made for each run, removed after it
};

const Hostile kFiles[] = {
    {"JPEG 10000 x 10000 grey, 1000 scans", "scans.jpg", 3,
     Bytes([] { return WithScans(Jpeg(10000, 10000, 1, true), 1000); })},
    {"JPEG 10000 x 10000, 1000 refinements", "refine.jpg", 3,
     Bytes([] { return WithLastScanRepeated(Jpeg(10000, 10000, 1, true), 1000); })},
    {"JPEG 9400 x 9400, 60 MB of COM", "comment.jpg", 3,
     Bytes([] { return WithSegments(Jpeg(9400, 9400, 3, false), 0xFE, 60000000); })},
    {"JPEG 8000 x 8000, 60 MB of APP1", "app1.jpg", 3,
     Bytes([] { return WithSegments(Jpeg(8000, 8000, 3, false), 0xE1, 60000000); })},
    {"JPEG 8 x 8, 25 million empty COM", "comments.jpg", 3, Bytes([] {
         const std::string jpeg = Jpeg(8, 8, 3, false);
         std::string bytes = jpeg.substr(0, 2);
         bytes.reserve(100000000 + jpeg.size());
         for (int i = 0; i < 25000000; ++i) {
             bytes += std::string("\xFF\xFE\x00\x02", 4);
         }
         return bytes + jpeg.substr(2);
     }),
     true},
    {"JPEG 8 x 8, 2 GB of zeros", "zeros.jpg", 3, WriteJpegAfterZeros, true},
    {"PNG 1 x 1, IDAT inflating to 8 GB", "inflate.png", 4, Bytes(PngInflatingTo8Gb)},
    {"PNG 1 x 1, a 9 MB tEXt", "text.png", 4, Bytes([] { return PngWithText(9u << 20); })},
    {"PNG 2 x 2, 10 million small tEXt", "texts.png", 4,
     Bytes([] { return PngPadded(PngChunk("tEXt", std::string("a\0b", 3)), 10000000); }), true},
    {"PNG 2 x 2, 10 million empty IDAT", "idats.png", 4,
     Bytes([] { return PngPadded(PngChunk("IDAT", ""), 10000000); }), true},
    {"PNG 2 x 2, an unused 2 GB chunk", "huge.png", 4, WritePngWithHugeChunk, true},
    {"PNG 9400 x 9400 noise", "noise.png", 4,
     [](const std::string& path) { return WriteNoisePng(path, false); }, true},
    {"PNG 9400 x 9400 noise, wrong Adler-32", "noise-adler.png", 4,
     [](const std::string& path) { return WriteNoisePng(path, true); }, true},
    {"GIF 3 x 3, 63 MB of clear codes", "clears.gif", 2,
     Bytes([] { return GifClearStorm(63u << 20); })},
    {"GIF 3 x 3, 20 million comments", "comments.gif", 2,
     Bytes([] { return GifAfterComments(20000000); }), true},
    {"BMP 1 x 1 RLE8, 32 MB of runs", "runs.bmp", 1, Bytes([] { return BmpRuns(32u << 20); })},
};

// Runs this program with `args` in a child: its exit status, the processor
// time it took (user and system: one core's time, whatever else runs on the
// machine), the time on the clock and its peak memory. A child starts with the peak of the process
// it was spawned from, so the parent stays small: files are made in children.
bool RunSelf(std::vector<std::string> args, int& status, double& seconds, double& wall,
             long& peakKb) {
    args.insert(args.begin(), "/proc/self/exe");
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int wait = 0;
    rusage usage{};
    if (wait4(pid, &wait, 0, &usage) != pid || !WIFEXITED(wait)) {
        return false;
    }
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto secondsOf = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    seconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
    peakKb = usage.ru_maxrss;
    status = WEXITSTATUS(wait);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Child modes: read one file (exit 0 read, 3 refused), or make one.
    if (argc == 4 && std::strcmp(argv[1], "--load") == 0) {
        CxImage image;
        return ReadImageFile(image, std::filesystem::path(argv[3]).wstring(), std::atoi(argv[2]))
                   ? 0
                   : 3;
    }
    if (argc == 4 && std::strcmp(argv[1], "--make") == 0) {
        return kFiles[std::atoi(argv[2])].write(argv[3]) ? 0 : 1;
    }
    const std::string folder = argc > 1 ? argv[1] : "/tmp/plakato-image-bench/hostile";
    std::filesystem::create_directories(folder);
    std::printf("%-38s %9s %10s %10s %11s  %s\n", "hostile file", "KB", "processor", "clock",
                "peak KB", "outcome");
    double worst = 0;
    long worstPeak = 0;
    double noiseRight = 0;
    double noiseWrong = 0;
    for (size_t i = 0; i < std::size(kFiles); ++i) {
        const Hostile& h = kFiles[i];
        const std::string path = folder + "/" + h.file;
        double seconds = 0;
        double wall = 0;
        long peakKb = 0;
        int status = 0;
        if (!std::filesystem::exists(path) &&
            (!RunSelf({"--make", std::to_string(i), path}, status, seconds, wall, peakKb) ||
             status != 0)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        // The best of three, as the other benchmarks take theirs.
        double best = 1e30;
        double bestWall = 1e30;
        long bestPeak = 0;
        bool read = false;
        for (int run = 0; run < 3; ++run) {
            if (!RunSelf({"--load", std::to_string(h.format), path}, status, seconds, wall,
                         peakKb) ||
                (status != 0 && status != 3)) {
                std::fprintf(stderr, "%s: the reader crashed\n", h.name);
                return 1;
            }
            best = std::min(best, seconds);
            bestWall = std::min(bestWall, wall);
            bestPeak = std::max(bestPeak, peakKb);
            read = status == 0;
        }
        worst = std::max(worst, best);
        if (std::strcmp(h.file, "noise.png") == 0) {
            noiseRight = best;
        } else if (std::strcmp(h.file, "noise-adler.png") == 0) {
            noiseWrong = best;
        }
        worstPeak = std::max(worstPeak, bestPeak);
        std::printf("%-38s %9ju %7.0f ms %7.0f ms %11ld  %s\n", h.name,
                    static_cast<uintmax_t>(std::filesystem::file_size(path) / 1024), best * 1e3,
                    bestWall * 1e3, bestPeak, read ? "read" : "refused");
        if (h.large) {
            std::filesystem::remove(path);
        }
    }
    std::printf(
        "worst processor time %.0f ms (goal: under %.0f ms); worst peak %ld KB (goal: under %ld "
        "KB)\n",
        worst * 1e3, kGoalSeconds * 1e3, worstPeak, kGoalPeakKb);
    std::printf(
        "noise PNG with a wrong Adler-32: %.2f x the processor time of the right one (goal: "
        "at most %.1f)\n",
        noiseRight > 0 ? noiseWrong / noiseRight : 0.0, kGoalAdlerRatio);
    return 0;
}
