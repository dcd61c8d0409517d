#pragma once
// What the fuzz targets share: the entry point libFuzzer calls, and scratch files in a folder of
// the process's own (in memory where the system offers one, since targets write on every input).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

[[nodiscard]] const std::filesystem::path& ScratchFolder();
void WriteFile(const std::filesystem::path& file, std::string_view bytes);
// A finding: printed, then the process aborts so that the fuzzer keeps the input.
[[noreturn]] void Fail(const std::string& what);

}  // namespace fuzz
