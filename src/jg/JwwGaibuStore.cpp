// TJGdata: creation, defaults and the small maintenance operations of the store.
#include <climits>

#include "JwwGaibu.h"

const char16_t kDefaultFont[] = u"<ＭＳ ゴシック>";

namespace {

// Empties an array and gives its memory back. (Assigning {} would only clear it: the vector
// keeps its capacity, so a store that once held a million entities would go on holding the
// memory for them.)
template <class T>
void Release(std::vector<T>& a) {
  std::vector<T>().swap(a);
}

}  // namespace

TJGdata::TJGdata() {
  DataInit();
}

TJGdata::~TJGdata() {
  DataFree();
}

void TJGdata::DataInit() {
  // RGB is cleared once, when the object is created (its initialiser), and deliberately left
  // alone here: the host's colour table survives a re-initialisation of the store.

  // The output attribute state starts as S_Init leaves it; the store's own part of it too.
  S_Init();
  w_IPNo = 0;
  w_Attr = 0;
  w_CrvNo = 0;
  w_CrvFl = false;
  w_DimFl = false;

  MojiCode = false;
  Jikukaku = 0.0;
  ZumenFile.clear();
  LGrpScale.fill(1.0);
  ZumenXsize = 1189.0;
  ZumenYsize = 841.0;
  Mojisyu.fill(TJwwMojisyu{});
  Zusun = false;
  AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0.0;
  CurLGrp = 0;
  CurLay = 0;
  CurCol = 1;
  CurLtp = 1;
  CurWid = 0;
  CurMjs = 1;
  CurMjsW = 2.0;
  CurMjsH = 2.0;
  CurMjsD = 0.0;
  CurMjsC = 1;
  CurFont.clear();
  IPoints.assign(100, TJwwIndPoint{});
  IPointN = 0;
  WidF = false;
  LGrpStat.assign(16, 0);
  LGrpName.assign(16, std::u16string());
  LayStat.assign(256, 0);
  LayName.assign(256, std::u16string());

  EntN = 0;
  Release(EntNo);
  ForEachEntityArray(*this, [](int, const char*, auto& a, int& n) {
    n = 0;
    Release(a);
  });
  EntSunLine = TJwwEntLine{};
  EntSunLine.att.Col = 1;
  EntSunLine.att.Ltp = 1;
  EntSunLine.x2 = 1.0;
  t_MemN = 0;
  Release(t_Mem);
  t_PLineN = 0;
  Release(t_PLine);
  aCol = 0;
  aSCol = 0;
}

void TJGdata::DataFree() {
  // Releases every growable array and leaves the counts as they were. Every reader of an
  // array checks the index against the array itself too, so a call after this stays safe.
  Release(IPoints);
  Release(LGrpStat);
  Release(LGrpName);
  Release(LayStat);
  Release(LayName);
  Release(EntNo);
  ForEachEntityArray(*this, [](int, const char*, auto& a, int) { Release(a); });
  Release(t_Mem);
  Release(t_PLine);
}

void TJGdata::StopJwwGaibu() {
  t_MemN = 0;
  Release(t_Mem);
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) {
  a1 = a2;
}

void TJGdata::AddEntNo(int yn, int no) {
  TJwwEntNo& e = GrowAppend(EntNo, EntN);
  e.yn = yn;
  e.no = no;
}

void TJGdata::SetEntAttr(TJwwEntAttr& att) {
  att.IPNo = w_IPNo;
  att.LGrp = w_LGrp;
  att.Lay = w_Lay;
  att.Col = w_Col;
  att.Ltp = w_Ltp;
  att.Wid = w_Wid;
  att.Attr = w_Attr;
}

void SetTextAttr(const TJGdata& jg, TJwwEntText& t) {
  t.cc = jg.w_Mbs;
  t.cn = jg.w_Mjs;
  if (jg.w_Mjs >= 1 && jg.w_Mjs <= 10) {
    const TJwwMojisyu& k = jg.Mojisyu[static_cast<std::size_t>(jg.w_Mjs)];
    t.mw = k.mw;
    t.mh = k.mh;
    t.md = k.md;
    t.att.Col = k.mc;
  } else {
    t.mw = jg.w_MjsW;
    t.mh = jg.w_MjsH;
    t.md = jg.w_MjsD;
    t.att.Col = jg.w_MjsC;
  }
  t.fo = jg.w_Font;
}
