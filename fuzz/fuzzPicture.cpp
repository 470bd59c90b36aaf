// SPDX-License-Identifier: MIT
// Picture files of any bytes: checked as the loader checks them, then drawn
// and captured in every mode at the screen's corners.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "machine/image.h"
#include "machine/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    if (!rozed::checkPictureFile(file).empty()) return 0;
    const std::size_t length = file[5] | (file[6] << 8);
    std::array<std::uint8_t, 4004> buffer{};
    if (length > buffer.size()) return 0;  // the loader refuses it: too large for the buffer
    std::copy_n(file.begin() + rozed::pictureHeaderBytes, length, buffer.begin());
    static rozed::Screen screen;
    for (const auto mode : {rozed::PutMode::orMode, rozed::PutMode::andMode, rozed::PutMode::xorMode,
                            rozed::PutMode::copy, rozed::PutMode::invertedCopy})
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{319, 199}, std::pair{150, 90}})
            rozed::putBlock(screen, x, y, std::span<const std::uint8_t>(buffer.data(), length), mode);
    rozed::BlockSize size2;
    if (rozed::readBlockSize(std::span<const std::uint8_t>(buffer.data(), length), size2))
        rozed::captureBlock(screen, 300, 190, 300 + size2.width, 190 + size2.height, buffer);
    return 0;
}
