#include "atlas.h"

#include <iostream>

namespace rozed {

int writeAtlas(Game&, const std::string&) {
    std::cerr << "rozed-headless: the atlas is not available yet\n";
    return 2;
}

}  // namespace rozed
