// Any sequence of public TJGdata operations, in any order, with any arguments: building by
// program, attribute and entity commands, re-emission, DataFree, StopJwwGaibu, and counts
// set by hand to values that do not fit their arrays (as `jgtool run`'s Set can). Nothing
// may crash, hang or read outside an array; the buffer is saved at the end.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "FuzzFolder.h"
#include "JwwGaibu.h"
#include "Platform.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// The values sit on both sides of the limits the store tests: 1e-10 is kJgTol itself, 1e-11 lies
// below it, and 1e-320 is so small that it is held with reduced precision. 0.1 has no exact binary
// form, so it brings rounding noise along.
constexpr double kDoubles[] = {0,      1,     -1,
                               0.5,    1e-10, 1e-11,
                               -1e-10, 5e7,   1e8,
                               1e15,   1e300, -1e300,
                               1e-320, 360,   725,
                               kInf,   -kInf, std::numeric_limits<double>::quiet_NaN(),
                               0.1,    100,   3.14159265358979};
// Mostly neighbours around a limit, such as 15 and 16 or 255 and 256, so that a comparison off by
// one shows. The lowest int is written as a subtraction because 2147483648 itself does not fit an
// int.
constexpr int kInts[] = {-1,        0,     1,     2,        5,        8,   9,
                         10,        11,    15,    16,       31,       32,  100,
                         101,       255,   256,   356,      357,      999, 1000,
                         1001,      30000, 30001, 16777215, 16777216, -2,  -2147483647 - 1,
                         2147483647};
// Counts set by hand: negative, at and around the block size, beyond the array. They stay
// small: a count of two thousand million makes the next append ask for that many entries,
// which is the caller's doing, not a fault of the store.
constexpr int kCounts[] = {-2147483647 - 1, -1, 0, 1, 2, 999, 1000, 1001, 1999, 2000, 2001};

// Holds the provider by reference: each draw must shorten the same input whose remaining bytes the
// main loop tests. With a copy the loop would not see what the arguments used up. When the bytes
// run out the provider still answers, with the low end of the range asked for, so a step begun on
// the last byte gets all its arguments.
struct Input {
  FuzzedDataProvider& p;
  // One bit chooses between the table and a number from the input. The provider's own numbers are
  // finite, so infinities and not-a-number come from the table alone.
  double D() {
    if (p.ConsumeBool())
      return kDoubles[p.ConsumeIntegralInRange<std::size_t>(0, std::size(kDoubles) - 1)];
    return p.ConsumeFloatingPoint<double>();
  }
  int I() {
    if (p.ConsumeBool())
      return kInts[p.ConsumeIntegralInRange<std::size_t>(0, std::size(kInts) - 1)];
    return p.ConsumeIntegral<int>();
  }
  bool B() { return p.ConsumeBool(); }
  // At most 24 bytes, hence at most 12 code units, and possibly none.
  std::u16string S() {
    const std::string bytes = p.ConsumeRandomLengthString(24);
    std::u16string s;
    // Pairs of bytes as code units, so that surrogates and controls turn up.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      // Low byte first: 3D D8 becomes 0xD83D, half of a surrogate pair. The casts to unsigned char
      // matter where char is signed, since a low byte of 0x80 or more would otherwise fill the
      // high byte with ones.
      s += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    // An odd last byte becomes a unit below 256 instead of being lost.
    if (bytes.size() % 2) s += static_cast<char16_t>(static_cast<unsigned char>(bytes.back()));
    return s;
  }
  int Count() { return kCounts[p.ConsumeIntegralInRange<std::size_t>(0, std::size(kCounts) - 1)]; }
};

// Gives a pointer into jg, valid as long as jg lives. The caller passes 0 to 31 for 20 fields, so
// 20 to 31 wrap round to the first twelve: -1 & 31 is 31, and 31 % 20 picks EntSld4N.
int* CountField(TJGdata& jg, int which) {
  int* fields[] = {&jg.EntN,     &jg.EntLineN, &jg.EntCircN, &jg.EntArcN,  &jg.EntTextN,
                   &jg.EntPntN,  &jg.EntMarkN, &jg.EntDimN,  &jg.EntBlkN,  &jg.EntSld2N,
                   &jg.EntSld3N, &jg.EntSld4N, &jg.EntSldCN, &jg.EntSldEN, &jg.EntSldON,
                   &jg.EntSldGN, &jg.t_MemN,   &jg.t_PLineN, &jg.IPointN,  &jg.w_CrvNo};
  return fields[static_cast<std::size_t>(which) % std::size(fields)];
}

// Runs one operation. The case numbers must stay without gaps and agree with the range drawn in
// LLVMFuzzerTestOneInput: a case above that range is never reached, and renumbering changes what
// stored inputs do. Arguments within one call are drawn in the order the compiler chooses, so an
// input may replay differently under another compiler.
void Step(TJGdata& jg, Input& in, int op) {
  switch (op) {
    case 0:
      jg.A_LGrp(in.I());
      break;
    case 1:
      jg.A_Lay(in.I());
      break;
    case 2:
      jg.A_Col(in.I(), in.I());
      break;
    case 3:
      jg.A_Ltp(in.I(), in.I());
      break;
    case 4:
      jg.A_Wid(in.I());
      break;
    case 5:
      jg.A_Mjs(in.I(), in.D(), in.D(), in.D(), in.I(), in.I());
      break;
    case 6:
      jg.A_Mbs(in.I());
      break;
    case 7:
      jg.A_Font(in.S());
      break;
    case 8:
      jg.A_PCol(in.I(), in.I());
      break;
    case 9:
      jg.A_SCol(in.I());
      break;
    case 10:
      jg.A_SColRGB(in.I(), in.I(), in.I());
      break;
    case 11:
      jg.A_Attr(in.I());
      break;
    case 12:
      jg.A_Line(in.D(), in.D(), in.D(), in.D());
      break;
    case 13:
      jg.A_Ten(in.D(), in.D());
      break;
    case 14:
      jg.A_Mark(in.D(), in.D(), in.D(), in.D(), in.I());
      break;
    case 15:
      jg.A_Circle(in.D(), in.D(), in.D());
      break;
    case 16:
      jg.A_Arc(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D());
      break;
    case 17:
      jg.A_Text(in.I(), in.D(), in.D(), in.D(), in.D(), in.S());
      break;
    case 18:
      jg.A_Dim(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.S());
      break;
    case 19:
      jg.A_Solid2(in.D(), in.D(), in.D(), in.D());
      break;
    case 20:
      jg.A_Solid3(in.D(), in.D(), in.D(), in.D(), in.D(), in.D());
      break;
    case 21:
      jg.A_Solid4(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D());
      break;
    // C and D get an int last, O and G an eighth real. Keep the draws matched to the parameters: a
    // real given for an int converts silently, and 1e300 has no int value.
    case 22:
      jg.A_SolidC(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.I());
      break;
    case 23:
      jg.A_SolidD(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.I());
      break;
    case 24:
      jg.A_SolidO(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D());
      break;
    case 25:
      jg.A_SolidG(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D());
      break;
    case 26:
      jg.SendMem(in.S());
      break;
    case 27:
      jg.S_Init();
      break;
    case 28:
      jg.S_Comment(in.S());
      break;
    case 29:
      jg.S_Area();
      break;
    case 30:
      jg.S_LGrp(in.I());
      break;
    case 31:
      jg.S_Lay(in.I());
      break;
    case 32:
      jg.S_Col(in.I(), in.I());
      break;
    case 33:
      jg.S_Ltp(in.I(), in.I());
      break;
    case 34:
      jg.S_Wid(in.I());
      break;
    case 35:
      jg.S_Mjs(in.I(), in.D(), in.D(), in.D(), in.I(), in.I());
      break;
    case 36:
      jg.S_Mbs(in.I());
      break;
    case 37:
      jg.S_Font(in.S());
      break;
    case 38:
      jg.S_PCol(in.I(), in.I());
      break;
    case 39:
      jg.S_SCol(in.I());
      break;
    case 40:
      jg.S_SColRGB(in.I(), in.I(), in.I());
      break;
    case 41:
      jg.S_Attr(in.I());
      break;
    // The argument types pick the overload: five bools here, five ints in the next case.
    case 42:
      jg.S_Attr(in.B(), in.B(), in.B(), in.B(), in.B());
      break;
    case 43:
      jg.S_Attr(in.I(), in.I(), in.I(), in.I(), in.I());
      break;
    case 44:
      jg.S_Line(in.D(), in.D(), in.D(), in.D());
      break;
    // Start, end, set, emit and reset are separate steps, so they also come unpaired, repeated or
    // out of order.
    case 45:
      jg.S_PLineStart();
      break;
    case 46:
      jg.S_PLineEnd();
      break;
    case 47:
      jg.S_PLineSet(in.D(), in.D(), in.D(), in.D());
      break;
    case 48:
      jg.S_PLine();
      break;
    case 49:
      jg.S_PLineReset();
      break;
    case 50:
      jg.S_Ten(in.D(), in.D());
      break;
    case 51:
      jg.S_Mark(in.D(), in.D(), in.D(), in.D(), in.I());
      break;
    case 52:
      jg.S_Circle(in.D(), in.D(), in.D());
      break;
    case 53:
      jg.S_Arc(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D());
      break;
    case 54:
      jg.S_Text(in.I(), in.D(), in.D(), in.D(), in.D(), in.S());
      break;
    case 55:
      jg.S_Dim(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.S());
      break;
    case 56:
      jg.S_Solid2(in.D(), in.D(), in.D(), in.D());
      break;
    case 57:
      jg.S_Solid3(in.D(), in.D(), in.D(), in.D(), in.D(), in.D());
      break;
    case 58:
      jg.S_Solid4(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D());
      break;
    case 59:
      jg.S_SolidC(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.I());
      break;
    case 60:
      jg.S_SolidD(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.I());
      break;
    case 61:
      jg.S_SolidO(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D());
      break;
    case 62:
      jg.S_SolidG(in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D(), in.D());
      break;
    case 63:
      jg.S_EntAll(in.I(), in.I(), in.I(), in.I(), in.I(), in.I(), in.I(), in.I());
      break;
    case 64:
      jg.S_EntAllp(in.I(), in.I(), in.I(), in.I(), in.I(), in.I(), in.I(), in.I());
      break;
    // Later steps go on with the same jg and no DataInit is forced in between, so they also meet
    // counts left over from before.
    case 65:
      jg.DataFree();
      break;
    case 66:
      jg.DataInit();
      break;
    case 67:
      jg.StopJwwGaibu();
      break;
    // The mask keeps the index from being negative before CountField turns it into an unsigned
    // number.
    case 68:
      *CountField(jg, in.I() & 31) = in.Count();
      break;
    case 69: {  // an order-list entry pointing anywhere
      jg.AddEntNo(in.I(), in.I());
      break;
    }
    case 70:
      jg.ParseTempLine(in.S());
      break;
    case 71:
      jg.ConvCol(in.I());
      break;
    case 72:
      jg.ConvLtp(in.I());
      break;
    case 73:
      jg.ColRGB(in.I());
      break;
    // The braces keep the local record out of the scope of the case after it.
    case 74: {
      TJwwEntAttr a;
      jg.CopyEntAttr(a, jg.EntSunLine.att);
      jg.SetEntAttr(a);
      break;
    }
    // Stays in force for the following steps, so a later S_EntAll or S_EntAllp can run with the
    // key held.
    case 75:
      platform::SetEscapeOverride(in.B() ? platform::EscapeOverride::Down
                                         : platform::EscapeOverride::Up);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetEscapeOverride(platform::EscapeOverride::Up);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string out = FuzzPath("out.txt");
  FuzzedDataProvider p(data, size);
  Input in{p};
  // The override lives outside jg and outlasts one input. Without this, a key left held by the
  // previous input would change this one, and a failure would not repeat on its own.
  platform::SetEscapeOverride(platform::EscapeOverride::Up);
  // A new store for each input, so that no state carries over.
  TJGdata jg;
  // Both limits are needed: 64 bounds the time, as repeated re-emission can get long, and the byte
  // test ends the run where an exhausted provider would only repeat operation 0.
  for (int steps = 0; steps < 64 && p.remaining_bytes() > 0; ++steps) {
    Step(jg, in, p.ConsumeIntegralInRange(0, 75));
  }
  // A step may have left the key held; the save is meant to run with it up.
  platform::SetEscapeOverride(platform::EscapeOverride::Up);
  jg.SaveTempFile(AsciiToU16(out));
  return 0;
}
