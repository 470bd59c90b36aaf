// SPDX-License-Identifier: MIT
// The item reader on any bytes: it may refuse them, never crash or run away.
#include <cstddef>
#include <cstdint>
#include <string>

#include "machine/failure.h"
#include "machine/items.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!rozed::checkTextBytes(text).empty()) return 0;
    rozed::ItemReader reader(text);
    try {
        for (int i = 0; i < 1000 && !reader.atEnd(); ++i) {
            if (i % 3 == 2) (void)reader.readNumber();
            else (void)reader.readText();
        }
    } catch (const rozed::MachineFailure&) {
    }
    return 0;
}
