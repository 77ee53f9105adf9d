#pragma once
// Deflate streams of many zero bytes, made in microseconds: one megabyte is compressed once, with
// a full flush so that it stands alone, and repeated. They stand for files that unpack to far more
// than they hold.

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace test_support {

struct DeflatedZeros {
    std::string raw;  // the deflate blocks, without a zlib header or checksum
    std::uint64_t size{0};
    std::uint32_t crc32{0};
    std::uint32_t adler32{1};

    // The stream with its zlib header and Adler-32 checksum.
    std::string zlib() const
    {
        std::string stream = "\x78\x01" + raw;
        for (int shift = 24; shift >= 0; shift -= 8)
            stream += static_cast<char>(adler32 >> shift & 0xFF);
        return stream;
    }
};

namespace detail {

// Raw deflate blocks of `count` zeros, byte-aligned and free of references to anything before.
inline std::string deflated_piece(std::size_t count, int flush)
{
    std::vector<unsigned char> zeros(count), out(count / 512 + 128);
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    stream.next_in = zeros.data();
    stream.avail_in = static_cast<uInt>(count);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int status = deflate(&stream, flush);
    std::size_t produced = out.size() - stream.avail_out;
    deflateEnd(&stream);
    if (status != (flush == Z_FINISH ? Z_STREAM_END : Z_OK) || stream.avail_in != 0)
        throw std::runtime_error("deflate");
    return {reinterpret_cast<const char*>(out.data()), produced};
}

}

// A deflate stream that inflates to `count` zero bytes.
inline DeflatedZeros deflated_zeros(std::uint64_t count)
{
    constexpr std::size_t kMegabyte = 1 << 20;
    static const std::string megabyte = detail::deflated_piece(kMegabyte, Z_FULL_FLUSH);
    const std::vector<unsigned char> zeros(kMegabyte);
    const uLong crc_megabyte = crc32(0, zeros.data(), kMegabyte);
    const uLong adler_megabyte = adler32(1, zeros.data(), kMegabyte);

    DeflatedZeros zeros_stream;
    zeros_stream.size = count;
    uLong crc = crc32(0, nullptr, 0);
    uLong adler = adler32(0, nullptr, 0);
    zeros_stream.raw.reserve(static_cast<std::size_t>(count / kMegabyte + 1) * megabyte.size() + 64);
    for (std::uint64_t i = 0; i < count / kMegabyte; ++i) {
        zeros_stream.raw += megabyte;
        crc = crc32_combine(crc, crc_megabyte, kMegabyte);
        adler = adler32_combine(adler, adler_megabyte, kMegabyte);
    }
    // The rest, in a last block that ends the stream.
    auto rest = static_cast<std::size_t>(count % kMegabyte);
    zeros_stream.raw += detail::deflated_piece(rest, Z_FINISH);
    crc = crc32_combine(crc, crc32(0, zeros.data(), static_cast<uInt>(rest)), static_cast<z_off_t>(rest));
    adler = adler32_combine(adler, adler32(1, zeros.data(), static_cast<uInt>(rest)), static_cast<z_off_t>(rest));
    zeros_stream.crc32 = static_cast<std::uint32_t>(crc);
    zeros_stream.adler32 = static_cast<std::uint32_t>(adler);
    return zeros_stream;
}

}
