// The Windows build's sine and cosine. The linker sends every call of sin, cos and sincos (the
// compiler joins a sine and a cosine of the same angle into one sincos) here (--wrap, see
// CMakeLists.txt) instead of to the runtime's x87 versions; see AccurateTrig.h for why.
#include "AccurateTrig.h"

extern "C" {

double __real_sin(double x);
double __real_cos(double x);
void __real_sincos(double x, double* s, double* c);

double __wrap_sin(double x) {
  double s, c;
  return accurate::AccurateSinCos(x, s, c) ? s : __real_sin(x);
}

double __wrap_cos(double x) {
  double s, c;
  return accurate::AccurateSinCos(x, s, c) ? c : __real_cos(x);
}

void __wrap_sincos(double x, double* s, double* c) {
  double ss, cc;
  if (accurate::AccurateSinCos(x, ss, cc)) {
    *s = ss;
    *c = cc;
  } else {
    __real_sincos(x, s, c);
  }
}

}  // extern "C"
