// Exchange files for the benchmarks, written the way the host writes them: CP932, CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A drawing's worth of selected entities, about `bytes` long: the header records, then a
// mix of attribute records, lines, polylines, circles, arcs, texts in Japanese, points,
// marks, solids, dimensions and a few block inserts. Returns the number of lines written,
// or 0 when the file cannot be written.
std::size_t WriteRealisticExchange(const std::string& path, std::size_t bytes,
                                   std::uint32_t seed = 1);

// `lines` line records grouped into polylines of `perCurve` lines each.
std::size_t WritePolylineExchange(const std::string& path, int lines, int perCurve);

// Two indicated points and `lines` separate lines: the input of a division run.
std::size_t WriteSelectedLines(const std::string& path, int lines);

// A small file: the header, two indicated points and a handful of entities.
std::size_t WriteSmallExchange(const std::string& path);
