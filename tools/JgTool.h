// The pieces of jgtool: the JSON dump of a TJGdata, the script runner and the picture.
#pragma once

#include <cstdio>
#include <iosfwd>
#include <string>
#include <string_view>

#include "JwwGaibu.h"

struct TPreview;

// The whole object as one JSON object (UTF-8), followed by a line feed.
std::string DumpJson(TJGdata& jg);

// Runs a script of library calls, one a line, on one fresh TJGdata. Returns the exit status:
// 0 when the script ran to its end, 2 when a line could not be run (reported on `err` as
// "line N: why").
int RunScript(std::istream& in, std::ostream& out, std::ostream& err);

// Writes the SVG picture of `file`, the exchange file as the host wrote it, with `answer` (the
// same file after the tool ran; null when there is none) drawn over it, to `out`. Returns false
// when writing failed.
bool DrawSvg(TJGdata& file, TJGdata* answer, std::FILE* out);

// Writes the SVG picture of a parameter page's scene to `out`, with a title and a description
// (the command, the fields as typed). Returns false when writing failed.
bool PreviewSvg(const TPreview& p, std::u16string_view title, std::u16string_view desc,
                std::FILE* out);
