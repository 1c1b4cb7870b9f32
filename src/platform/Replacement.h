// Replacing a file whole or not at all, and clearing away what a replacement cut short left.
#pragma once

#include <functional>
#include <string>

#include "TextLines.h"

namespace platform {

// Writes the new content of `path` through `write` into a temporary file beside it, puts that on
// the disk and then in the place of `path` in one step. False when any of it fails (`write`
// included); `path` is then as it was, and the temporary is gone. A process killed meanwhile
// leaves `path` as it was too, and its temporary for RemoveLeftTemporaries.
bool ReplaceWhole(const std::u16string& path, const std::function<bool(ByteSink&)>& write);

}  // namespace platform
