// The file and key helpers the reader, the writers and the settings file use: plain answers over
// the platform's own calls. None of them fails; they answer true or false.
#pragma once

#include <string>

// True when a file (not a folder) of that name exists; false for an empty name.
bool FileFound(const std::u16string& name);
// Deletes the file; false for an empty name and whenever the system refuses.
bool DeleteFileQuiet(const std::u16string& name);
// True exactly while the Escape key is held down (the whole system's key state).
bool EscPressed();
