// The math functions of the constructions and helpers, the same bits on every build.
//
// The C libraries of the builds differ: the MinGW-w64 runtime computes sine and cosine with the
// x87 instructions, whose reduction by a 66-bit pi loses most digits near multiples of pi/2, and
// its atan2 differs from the POSIX one in the last bit of about one result in a thousand. Such a
// bit shows in the 15th digit of an endless line 1e8 long, so an answer would depend on the
// build that drew it. These are the tool's own: plain IEEE double operations only (no fused
// multiply-add, no x87), in the same order on every build, so that every build gets the same
// bits; and correctly rounded but in the rarest cases (the result is worked out to about 2^-104
// of itself in double-double arithmetic before it is rounded), so that they agree with any
// correctly rounded library as well.
//
// sqrt and fmod need none of this: IEEE makes them exact on every build.
#pragma once

namespace mathx {

double Sin(double x);
double Cos(double x);
// Both of one angle at once, as the constructions mostly want them.
void SinCos(double x, double& s, double& c);
// The angle of (x, y) in (-pi, pi], with the signed zeros and infinities of C's atan2.
double Atan2(double y, double x);
double Atan(double x);
// Not a number outside [-1, 1].
double Asin(double x);
double Acos(double x);

}  // namespace mathx
