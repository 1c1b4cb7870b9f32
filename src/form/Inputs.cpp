// The inputs of a run, from the store and the form.
#include "Inputs.h"

#include <string>

#include "Constructions.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Unit1.h"

bool TakesPart(const TJwwEntLine& l) {
  return AllFinite({l.x1, l.y1, l.x2, l.y2});
}
bool TakesPart(const TJwwEntCircle& c) {
  return AllFinite({c.cx, c.cy, c.cr});
}
bool TakesPart(const TJwwEntArc& a) {
  return AllFinite({a.cx, a.cy, a.cr, a.sa, a.ea, a.he, a.ka});
}

TInputs MakeInputs(const TJGdata& jg, const TConstruction& row, std::u16string_view argument,
                   const std::array<double, 3>& fields) {
  TInputs in;
  // Index 0 stays unused, and a store holding fewer points leaves the rest at (0, 0) and not
  // given.
  for (std::size_t k = 1; k < in.point.size() && k < jg.IPoints.size(); ++k) {
    in.point[k] = {jg.IPoints[k].x, jg.IPoints[k].y};
    in.given[k] = jg.IPoints[k].flg;
  }
  in.axis = jg.Jikukaku;
  // A row that takes no argument keeps arg at 0, whatever text was passed in.
  if (row.Arg != TSwitchArg::None) in.arg = StrToFloatZero(argument);
  for (const TJwwEntLine& l : LiveEntries(jg.EntLine, jg.EntLineN))
    if (TakesPart(l)) in.lines.push_back({{l.x1, l.y1}, {l.x2, l.y2}});
  for (const TJwwEntCircle& c : LiveEntries(jg.EntCirc, jg.EntCircN))
    if (TakesPart(c)) in.circles.push_back({{c.cx, c.cy}, c.cr});
  for (const TJwwEntArc& a : LiveEntries(jg.EntArc, jg.EntArcN))
    if (TakesPart(a)) in.arcs.push_back(ArcConic({a.cx, a.cy}, a.cr, a.sa, a.ea, a.he, a.ka));
  in.fields = fields;
  return in;
}

TInputs MakeInputs(const TForm1& f, const TConstruction& row) {
  std::array<double, 3> fields{};
  for (std::size_t k = 0; k < row.Fields.size(); ++k) {
    const TParamField& field = row.Fields[k];
    // A slot without a caption is skipped but not closed up: its value stays 0 and later fields
    // keep their index. A captioned one is read through its Int member pointer, or through Float
    // when Int is null.
    if (!field.Caption) continue;
    fields[k] = field.Int ? static_cast<double>(f.*field.Int) : f.*field.Float;
  }
  // Without a store only the page values are filled in; points, axis, argument and entities keep
  // their defaults, so a construction sees nothing picked.
  if (!f.JG) {
    TInputs in;
    in.fields = fields;
    return in;
  }
  const std::u16string argument = f.Args().size() > 1 ? f.Args()[1] : std::u16string();
  return MakeInputs(*f.JG, row, argument, fields);
}
