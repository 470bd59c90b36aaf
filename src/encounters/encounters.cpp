#include "world/commands.h"

namespace rozed {

// Until monsters roam the land, no check finds one.
std::optional<Next> encounterCheck(Game&) { return std::nullopt; }

}  // namespace rozed
