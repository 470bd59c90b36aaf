#include "world/commands.h"
#include "world/mainLoop.h"

namespace rozed {

// Until objects can be found and used, these return to the main loop without a word.
Next searchCommand(Game&) { return mainLoop; }
Next inventoryCommand(Game&) { return mainLoop; }
Next useCommand(Game&) { return mainLoop; }
Next finalFoeApproach(Game&) { return mainLoop; }
Next finalFoeBlow(Game&) { return mainLoop; }

}  // namespace rozed
