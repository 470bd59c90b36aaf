#include "world/commands.h"
#include "world/mainLoop.h"

namespace rozed {

// Until the people of the land can talk, Talk returns to the main loop without a word.
Next talkCommand(Game&) { return mainLoop; }

}  // namespace rozed
