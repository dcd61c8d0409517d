#include "engine/content/asset_headers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>

namespace engine {
namespace {

uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint32_t LittleEndian32(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

template <std::size_t N>
bool ReadBytes(std::ifstream& in, std::array<unsigned char, N>& bytes) {
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(N));
    return in.gcount() == static_cast<std::streamsize>(N);
}

}  // namespace

std::optional<ImageSize> ReadPngSize(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    // Signature, then the first chunk, which must be IHDR: length, type, width, height.
    std::array<unsigned char, 24> header{};
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!ReadBytes(in, header) || !std::equal(kSignature.begin(), kSignature.end(), header.begin()) ||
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
    if (width > kMaxTextureSide || height > kMaxTextureSide) {
        error = "is larger than " + std::to_string(kMaxTextureSide) + " pixels a side";
        return std::nullopt;
    }
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<float> ReadWavLength(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    std::array<unsigned char, 12> riff{};
    if (!ReadBytes(in, riff) || std::string(riff.begin(), riff.begin() + 4) != "RIFF" ||
        std::string(riff.begin() + 8, riff.end()) != "WAVE") {
        error = "is not a WAV file";
        return std::nullopt;
    }
    std::optional<uint32_t> byteRate;
    std::array<unsigned char, 8> chunk{};
    while (ReadBytes(in, chunk)) {
        const std::string id(chunk.begin(), chunk.begin() + 4);
        const uint32_t size = LittleEndian32(&chunk[4]);
        if (id == "fmt ") {
            std::array<unsigned char, 12> format{};  // format, channels, sample rate, byte rate
            if (size < format.size() || !ReadBytes(in, format)) break;
            byteRate = LittleEndian32(&format[8]);
            in.seekg(static_cast<std::streamoff>(size - format.size() + (size & 1u)), std::ios::cur);
        } else if (id == "data") {
            if (!byteRate || *byteRate == 0) {
                error = "has no sound format before its samples";
                return std::nullopt;
            }
            const std::streamoff start = in.tellg();
            in.seekg(0, std::ios::end);
            if (start < 0 || in.tellg() - start < static_cast<std::streamoff>(size)) {
                error = "is cut short: its samples run past the end of the file";
                return std::nullopt;
            }
            return static_cast<float>(static_cast<double>(size) / static_cast<double>(*byteRate));
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1u)),
                     std::ios::cur);  // chunks are padded to even sizes
        }
    }
    error = "has no sound data";
    return std::nullopt;
}

}  // namespace engine
