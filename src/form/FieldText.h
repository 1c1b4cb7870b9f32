// How the text of a page's field becomes the value OK draws with. OK and the page's picture read
// the texts through these, so that the picture shows what OK then draws.
#pragma once

#include <string>

struct TParamField;

// Brings an angle in degrees into [0, 360). For every value where whole turns can be added or
// taken away exactly this is the same as doing so one turn at a time; far beyond that (and for
// infinities or not-a-number, which a turn cannot change) it still ends: fmod gives the exact
// remainder, and a value without one becomes 0.
double NormalizeAngle(double a);

// The field's value as OK takes its text, before the field's test: an integer field's integer,
// an Angle field already in [0, 360).
double TakenValue(const TParamField& field, const std::u16string& text);

// The value OK draws with once every field has passed its test: an AngleWhenAccepted field is
// brought into [0, 360) only then, the others stay as taken.
double AcceptedValue(const TParamField& field, double taken);
