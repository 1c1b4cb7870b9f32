// What a construction may read, gathered once a run from the store and the form: the indicated
// points, the axis angle, the switch's argument as its row takes it, the picked entities as
// segments and conics, and the values of the row's page fields.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "Conic.h"
#include "Intersections.h"
#include "Vec2.h"

class TJGdata;
class TForm1;
struct TConstruction;
struct TJwwEntLine;
struct TJwwEntCircle;
struct TJwwEntArc;

struct TInputs {
  // Points 1 to 3 at [1] to [3] ([0] unused): where the host put them, (0, 0) when it gave none;
  // `given` says which it gave.
  std::array<TPoint, 4> point{};
  std::array<bool, 4> given{};
  double axis = 0;  // the axis angle in degrees
  double arg = 0;   // the argument after the switch as a number, 0 when the row takes none
  // The picked lines, circles (whole conics of flattening 1) and arcs, in store order. An entity
  // any of whose numbers is not finite is no entity: it is left out here, once for every
  // construction.
  std::vector<TSegment> lines;
  std::vector<TConic> circles;
  std::vector<TConic> arcs;
  // The page's values as OK took them, in the order of the row's fields (EditA1 to EditA3); an
  // integer field's value is its integer.
  std::array<double, 3> fields{};
};

// The inputs of `row` from the form's store, its argument list and its fields.
TInputs MakeInputs(const TForm1& f, const TConstruction& row);

// The inputs from a store alone: what MakeInputs takes from the store, with the argument text
// taken as `row` takes it and the given page values.
TInputs MakeInputs(const TJGdata& jg, const TConstruction& row, std::u16string_view argument,
                   const std::array<double, 3>& fields);

// Whether a picked entity takes part in a construction (and in the page's picture): every
// number of it finite.
bool TakesPart(const TJwwEntLine& l);
bool TakesPart(const TJwwEntCircle& c);
bool TakesPart(const TJwwEntArc& a);

// The live entries of one of the store's arrays: the first `count` of them, never more than the
// array holds.
template <class T>
std::span<const T> LiveEntries(const std::vector<T>& array, int count) {
  const std::size_t n = count < 0 ? 0 : static_cast<std::size_t>(count);
  return {array.data(), n < array.size() ? n : array.size()};
}
