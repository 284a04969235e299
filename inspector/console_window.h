// A player who drops a .skse file onto sigilward-cosave.exe gets a console window that closes
// as soon as the program ends, before the report can be read.
#pragma once

namespace tools {

// On Windows, when the console window was opened for this program alone and its output goes to
// that window, waits for Enter. Elsewhere, and when started from a prompt, does nothing.
void keepWindowOpenIfItIsOurOwn();

}  // namespace tools
