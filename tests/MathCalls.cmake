# Fails when the product calls a math function of the C library that rounds differently on the
# builds (sin, cos, atan2, acos, exp, pow ...): every build must compute the same bits, so the
# product takes them from src/base/Mathx.h. sqrt, fmod, fabs and the like are exact everywhere.
#   cmake -DSOURCE_DIR=... -P MathCalls.cmake
file(GLOB_RECURSE files ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
set(pattern "(^|[^A-Za-z0-9_:.>])(std::)?(sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|asinh|acosh|atanh|exp|exp2|expm1|log|log10|log2|log1p|pow|hypot|cbrt|sincos|erf|erfc|tgamma|lgamma)[fl]?[ \t]*\\(")
set(found "")
foreach(f ${files})
  file(STRINGS ${f} lines)
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    string(REGEX REPLACE "//.*" "" code "${line}")
    if(code MATCHES "${pattern}")
      file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
      string(APPEND found "\n  ${rel}:${n}: ${line}")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "C library math functions in the product; use mathx (src/base/Mathx.h):${found}")
endif()
