// UTF-8 <-> UTF-16 conversion, shared by the platform layer, the tools and the tests.
#pragma once

#include <string>
#include <string_view>

// Invalid UTF-8 sequences become U+FFFD (one per maximal invalid subpart).
std::u16string Utf8ToUtf16(std::string_view bytes);

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
