#include "inspector/console_window.h"

namespace tools {

// A terminal outlives the programs run in it.
void keepWindowOpenIfItIsOurOwn() {}

}  // namespace tools
