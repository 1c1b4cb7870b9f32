/*
 * Builds each exchange file as one string in memory and writes it in a single call. The four
 * public functions share the same path: the fixed header, then the entities, then the write, whose
 * failure turns the returned line count into 0. Random content comes from one generator per file,
 * so a seed fixes the whole sequence of draws, and an added, dropped or reordered draw changes
 * everything after it.
 */
#include "ExchangeGen.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Platform.h"

namespace {

// The header the host writes before any entity.
void AppendHeader(std::string& out) {
  out += "file=C:\\";
  out += platform::Utf16ToAnsi(u"図面\\ベンチマーク 平面図.dat");
  out += "\r\nhk 0\r\nhs 100 100 100 100 50 50 50 50 20 20 20 20 1 1 1 1\r\nhzs 841 594\r\n";
  out += "hcw 2 2.5 3 3.5 4 5 6 7 8 10\r\nhch 2 2.5 3 3.5 4 5 6 7 8 10\r\n";
  out += "hcd 0 0 0 0 0 0 0 0 0 0\r\nhcc 1 2 3 4 5 6 7 8 9 1\r\nhn 0 0 84100 59400\r\n";
  for (int g = 0; g < 4; ++g) {
    char rec[32];
    std::snprintf(rec, sizeof rec, "lg%X 2\r\nlgn\"", g);
    out += rec;
    out += platform::Utf16ToAnsi(g == 0   ? u"一般図"
                                 : g == 1 ? u"構造図"
                                 : g == 2 ? u"設備図"
                                          : u"詳細図");
    out += "\r\n";
    // Visits 0, 5, 10 and 15, which %X writes as 0, 5, A and F.
    for (int l = 0; l < 16; l += 5) {
      std::snprintf(rec, sizeof rec, "ly%X 2\r\nlyn\"", l);
      out += rec;
      out += platform::Utf16ToAnsi(l == 0    ? u"基準線"
                                   : l == 5  ? u"壁"
                                   : l == 10 ? u"建具"
                                             : u"寸法");
      out += "\r\n";
    }
  }
  // As part of the header, the two hp points land in the output of all four public functions.
  out += "lg0\r\nly0\r\nlc1\r\nlt1\r\nlw0\r\ncn3\r\nhp1 1250.5 830.25\r\nhp2 4820 2975.125\r\n";
}

// Binary mode keeps the CR LF pairs as built. fclose comes first in the result so that the file is
// closed even after a short write, and an error that shows up only at closing still counts as
// failure.
bool WriteAll(const std::string& path, const std::string& content) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  return std::fclose(f) == 0 && ok;
}

// Counting LF bytes is enough: no byte of a CP932 double-byte character has that value.
std::size_t CountLines(const std::string& s) {
  std::size_t n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

class Writer {
 public:
  // The texts are converted once here, so that Entity only has to append ready bytes.
  explicit Writer(std::uint32_t seed) : rng_(seed) {
    for (const char16_t* t :
         {u"平面図 S=1/100", u"外壁 W=150", u"ＲＣ造 地上３階建", u"洋室(1) 6.0帖", u"キッチン",
          u"浴室", u"玄関ﾎｰﾙ", u"ｼｬｯﾀｰ付", u"東側立面図", u"建具表 AW-1", u"廊下", u"階段 13段",
          u"押入", u"基礎伏図", u"ＧＬ＋１５０", u"FL+450", u"X1通り", u"耐力壁 t=12"}) {
      texts_.push_back(platform::Utf16ToAnsi(t));
    }
    font_ = platform::Utf16ToAnsi(u"ＭＳ ゴシック");
  }

  // A coordinate: mostly short figures typed by the user, some long ones computed by the host.
  void Num(std::string& out, double lo, double hi) {
    // Half of the figures are whole, three in ten have two decimals and the rest carry up to 15
    // significant digits.
    std::uniform_real_distribution<double> d(lo, hi);
    const int kind = Pick(10);
    char buf[40];
    if (kind < 5) {
      std::snprintf(buf, sizeof buf, "%.0f", d(rng_));
    } else if (kind < 8) {
      std::snprintf(buf, sizeof buf, "%.2f", d(rng_));
    } else {
      std::snprintf(buf, sizeof buf, "%.15g", d(rng_));
    }
    out += buf;
  }
  // Puts blanks only between the figures; the caller adds those before and after.
  void Nums(std::string& out, int n, double lo = -20000, double hi = 80000) {
    for (int i = 0; i < n; ++i) {
      if (i) out += ' ';
      Num(out, lo, hi);
    }
  }
  // Gives 0 to n - 1, so n must be at least 1.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // Each record has its own chance, the first being 1 in 20, so one call may append nothing or
  // several records.
  void Attributes(std::string& out) {
    char rec[32];
    if (Pick(20) == 0) {
      std::snprintf(rec, sizeof rec, "lg%X\r\n", Pick(4));
      out += rec;
    }
    if (Pick(8) == 0) {
      std::snprintf(rec, sizeof rec, "ly%X\r\n", Pick(16));
      out += rec;
    }
    if (Pick(5) == 0) {
      std::snprintf(rec, sizeof rec, "lc%d\r\n", 1 + Pick(9));
      out += rec;
    }
    if (Pick(10) == 0) {
      std::snprintf(rec, sizeof rec, "lt%d\r\n", 1 + Pick(9));
      out += rec;
    }
    if (Pick(25) == 0) {
      std::snprintf(rec, sizeof rec, "lw%d\r\n", Pick(4) * 5);
      out += rec;
    }
    if (Pick(50) == 0) out += "z1\r\n";
  }

  // The limits on kind are cumulative, so a branch's share in percent is its limit minus the one
  // before: circles get 62 - 55 = 7. Branches leave their last line open, and the shared CR LF at
  // the end closes it.
  void Entity(std::string& out) {
    const int kind = Pick(100);
    char rec[160];
    if (kind < 45) {  // line
      Nums(out, 4);
    } else if (kind < 55) {  // polyline of 3 to 12 segments
      out += "pl\r\n";
      double x = 1000.0 * Pick(60), y = 1000.0 * Pick(40);
      const int n = 3 + Pick(10);
      for (int i = 0; i < n; ++i) {
        // Each step is -910, -455, 0, 455 or 910 on either axis. The coordinates stay whole and
        // within five digits, which %g prints exactly.
        const double nx = x + 455 * (Pick(5) - 2), ny = y + 455 * (Pick(5) - 2);
        std::snprintf(rec, sizeof rec, "%g %g %g %g", x, y, nx, ny);
        out += rec;
        out += "\r\n";
        x = nx;
        y = ny;
      }
      out += "#";
    } else if (kind < 62) {  // circle
      out += "ci ";
      Nums(out, 2);
      out += ' ';
      Num(out, 1, 2000);
    } else if (kind < 69) {  // arc or ellipse
      out += "ci ";
      Nums(out, 2);
      out += ' ';
      Num(out, 1, 2000);
      out += ' ';
      Nums(out, 2, 0, 360);
      out += Pick(4) ? " 1 0" : " 0.5 30";
    } else if (kind < 79) {  // text
      if (Pick(10) == 0) {
        out += "cn\"$" + font_ + "\r\n";
      } else if (Pick(6) == 0) {
        std::snprintf(rec, sizeof rec, "cn%d\r\n", 1 + Pick(10));
        out += rec;
      }
      // The repeated entry makes half of the texts "ch".
      static const char* const kw[] = {"ch", "ch", "ch", "cv", "cs", "cr"};
      out += kw[Pick(6)];
      out += ' ';
      Nums(out, 4);
      out += " \"" + texts_[static_cast<std::size_t>(Pick(static_cast<int>(texts_.size())))];
    } else if (kind < 84) {  // point
      if (Pick(10) == 0) {
        std::snprintf(rec, sizeof rec, "pn%d\r\n", 1 + Pick(9));
        out += rec;
      }
      out += "pt ";
      Nums(out, 2);
    } else if (kind < 86) {  // mark
      out += "pt ";
      Nums(out, 2);
      std::snprintf(rec, sizeof rec, " 1 %d %d", Pick(4) * 90, 1 + Pick(8));
      out += rec;
    } else if (kind < 91) {  // solids: four-point, three-point, circular
      if (Pick(3) == 0) {
        std::snprintf(rec, sizeof rec, "lc10 %d\r\n", Pick(16777216));
        out += rec;
      }
      const int s = Pick(4);
      // Two of the four values give the four-point form, one each the others.
      if (s < 2) {
        out += "sl ";
        Nums(out, 8);
      } else if (s == 2) {
        out += "sl ";
        Nums(out, 6);
      } else {
        out += "sc ";
        Nums(out, 2);
        out += ' ';
        Num(out, 10, 500);
        out += " 1 0 0 360 0";
      }
    } else if (kind < 99) {  // dimension: frame, line, text
      // With x1 = 910, y1 = 1820 and len = 1820, the line is 910 1220 2730 1220 and the text
      // record 1320 1270 2320 1270, centred on the line and showing 1820.
      const double x1 = 910.0 * Pick(80), y1 = 910.0 * Pick(50), len = 910.0 * (1 + Pick(6));
      std::snprintf(rec, sizeof rec, "msg\r\n%g %g %g %g\r\ncs ", x1, y1 - 600, x1 + len, y1 - 600);
      out += rec;
      std::snprintf(rec, sizeof rec, "%g %g %g %g \"%g", x1 + len / 2 - 500, y1 - 550,
                    x1 + len / 2 + 500, y1 - 550, len);
      out += rec;
    } else {  // block insert
      out += "BL ";
      Nums(out, 2);
      out += ' ';
      out += platform::Utf16ToAnsi(u"便器-洋式");
    }
    out += "\r\n";
  }

 private:
  std::mt19937 rng_;
  std::vector<std::string> texts_;
  std::string font_;
};

}  // namespace

std::size_t WriteRealisticExchange(const std::string& path, std::size_t bytes, std::uint32_t seed) {
  std::string out;
  out.reserve(bytes + 4096);
  AppendHeader(out);
  Writer w(seed);
  // The size is tested only between entities, so the file ends on a complete record and may run
  // slightly past `bytes`; the extra 4096 reserved leaves room for that.
  while (out.size() < bytes) {
    w.Attributes(out);
    w.Entity(out);
  }
  return WriteAll(path, out) ? CountLines(out) : 0;
}

std::size_t WritePolylineExchange(const std::string& path, int lines, int perCurve) {
  std::string out;
  AppendHeader(out);
  char rec[160];
  for (int i = 0; i < lines; ++i) {
    if (i % perCurve == 0) {
      if (i) out += "#\r\n";
      out += "pl\r\n";
    }
    const int x = (i % perCurve) * 100, y = (i / perCurve) * 10;
    std::snprintf(rec, sizeof rec, "%d %d %d %d\r\n", x, y, x + 100, y + (i % 2) * 5);
    out += rec;
  }
  out += "#\r\n";
  return WriteAll(path, out) ? CountLines(out) : 0;
}

std::size_t WriteSelectedLines(const std::string& path, int lines) {
  std::string out;
  AppendHeader(out);
  // With a fixed seed, a shorter file's lines are the first lines of a longer one.
  Writer w(7);
  for (int i = 0; i < lines; ++i) {
    w.Nums(out, 4);
    out += "\r\n";
  }
  return WriteAll(path, out) ? CountLines(out) : 0;
}

std::size_t WriteSmallExchange(const std::string& path) {
  std::string out;
  AppendHeader(out);
  Writer w(3);
  // Attributes is not called, so the layer records of the header stay in force throughout.
  for (int i = 0; i < 20; ++i) w.Entity(out);
  return WriteAll(path, out) ? CountLines(out) : 0;
}
