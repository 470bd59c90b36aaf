// SPDX-License-Identifier: MIT
// Key scripts of any text: parsed or refused with a reason, never more keys than the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "keyScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const rozed::KeyScript s = rozed::parseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (s.keys.size() > rozed::maxScriptKeys) std::abort();
    if (!s.error.empty() && !s.keys.empty()) std::abort();
    return 0;
}
