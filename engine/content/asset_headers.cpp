/*
 * Finds an image's size or a sound's length from a few header bytes, without decoding pixels or
 * samples. The PNG reader checks one fixed block, while the WAV reader walks from chunk to chunk
 * until it meets the samples. On failure both return nullopt and set `error` to a phrase without a
 * subject.
 */
#include "engine/content/asset_headers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace engine {
namespace {

uint32_t BigEndian32(const unsigned char* p) {
    // Each byte is widened first, since a plain byte would promote to int and 0x80 shifted by 24
    // does not fit there.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint32_t LittleEndian32(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

template <std::size_t N>
bool ReadBytes(const OpenFile& file, std::size_t offset, std::array<unsigned char, N>& bytes) {
    // A short read counts as failure, so callers never look at a partly filled array.
    return file.ReadAt(offset, bytes.data(), N) == N;
}

}  // namespace

std::optional<ImageSize> ReadPngSize(const OpenFile& file, std::string& error) {
    // Signature, then the first chunk, which must be IHDR: length, type, width, height.
    std::array<unsigned char, 24> header{};
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!ReadBytes(file, 0, header) || !std::equal(kSignature.begin(), kSignature.end(), header.begin()) ||
        std::string(header.begin() + 12, header.begin() + 16) != "IHDR") {
        error = "is not a PNG file";
        return std::nullopt;
    }
    const uint32_t width = BigEndian32(&header[16]);
    const uint32_t height = BigEndian32(&header[20]);
    // PNG limits each side to 2^31 - 1; zero is not allowed.
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) {
        error = "has an invalid size";
        return std::nullopt;
    }
    // Sides that pass the checks above also fit an int, which the casts below rely on.
    if (width > kMaxTextureSide || height > kMaxTextureSide) {
        error = "is larger than " + std::to_string(kMaxTextureSide) + " pixels a side";
        return std::nullopt;
    }
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<float> ReadWavLength(const OpenFile& file, std::string& error) {
    std::array<unsigned char, 12> riff{};
    if (!ReadBytes(file, 0, riff) || std::string(riff.begin(), riff.begin() + 4) != "RIFF" ||
        std::string(riff.begin() + 8, riff.end()) != "WAVE") {
        error = "is not a WAV file";
        return std::nullopt;
    }
    // Stays empty until a "fmt " chunk is read, so samples that come before their format are
    // refused.
    std::optional<uint32_t> byteRate;
    std::array<unsigned char, 8> chunk{};
    // Ends when fewer than 8 bytes are left for a chunk header.
    for (std::size_t at = riff.size(); ReadBytes(file, at, chunk);) {
        const std::string id(chunk.begin(), chunk.begin() + 4);
        const uint32_t size = LittleEndian32(&chunk[4]);
        at += chunk.size();
        if (id == "fmt ") {
            std::array<unsigned char, 12> format{};  // format, channels, sample rate, byte rate
            if (size < format.size() || !ReadBytes(file, at, format)) break;
            byteRate = LittleEndian32(&format[8]);
        } else if (id == "data") {
            if (!byteRate || *byteRate == 0) {
                error = "has no sound format before its samples";
                return std::nullopt;
            }
            // The first test keeps the unsigned subtraction from wrapping, and subtracting avoids
            // a sum that could overflow.
            if (file.size() < at || file.size() - at < size) {
                error = "is cut short: its samples run past the end of the file";
                return std::nullopt;
            }
            // Bytes over bytes per second: 176400 at 88200 gives 2 seconds.
            return static_cast<float>(static_cast<double>(size) / static_cast<double>(*byteRate));
        }
        // A chunk of 5 bytes moves on by 6, to where the next header starts.
        at += size + (size & 1u);  // chunks are padded to even sizes
    }
    error = "has no sound data";
    return std::nullopt;
}

}  // namespace engine
