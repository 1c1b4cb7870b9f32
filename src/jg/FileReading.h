// Reading a whole exchange file into the store, as fast as the machine allows.
#pragma once

#include <string>

#include "Platform.h"

class TJGdata;

// Reads the lines of the file `fn` into `jg`, in the file's order and with the very result of
// handing them to the record rules one by one; `enc` becomes the file's encoding. False when
// the file cannot be read or memory runs out part-way (what was read then stays stored).
bool ReadExchangeFile(TJGdata& jg, const std::u16string& fn, platform::Encoding& enc);
