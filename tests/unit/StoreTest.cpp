#include <gtest/gtest.h>

#include <climits>

#include "JwwGaibu.h"

namespace {

TEST(Store, DefaultsAfterCreate) {
  TJGdata jg;
  EXPECT_EQ(jg.EntN, 0);
  EXPECT_EQ(jg.EntLineN + jg.EntCircN + jg.EntArcN + jg.EntTextN + jg.EntPntN + jg.EntMarkN +
                jg.EntDimN + jg.EntBlkN + jg.EntSld2N + jg.EntSld3N + jg.EntSld4N + jg.EntSldCN +
                jg.EntSldEN + jg.EntSldON + jg.EntSldGN + jg.t_MemN + jg.t_PLineN,
            0);
  EXPECT_TRUE(jg.EntNo.empty());
  EXPECT_TRUE(jg.EntLine.empty());
  ASSERT_EQ(jg.IPoints.size(), 100u);
  for (const TJwwIndPoint& p : jg.IPoints) {
    EXPECT_FALSE(p.flg);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.sta, 0);
  }
  EXPECT_EQ(jg.w_Font, u"<ＭＳ ゴシック>");
  EXPECT_EQ(jg.w_Font.size(), 9u);
  EXPECT_TRUE(jg.CurFont.empty());
  EXPECT_EQ(jg.ZumenXsize, 1189.0);
  EXPECT_EQ(jg.ZumenYsize, 841.0);
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(jg.Mojisyu[k].mw, 3.0);
    EXPECT_EQ(jg.Mojisyu[k].mh, 3.0);
    EXPECT_EQ(jg.Mojisyu[k].md, 0.0);
    EXPECT_EQ(jg.Mojisyu[k].mc, 2);
  }
  for (double s : jg.LGrpScale) EXPECT_EQ(s, 1.0);
  for (int k = 1; k <= 356; ++k) EXPECT_EQ(jg.RGB[k], 0);
  EXPECT_EQ(jg.LGrpStat.size(), 16u);
  EXPECT_EQ(jg.LGrpName.size(), 16u);
  EXPECT_EQ(jg.LayStat.size(), 256u);
  EXPECT_EQ(jg.LayName.size(), 256u);
  // The attribute state and the host's current values.
  EXPECT_TRUE(jg.w_FlgLGrp && jg.w_FlgLay && jg.w_FlgCol && jg.w_FlgLtp && jg.w_FlgWid &&
              jg.w_FlgMjs && jg.w_FlgMbs && jg.w_FlgFont && jg.w_FlgPCol && jg.w_FlgSCol);
  EXPECT_EQ(jg.w_Col, 1);
  EXPECT_EQ(jg.w_Ltp, 1);
  EXPECT_EQ(jg.w_Mjs, 1);
  EXPECT_EQ(jg.w_MjsW, 2.0);
  EXPECT_EQ(jg.w_MjsH, 2.0);
  EXPECT_EQ(jg.w_MjsC, 1);
  EXPECT_EQ(jg.w_PtCol, 1);
  EXPECT_EQ(jg.CurCol, 1);
  EXPECT_EQ(jg.CurLtp, 1);
  EXPECT_EQ(jg.CurMjs, 1);
  EXPECT_EQ(jg.CurMjsW, 2.0);
  EXPECT_EQ(jg.CurMjsC, 1);
  // The dimension line in waiting.
  const TJwwEntLine& s = jg.EntSunLine;
  EXPECT_EQ(s.att.Col, 1);
  EXPECT_EQ(s.att.Ltp, 1);
  EXPECT_EQ(s.att.IPNo + s.att.LGrp + s.att.Lay + s.att.Wid + s.att.Attr + s.CrvNo, 0);
  EXPECT_EQ(s.x1, 0.0);
  EXPECT_EQ(s.y1, 0.0);
  EXPECT_EQ(s.x2, 1.0);
  EXPECT_EQ(s.y2, 0.0);
}

TEST(Store, DataInitRestoresDefaultsKeepsRGBAndReleasesMemory) {
  TJGdata jg;
  for (int k = 0; k < 3000; ++k) jg.ParseTempLine(u"0 0 1 1");
  jg.ParseTempLine(u"hrgb 1 2 3 4 5 6 7 8");
  jg.ParseTempLine(u"lg3 2");
  jg.ParseTempLine(u"lgn\"name");
  jg.ParseTempLine(u"hp1 5 5");
  jg.ParseTempLine(u"cn$X");
  jg.DataInit();
  EXPECT_EQ(jg.EntN, 0);
  EXPECT_EQ(jg.EntLineN, 0);
  EXPECT_EQ(jg.EntLine.capacity(), 0u);
  EXPECT_EQ(jg.EntNo.capacity(), 0u);
  EXPECT_EQ(jg.w_LGrp, 0);
  EXPECT_TRUE(jg.w_FlgLGrp);
  EXPECT_EQ(jg.LGrpStat[3], 0);
  EXPECT_EQ(jg.LGrpName[3], u"");
  EXPECT_FALSE(jg.IPoints[1].flg);
  EXPECT_EQ(jg.w_Font, u"<ＭＳ ゴシック>");
  EXPECT_TRUE(jg.CurFont.empty());
  // The host's colour table survives.
  EXPECT_EQ(jg.RGB[1], 1);
  EXPECT_EQ(jg.RGB[8], 8);
}

TEST(Store, GrowthInBlocksOf1000) {
  TJGdata jg;
  jg.ParseTempLine(u"0 0 1 1");
  EXPECT_EQ(jg.EntLineN, 1);
  EXPECT_EQ(jg.EntLine.size(), 1000u);
  ASSERT_EQ(jg.EntN, 1);
  EXPECT_EQ(jg.EntNo[0].yn, kEntLine);
  EXPECT_EQ(jg.EntNo[0].no, 0);
  EXPECT_EQ(jg.EntNo.size(), 1000u);
  for (int k = 2; k <= 1000; ++k) jg.ParseTempLine(u"0 0 1 1");
  EXPECT_EQ(jg.EntLineN, 1000);
  EXPECT_EQ(jg.EntLine.size(), 1000u);
  EXPECT_EQ(jg.EntNo.size(), 1000u);
  jg.ParseTempLine(u"5 6 7 8");
  EXPECT_EQ(jg.EntLineN, 1001);
  EXPECT_EQ(jg.EntLine.size(), 2000u);
  EXPECT_EQ(jg.EntNo.size(), 2000u);
  EXPECT_EQ(jg.EntLine[1000].x1, 5);
  EXPECT_EQ(jg.EntLine[1000].y2, 8);
  EXPECT_EQ(jg.EntNo[1000].no, 1000);
  EXPECT_EQ(jg.EntLine[1001].x1, 0);  // spare entries are cleared
}

TEST(Store, OrderListFollowsStoring) {
  TJGdata jg;
  jg.ParseTempLine(u"ci 0 0 5");
  jg.ParseTempLine(u"0 0 1 1");
  jg.ParseTempLine(u"ci 1 1 2");
  ASSERT_EQ(jg.EntN, 3);
  EXPECT_EQ(jg.EntNo[0].yn, kEntCirc);
  EXPECT_EQ(jg.EntNo[0].no, 0);
  EXPECT_EQ(jg.EntNo[1].yn, kEntLine);
  EXPECT_EQ(jg.EntNo[1].no, 0);
  EXPECT_EQ(jg.EntNo[2].yn, kEntCirc);
  EXPECT_EQ(jg.EntNo[2].no, 1);
  EXPECT_EQ(jg.EntCirc[1].cr, 2);
}

TEST(Store, CopyEntAttrCopiesAllSeven) {
  TJGdata jg;
  const TJwwEntAttr src{7, 3, 12, 5, 9, 4, 17};
  TJwwEntAttr dst;
  jg.CopyEntAttr(dst, src);
  EXPECT_EQ(dst.IPNo, 7);
  EXPECT_EQ(dst.LGrp, 3);
  EXPECT_EQ(dst.Lay, 12);
  EXPECT_EQ(dst.Col, 5);
  EXPECT_EQ(dst.Ltp, 9);
  EXPECT_EQ(dst.Wid, 4);
  EXPECT_EQ(dst.Attr, 17);
}

TEST(Store, SetEntAttrTakesTheAttributeState) {
  TJGdata jg;
  jg.w_IPNo = 2;
  jg.w_LGrp = 3;
  jg.w_Lay = 4;
  jg.w_Col = 5;
  jg.w_Ltp = 6;
  jg.w_Wid = 7;
  jg.w_Attr = 8;
  TJwwEntAttr a;
  jg.SetEntAttr(a);
  EXPECT_EQ(a.IPNo, 2);
  EXPECT_EQ(a.LGrp, 3);
  EXPECT_EQ(a.Lay, 4);
  EXPECT_EQ(a.Col, 5);
  EXPECT_EQ(a.Ltp, 6);
  EXPECT_EQ(a.Wid, 7);
  EXPECT_EQ(a.Attr, 8);
}

TEST(Store, StopJwwGaibuEmptiesTheBuffer) {
  TJGdata jg;
  jg.StopJwwGaibu();  // on an empty buffer
  EXPECT_EQ(jg.t_MemN, 0);
  EXPECT_TRUE(jg.t_Mem.empty());
  jg.t_Mem.assign(1000, u"x");
  jg.t_MemN = 3;
  jg.StopJwwGaibu();
  EXPECT_EQ(jg.t_MemN, 0);
  EXPECT_TRUE(jg.t_Mem.empty());
  EXPECT_EQ(jg.t_Mem.capacity(), 0u);
}

TEST(Store, DataFreeReleasesArraysAndKeepsCounts) {
  TJGdata jg;
  jg.ParseTempLine(u"0 0 1 1");
  jg.ParseTempLine(u"ci 0 0 1");
  jg.t_Mem.assign(1000, u"x");
  jg.t_MemN = 1;
  jg.DataFree();
  EXPECT_EQ(jg.EntN, 2);
  EXPECT_EQ(jg.EntLineN, 1);
  EXPECT_EQ(jg.EntCircN, 1);
  EXPECT_EQ(jg.t_MemN, 1);
  EXPECT_EQ(jg.EntNo.capacity(), 0u);
  EXPECT_EQ(jg.EntLine.capacity(), 0u);
  EXPECT_EQ(jg.EntCirc.capacity(), 0u);
  EXPECT_EQ(jg.t_Mem.capacity(), 0u);
  EXPECT_TRUE(jg.IPoints.empty());
  EXPECT_TRUE(jg.LGrpStat.empty());
  EXPECT_TRUE(jg.LGrpName.empty());
  EXPECT_TRUE(jg.LayStat.empty());
  EXPECT_TRUE(jg.LayName.empty());
}

TEST(Store, AddEntNoAtTheLimitOfItsCount) {
  // A count beyond the array (set by hand) is brought back to the array first: counting on
  // neither overflows nor asks for an array of the count's size.
  TJGdata jg;
  jg.EntN = INT_MAX;
  jg.AddEntNo(kEntLine, 0);
  ASSERT_EQ(jg.EntN, 1);
  EXPECT_EQ(jg.EntNo.size(), 1000u);
  EXPECT_EQ(jg.EntNo[0].yn, kEntLine);
}

}  // namespace
