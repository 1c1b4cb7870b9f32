// The fields of every record of the store, by name and in declared order: the one list of them
// for whatever goes through all of a record's fields (the reader's records, jgtool's dump, the
// tests that compare or spoil stored records). A record field (att, lin, txt) is passed whole.
//
// Each field also says where the reader takes it from: the record's own line (its values from
// token 1 on, in the order listed here), or anything else (the attribute state, the keyword, a
// record of its own).
#pragma once

#include <type_traits>

#include "JwwGaibu.h"

enum class TFrom { kElsewhere, kLine };

template <class R, class T>
concept RecordOf = std::is_same_v<std::remove_const_t<R>, T>;

// f(name, field, from) for every field of the record.
template <RecordOf<TJwwEntAttr> R, class F>
void ForEachField(R& a, F&& f) {
  constexpr TFrom e = TFrom::kElsewhere;
  f("IPNo", a.IPNo, e);
  f("LGrp", a.LGrp, e);
  f("Lay", a.Lay, e);
  f("Col", a.Col, e);
  f("Ltp", a.Ltp, e);
  f("Wid", a.Wid, e);
  f("Attr", a.Attr, e);
}

// A line's four numbers stand alone on its line, from token 0 (the reader reads them apart).
template <RecordOf<TJwwEntLine> R, class F>
void ForEachField(R& r, F&& f) {
  constexpr TFrom e = TFrom::kElsewhere, l = TFrom::kLine;
  f("att", r.att, e);
  f("CrvNo", r.CrvNo, e);
  f("x1", r.x1, l);
  f("y1", r.y1, l);
  f("x2", r.x2, l);
  f("y2", r.y2, l);
}

template <RecordOf<TJwwEntCircle> R, class F>
void ForEachField(R& r, F&& f) {
  constexpr TFrom e = TFrom::kElsewhere, l = TFrom::kLine;
  f("att", r.att, e);
  f("cx", r.cx, l);
  f("cy", r.cy, l);
  f("cr", r.cr, l);
}

template <RecordOf<TJwwEntArc> R, class F>
void ForEachField(R& r, F&& f) {
  constexpr TFrom e = TFrom::kElsewhere, l = TFrom::kLine;
  f("att", r.att, e);
  f("cx", r.cx, l);
  f("cy", r.cy, l);
  f("cr", r.cr, l);
  f("sa", r.sa, l);
  f("ea", r.ea, l);
  f("he", r.he, l);
  f("ka", r.ka, l);
}

template <RecordOf<TJwwEntText> R, class F>
void ForEachField(R& r, F&& f) {
  constexpr TFrom e = TFrom::kElsewhere, l = TFrom::kLine;
  f("att", r.att, e);
  f("no", r.no, e);
  f("cc", r.cc, e);
  f("cn", r.cn, e);
  f("mw", r.mw, e);
  f("mh", r.mh, e);
  f("md", r.md, e);
  f("x1", r.x1, l);
  f("y1", r.y1, l);
  f("x2", r.x2, l);
  f("y2", r.y2, l);
  f("fo", r.fo, e);
  f("st", r.st, l);
}

template <RecordOf<TJwwEntPnt> R, class F>
void ForEachField(R& r, F&& f) {
  constexpr TFrom e = TFrom::kElsewhere, l = TFrom::kLine;
  f("att", r.att, e);
  f("px", r.px, l);
  f("py", r.py, l);
}

template <RecordOf<TJwwEntMark> R, class F>
void ForEachField(R& r, F&& f) {
  constexpr TFrom e = TFrom::kElsewhere, l = TFrom::kLine;
  f("att", r.att, e);
  f("px", r.px, l);
  f("py", r.py, l);
  f("bai", r.bai, l);
  f("ang", r.ang, l);
  f("cod", r.cod, l);
}

template <RecordOf<TJwwEntDim> R, class F>
void ForEachField(R& r, F&& f) {
  constexpr TFrom e = TFrom::kElsewhere;
  f("att", r.att, e);
  f("lin", r.lin, e);
  f("txt", r.txt, e);
}

template <RecordOf<TJwwEntBlk> R, class F>
void ForEachField(R& r, F&& f) {
  constexpr TFrom e = TFrom::kElsewhere, l = TFrom::kLine;
  f("att", r.att, e);
  f("px", r.px, l);
  f("py", r.py, l);
  f("nam", r.nam, l);
}

// The corners of "sl" go through the solid rules (SolidRules.h), which may store fewer.
template <RecordOf<TJwwEntSld2> R, class F>
void ForEachField(R& r, F&& f) {
  constexpr TFrom e = TFrom::kElsewhere, l = TFrom::kLine;
  f("att", r.att, e);
  f("Color", r.Color, e);
  f("x1", r.x1, l);
  f("y1", r.y1, l);
  f("x2", r.x2, l);
  f("y2", r.y2, l);
}

template <RecordOf<TJwwEntSld3> R, class F>
void ForEachField(R& r, F&& f) {
  constexpr TFrom e = TFrom::kElsewhere, l = TFrom::kLine;
  f("att", r.att, e);
  f("Color", r.Color, e);
  f("x1", r.x1, l);
  f("y1", r.y1, l);
  f("x2", r.x2, l);
  f("y2", r.y2, l);
  f("x3", r.x3, l);
  f("y3", r.y3, l);
}

template <RecordOf<TJwwEntSld4> R, class F>
void ForEachField(R& r, F&& f) {
  constexpr TFrom e = TFrom::kElsewhere, l = TFrom::kLine;
  f("att", r.att, e);
  f("Color", r.Color, e);
  f("x1", r.x1, l);
  f("y1", r.y1, l);
  f("x2", r.x2, l);
  f("y2", r.y2, l);
  f("x3", r.x3, l);
  f("y3", r.y3, l);
  f("x4", r.x4, l);
  f("y4", r.y4, l);
}

template <RecordOf<TJwwEntSldC> R, class F>
void ForEachField(R& r, F&& f) {
  constexpr TFrom e = TFrom::kElsewhere, l = TFrom::kLine;
  f("att", r.att, e);
  f("Color", r.Color, e);
  f("cx", r.cx, l);
  f("cy", r.cy, l);
  f("cr", r.cr, l);
  f("he", r.he, l);
  f("ka", r.ka, l);
  f("sa", r.sa, l);
  f("da", r.da, l);
  f("fl", r.fl, l);
}

template <RecordOf<TJwwEntSldD> R, class F>
void ForEachField(R& r, F&& f) {
  constexpr TFrom e = TFrom::kElsewhere, l = TFrom::kLine;
  f("att", r.att, e);
  f("Color", r.Color, e);
  f("cx", r.cx, l);
  f("cy", r.cy, l);
  f("cr", r.cr, l);
  f("he", r.he, l);
  f("ka", r.ka, l);
  f("sa", r.sa, l);
  f("da", r.da, l);
  f("ri", r.ri, l);
}

// A polyline segment in waiting: its four numbers are S_PLineSet's arguments.
template <RecordOf<TJwwPLine> R, class F>
void ForEachField(R& r, F&& f) {
  constexpr TFrom e = TFrom::kElsewhere;
  f("x1", r.x1, e);
  f("y1", r.y1, e);
  f("x2", r.x2, e);
  f("y2", r.y2, e);
}

// "hp": the point's number and how it was picked are in the keyword.
template <RecordOf<TJwwIndPoint> R, class F>
void ForEachField(R& r, F&& f) {
  constexpr TFrom e = TFrom::kElsewhere, l = TFrom::kLine;
  f("flg", r.flg, e);
  f("x", r.x, l);
  f("y", r.y, l);
  f("sta", r.sta, e);
}

template <RecordOf<TJwwEntNo> R, class F>
void ForEachField(R& r, F&& f) {
  constexpr TFrom e = TFrom::kElsewhere;
  f("yn", r.yn, e);
  f("no", r.no, e);
}

// The text kinds come from "hcw" to "hcc", one value of every kind a line.
template <RecordOf<TJwwMojisyu> R, class F>
void ForEachField(R& r, F&& f) {
  constexpr TFrom e = TFrom::kElsewhere;
  f("mw", r.mw, e);
  f("mh", r.mh, e);
  f("md", r.md, e);
  f("mc", r.mc, e);
}

// Whether a type has a field list above.
template <class R>
concept FieldRecord = requires(R& r) {
  ForEachField(r, [](const char*, auto&, TFrom) {});
};
