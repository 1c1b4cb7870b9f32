// UTF-8 <-> UTF-16 conversion, shared by the platform layer, the tools and the tests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Invalid UTF-8 sequences become U+FFFD (one per maximal invalid subpart).
std::u16string Utf8ToUtf16(std::string_view bytes);

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// The same decoding into a caller's buffer, which must have room for bytes.size() code units
// (UTF-8 never needs more). Returns the number of code units written.
std::size_t Utf8ToUtf16Into(std::string_view bytes, char16_t* out);

// Appends the UTF-8 form of `text` to `out`.
void AppendUtf16AsUtf8(std::u16string_view text, std::string& out);
