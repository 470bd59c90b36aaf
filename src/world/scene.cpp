#include "world/scene.h"

namespace rozed {

Next drawPlace(Game& g) {
    g.m.setTextWindow(21, 25);
    g.m.printText("The realm is not open yet.", true);
    return endProgram;
}

}  // namespace rozed
