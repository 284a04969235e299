// A later run of the game in a process of its own: the launcher started again with this flag
// loads a save the way a player's next session does and writes down what it found.
#pragma once

inline constexpr const char* laterRunFlag = "--later-run";

// argv: the save's path, the enchantment's form id in hex, the path of the results file.
// 0 when the run got as far as writing the results.
int runLaterGame(int argc, char** argv);
