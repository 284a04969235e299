// The plug-in's log: one file under a system folder, replaced at every start, one line per
// message, flushed as it is written so a crash of the game loses nothing.
#pragma once

inline constexpr int documentsFolder = 5;  // CSIDL_PERSONAL

// Opens (replacing) the file at the system folder's path directly followed by relativePath,
// creating missing folders. Without a folder or a file, later messages are dropped.
void openLogRelative(int folderId, const char* relativePath);

// printf-style; the log adds one line break after every message.
void logMessage(const char* format, ...);
