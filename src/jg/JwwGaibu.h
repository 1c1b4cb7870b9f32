// TJGdata: the exchange object between this tool and the host CAD program. It reads the host's
// JWC_TEMP.TXT into an entity store, can be filled by program, buffers the host's drawing
// commands and writes them back over the same file.
//
// The host's interface splits these members into public and private ones. Here everything is
// public so that jgtool and the tests can look inside; the members the host treats as private
// are grouped and marked below. Callers writing their own tools should stick to the rest.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct TJwwEntAttr {
  int IPNo = 0;
  int LGrp = 0;
  int Lay = 0;
  int Col = 0;
  int Ltp = 0;
  int Wid = 0;
  int Attr = 0;
};

struct TJwwEntLine {
  TJwwEntAttr att;
  int CrvNo = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntCircle {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0;
};

struct TJwwEntArc {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0, sa = 0, ea = 0, he = 0, ka = 0;
};

struct TJwwEntText {
  TJwwEntAttr att;
  int no = 0;
  int cc = 0;
  int cn = 0;
  double mw = 0, mh = 0, md = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::u16string fo;
  std::u16string st;
};

struct TJwwEntPnt {
  TJwwEntAttr att;
  double px = 0, py = 0;
};

struct TJwwEntMark {
  TJwwEntAttr att;
  double px = 0, py = 0, bai = 0, ang = 0;
  int cod = 0;
};

struct TJwwEntDim {
  TJwwEntAttr att;
  TJwwEntLine lin;
  TJwwEntText txt;
};

struct TJwwEntBlk {
  TJwwEntAttr att;
  double px = 0, py = 0;
  std::u16string nam;
};

struct TJwwEntSld2 {
  TJwwEntAttr att;
  int Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntSld3 {
  TJwwEntAttr att;
  int Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};

struct TJwwEntSld4 {
  TJwwEntAttr att;
  int Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
};

struct TJwwEntSldC {
  TJwwEntAttr att;
  int Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
  int fl = 0;
};

struct TJwwEntSldD {
  TJwwEntAttr att;
  int Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
  double ri = 0;
};

struct TJwwPLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwIndPoint {
  bool flg = false;
  double x = 0, y = 0;
  int sta = 0;
};

struct TJwwEntNo {
  int yn = 0;
  int no = 0;
};

struct TJwwMojisyu {
  double mw = 3.0, mh = 3.0, md = 0.0;
  int mc = 2;
};

// Kind codes of the order list.
enum : int {
  kEntLine = 1,
  kEntCirc = 2,
  kEntArc = 3,
  kEntText = 4,
  kEntPnt = 5,
  kEntMark = 6,
  kEntDim = 7,
  kEntBlk = 8,
  kEntSld2 = 9,
  kEntSld3 = 10,
  kEntSld4 = 11,
  kEntSldC = 12,
  kEntSldE = 13,
  kEntSldO = 14,
  kEntSldG = 15,
};

// The growth rule of every growable array: count up by one; on the 1st, 1001st, 2001st ...
// entry the array becomes count + 999 long (new entries cleared). A count that does not fit the
// array (after DataFree, or a count set by hand) is first brought back to the array's length,
// so the new entry goes right behind the real ones and the returned slot is always inside it.
template <class T>
void FitCount(const std::vector<T>& a, int& n) {
  if (n < 0 || static_cast<std::size_t>(n) > a.size()) n = static_cast<int>(a.size());
}

template <class T>
T& GrowAppend(std::vector<T>& a, int& n) {
  FitCount(a, n);
  ++n;
  const std::size_t need = static_cast<std::size_t>(n);
  if (n % 1000 == 1 || need > a.size()) a.resize((need + 999) / 1000 * 1000);
  return a[need - 1];
}

// The entry `i` of an array whose count is `n`, or nullptr when `i` is outside the count or the
// array: every index taken from the order list or a caller goes through here.
template <class T>
T* EntryAt(std::vector<T>& a, int n, int i) {
  if (i < 0 || i >= n || static_cast<std::size_t>(i) >= a.size()) return nullptr;
  return &a[static_cast<std::size_t>(i)];
}

class TJGdata {
 public:
  TJGdata();   // Create
  ~TJGdata();  // Destroy
  TJGdata(const TJGdata&) = delete;
  TJGdata& operator=(const TJGdata&) = delete;

  // ======== attribute state (private in the host's interface) ========
  bool w_FlgLGrp = true, w_FlgLay = true, w_FlgCol = true, w_FlgLtp = true, w_FlgWid = true,
       w_FlgMjs = true, w_FlgMbs = true, w_FlgFont = true, w_FlgPCol = true, w_FlgSCol = true;
  int w_IPNo = 0;
  int w_LGrp = 0;
  int w_Lay = 0;
  int w_Col = 1;
  int w_Ltp = 1;
  int w_Wid = 0;
  int w_Mjs = 1;
  double w_MjsW = 2.0;
  double w_MjsH = 2.0;
  double w_MjsD = 0.0;
  int w_MjsC = 1;
  int w_Mbs = 0;
  std::u16string w_Font;
  int w_Attr = 0;
  int w_CrvNo = 0;
  bool w_CrvFl = false;
  bool w_DimFl = false;
  int w_PtCol = 1;
  int w_SlCol = 0;

  // ======== drawing settings and host state ========
  bool MojiCode = false;
  double Jikukaku = 0.0;
  std::u16string ZumenFile;
  std::array<double, 16> LGrpScale{};
  double ZumenXsize = 1189.0;
  double ZumenYsize = 841.0;
  std::array<TJwwMojisyu, 11> Mojisyu{};  // entries 1 to 10; 0 unused
  std::array<int, 357> RGB{};             // entries 1 to 356; 0 unused
  bool Zusun = false;
  double AreaX1 = 0.0, AreaY1 = 0.0, AreaX2 = 0.0, AreaY2 = 0.0;
  int CurLGrp = 0, CurLay = 0;
  int CurCol = 1, CurLtp = 1, CurWid = 0;
  int CurMjs = 1;
  double CurMjsW = 2.0, CurMjsH = 2.0, CurMjsD = 0.0;
  int CurMjsC = 1;
  std::u16string CurFont;
  std::vector<TJwwIndPoint> IPoints;  // always 100 entries
  int IPointN = 0;
  bool WidF = false;
  std::vector<int> LGrpStat;             // 16
  std::vector<std::u16string> LGrpName;  // 16
  std::vector<int> LayStat;              // 256, index group * 16 + layer
  std::vector<std::u16string> LayName;   // 256

  // ======== the entity store ========
  int EntN = 0;
  std::vector<TJwwEntNo> EntNo;
  int EntLineN = 0;
  std::vector<TJwwEntLine> EntLine;
  TJwwEntLine EntSunLine;
  int EntCircN = 0;
  std::vector<TJwwEntCircle> EntCirc;
  int EntArcN = 0;
  std::vector<TJwwEntArc> EntArc;
  int EntTextN = 0;
  std::vector<TJwwEntText> EntText;
  int EntPntN = 0;
  std::vector<TJwwEntPnt> EntPnt;
  int EntMarkN = 0;
  std::vector<TJwwEntMark> EntMark;
  int EntDimN = 0;
  std::vector<TJwwEntDim> EntDim;
  int EntBlkN = 0;
  std::vector<TJwwEntBlk> EntBlk;
  int EntSld2N = 0;
  std::vector<TJwwEntSld2> EntSld2;
  int EntSld3N = 0;
  std::vector<TJwwEntSld3> EntSld3;
  int EntSld4N = 0;
  std::vector<TJwwEntSld4> EntSld4;
  int EntSldCN = 0;
  std::vector<TJwwEntSldC> EntSldC;
  int EntSldEN = 0;
  std::vector<TJwwEntSldC> EntSldE;
  int EntSldON = 0;
  std::vector<TJwwEntSldD> EntSldO;
  int EntSldGN = 0;
  std::vector<TJwwEntSldD> EntSldG;
  int t_MemN = 0;
  std::vector<std::u16string> t_Mem;
  int t_PLineN = 0;
  std::vector<TJwwPLine> t_PLine;
  int aCol = 0;
  int aSCol = 0;

  // ======== store and maintenance ========
  void DataInit();
  void DataFree();
  void StopJwwGaibu();
  void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);

  // ======== reading ========
  bool OpenTempFile(const std::u16string& fn);

  // ======== building the store by program ========
  void A_LGrp(int lgrp);
  void A_Lay(int lay);
  void A_Col(int col, int mode);
  void A_Ltp(int ltp, int mode);
  void A_Wid(int wid);
  void A_Mjs(int mjs, double mw, double mh, double md, int col, int mode);
  void A_Mbs(int mbs);
  void A_Font(const std::u16string& fnt);
  void A_PCol(int col, int mode);
  void A_SCol(int col);
  void A_SColRGB(int r, int g, int b);
  void A_Attr(int att);
  void A_Line(double ax1, double ay1, double ax2, double ay2);
  void A_Ten(double ax, double ay);
  void A_Mark(double ax, double ay, double abai, double aang, int acod);
  void A_Circle(double ax, double ay, double ar);
  void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
  void A_Text(int ano, double ax1, double ay1, double ax2, double ay2, const std::u16string& am);
  void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, const std::u16string& m);
  void A_Solid2(double ax1, double ay1, double ax2, double ay2);
  void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
  void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4,
                double ay4);
  void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int acod);
  void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int acod);
  void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);

  // ======== command buffer, attribute commands, saving ========
  void SendMem(const std::u16string& s);
  void S_Init();
  void S_Comment(const std::u16string& s);
  void S_Area();
  void S_LGrp(int lgrp);
  void S_Lay(int lay);
  void S_Col(int col, int mode);
  void S_Ltp(int ltp, int mode);
  void S_Wid(int wid);
  void S_Mjs(int mjs, double mw, double mh, double md, int col, int mode);
  void S_Mbs(int mbs);
  void S_Font(const std::u16string& fnt);
  void S_PCol(int col, int mode);
  void S_SCol(int col);
  void S_SColRGB(int r, int g, int b);
  void S_Attr(int att);
  void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
  void S_Attr(int at1, int at2, int at3, int at4, int at5);
  bool SaveTempFile(const std::u16string& fn);

  // ======== entity commands ========
  void S_Line(double x1, double y1, double x2, double y2);
  void S_PLineStart();
  void S_PLineEnd();
  void S_PLineSet(double px1, double py1, double px2, double py2);
  void S_PLine();
  void S_PLineReset();
  void S_Ten(double x, double y);
  void S_Mark(double x, double y, double bai, double ang, int cod);
  void S_Circle(double x, double y, double r);
  void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
  void S_Text(int no, double x1, double y1, double x2, double y2, const std::u16string& m);
  void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, const std::u16string& m);
  void S_Solid2(double x1, double y1, double x2, double y2);
  void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
  void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4);
  void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, int cod);
  void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, int cod);
  void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);

  // ======== re-emitting the store ========
  void S_EntAll(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8);
  void S_EntAllp(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8);

  // ======== private in the host's interface ========
  void AddEntNo(int yn, int no);
  void SetEntAttr(TJwwEntAttr& att);
  void ParseTempLine(std::u16string_view line);
  int ConvCol(int col);
  int ConvLtp(int ltp);
  int ColRGB(int col) const;
  void S_EntLine(int idx, int lgrp, int lay, int col, int ltp, int wid);
  bool S_EntLineP(int idx, int pos, int& crv, int lgrp, int lay, int col, int ltp, int wid);
  void S_EntCirc(int idx, int lgrp, int lay, int col, int ltp, int wid);
  void S_EntArc(int idx, int lgrp, int lay, int col, int ltp, int wid);
  void S_EntPnt(int idx, int lgrp, int lay, int col, int wid);
  void S_EntMark(int idx, int lgrp, int lay, int col, int wid);
  void S_EntText(int idx, int lgrp, int lay, int mcol, int mbs);
  void S_EntDim(int idx, int lgrp, int lay, int col, int ltp, int wid, int mcol, int mbs);
  void S_EntSld2(int idx, int lgrp, int lay, int col, int scol, int wid);
  void S_EntSld3(int idx, int lgrp, int lay, int col, int scol);
  void S_EntSld4(int idx, int lgrp, int lay, int col, int scol);
  void S_EntSldC(int idx, int lgrp, int lay, int col, int scol);
  void S_EntSldE(int idx, int lgrp, int lay, int col, int scol, int wid);
  void S_EntSldO(int idx, int lgrp, int lay, int col, int scol);
  void S_EntSldG(int idx, int lgrp, int lay, int col, int scol);
};

// Calls f(kind, name, array, count) for every entity array of the store, in the order of the
// kind codes (kEntLine to kEntSldG); the count's own name is the array's with an "N" behind it.
// The one list of the arrays for whatever treats them all alike: creating and freeing the
// store, the reader's planning, the tools' dump and scripts. (The order list EntNo is no entity
// array and not among them.)
template <class G, class F>
void ForEachEntityArray(G& g, F&& f) {
  f(kEntLine, "EntLine", g.EntLine, g.EntLineN);
  f(kEntCirc, "EntCirc", g.EntCirc, g.EntCircN);
  f(kEntArc, "EntArc", g.EntArc, g.EntArcN);
  f(kEntText, "EntText", g.EntText, g.EntTextN);
  f(kEntPnt, "EntPnt", g.EntPnt, g.EntPntN);
  f(kEntMark, "EntMark", g.EntMark, g.EntMarkN);
  f(kEntDim, "EntDim", g.EntDim, g.EntDimN);
  f(kEntBlk, "EntBlk", g.EntBlk, g.EntBlkN);
  f(kEntSld2, "EntSld2", g.EntSld2, g.EntSld2N);
  f(kEntSld3, "EntSld3", g.EntSld3, g.EntSld3N);
  f(kEntSld4, "EntSld4", g.EntSld4, g.EntSld4N);
  f(kEntSldC, "EntSldC", g.EntSldC, g.EntSldCN);
  f(kEntSldE, "EntSldE", g.EntSldE, g.EntSldEN);
  f(kEntSldO, "EntSldO", g.EntSldO, g.EntSldON);
  f(kEntSldG, "EntSldG", g.EntSldG, g.EntSldGN);
}

// The common steps of storing one entity, for the reader and the appenders alike: its order-list
// entry under the index it is about to get, a cleared record right behind the real ones (a slot
// behind a count lowered by hand may still hold an old record), the attribute state.
template <class T>
T& StoreEntity(TJGdata& jg, int kind, std::vector<T>& a, int& n) {
  FitCount(a, n);
  jg.AddEntNo(kind, n);
  T& r = GrowAppend(a, n);
  r = T{};
  jg.SetEntAttr(r.att);
  return r;
}

// Text code, kind, sizes, colour and font of a stored text from the attribute state: a kind of
// 1 to 10 takes the sizes and colour of that host text kind, any other the free-size values.
void SetTextAttr(const TJGdata& jg, TJwwEntText& t);

// The default font of the attribute state: "<ＭＳ ゴシック>", nine characters.
extern const char16_t kDefaultFont[];
