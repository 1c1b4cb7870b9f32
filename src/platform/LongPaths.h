// The names the Windows file calls are given (PlatformWin32.cpp).
#pragma once

#include <string>

namespace platform {

// `path` as the Windows file calls take it. A full path ("C:\…", "\\server\share\…", either
// slash) gets its extended form ("\\?\C:\…", "\\?\UNC\server\share\…"), which the system takes
// up to 32767 characters long, rather than MAX_PATH, on every version and whatever its long-path
// policy: the temporary beside a file whose name is just short enough is longer than that. That
// form is taken literally, so the tidying the system does to other names is done first (either
// slash, "." and "..", trailing dots and blanks, device names such as "NUL"). Anything else (a
// relative name, one already in a form of its own, one the system cannot tidy) stays as it is.
std::u16string WindowsFilePath(const std::u16string& path);

}  // namespace platform
