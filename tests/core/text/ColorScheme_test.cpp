// The colour-scheme table, including indexes without a skin of their own, and
// the colours the ribbon derives from a scheme.
#include "core/text/ColorScheme.h"

#include <gtest/gtest.h>

#include <set>

namespace trawlix {
namespace {

struct SchemeCase {
  const char* Name;
  int Index;
  const char* SchemeName;
  RibbonStyle Style;
  quint32 WindowColor;
  const char* Picture;
};

// The index picks both the colours and the style: 0 to 2 are the 2007 schemes and 3 to 5 the same
// three names for 2010. Outside 0 to 5 the look is that of index 3.
TEST(ColorSchemeFor, FollowsTheSchemeTableAndFallsBackToBlack2010) {
  const SchemeCase cases[] = {
      {"black 2007", 0, "Black", RibbonStyle::Office2007, 0xd5d9df, "I_ApBtn2007"},
      {"blue 2007", 1, "Blue", RibbonStyle::Office2007, 0xd8e7f4, "I_ApBtn2007"},
      {"silver 2007", 2, "Silver", RibbonStyle::Office2007, 0xf1f4f8, "I_ApBtn2007"},
      {"black 2010", 3, "Black", RibbonStyle::Office2010, 0xd5d9df, "I_ApBtn2010"},
      {"blue 2010", 4, "Blue", RibbonStyle::Office2010, 0xd8e7f4, "I_ApBtn2010"},
      {"silver 2010", 5, "Silver", RibbonStyle::Office2010, 0xf1f4f8, "I_ApBtn2010"},
      {"just above the table", 6, "Black", RibbonStyle::Office2010, 0xd5d9df, "I_ApBtn2010"},
      {"negative", -1, "Black", RibbonStyle::Office2010, 0xd5d9df, "I_ApBtn2010"},
      {"large", 1000, "Black", RibbonStyle::Office2010, 0xd5d9df, "I_ApBtn2010"},
  };
  for (const SchemeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const ColorScheme scheme = ColorSchemeFor(c.Index);
    // The index is handed back unchanged even when the look falls back, so 1000 stays 1000.
    // IsSkinIndex is the way to tell whether a skin of its own stands behind it.
    EXPECT_EQ(scheme.Index, c.Index);
    EXPECT_EQ(scheme.SchemeName, QString::fromLatin1(c.SchemeName));
    EXPECT_EQ(scheme.Style, c.Style);
    EXPECT_EQ(scheme.WindowColor, c.WindowColor);
    EXPECT_EQ(scheme.ApplicationButtonPicture, QString::fromLatin1(c.Picture));
    EXPECT_EQ(IsSkinIndex(c.Index), c.Index >= 0 && c.Index <= 5);
  }
}

// The position in both arrays is the scheme index, so the order must match the scheme table. The
// "&" in a caption marks the shortcut letter, as in "B&lue Skin".
TEST(ColorSchemeFor, SkinButtonsAreNamedInTableOrder) {
  EXPECT_STREQ(kSkinButtonNames[0], "B_SkinBlack");
  EXPECT_STREQ(kSkinButtonNames[5], "B_SkinSilver7");
  EXPECT_STREQ(kSkinButtonCaptions[1], "B&lue Skin");
  EXPECT_STREQ(kSkinButtonCaptions[3], "Black Skin 7");
}

TEST(RibbonColorsFor, SchemesLookDistinctAndTextStaysReadable) {
  // Each of the six schemes must draw differently, and strip text must stand
  // out from the strip it is written on.
  std::set<std::pair<quint32, quint32>> looks;
  // Weighs red, green and blue with 299, 587 and 114, which add up to 1000. White gives 255000 and
  // black 0, so the limit below stands for 100 steps on a scale of 255.
  const auto brightness = [](quint32 rgb) {
    return ((rgb >> 16) & 0xff) * 299 + ((rgb >> 8) & 0xff) * 587 + (rgb & 0xff) * 114;
  };
  for (int index = 0; index < kColorSchemeCount; ++index) {
    SCOPED_TRACE(index);
    const RibbonColors colors = RibbonColorsFor(ColorSchemeFor(index));
    // Two schemes count as different when either colour of the pair differs. The set drops equal
    // pairs, so its final size is the number of distinct looks.
    looks.insert({colors.StripTop, colors.BandMiddle});
    // brightness returns an unsigned value. Without the casts, a dark text on a light strip would
    // wrap around to a huge difference and pass unnoticed.
    const int contrast = std::abs(static_cast<int>(brightness(colors.StripText)) -
                                  static_cast<int>(brightness(colors.StripBottom)));
    EXPECT_GT(contrast, 100 * 1000) << std::hex << colors.StripText << " on " << colors.StripBottom;
  }
  EXPECT_EQ(looks.size(), 6u);
}

// Channels are mixed separately: halfway from 0x204060 to 0x4080c0 red goes from 20 to 30, green
// from 40 to 60 and blue from 60 to 90, all in hex. A share above 1 counts as 1.
TEST(MixColors, BlendsEachChannel) {
  EXPECT_EQ(MixColors(0x000000, 0xffffff, 0.0), 0x000000u);
  EXPECT_EQ(MixColors(0x000000, 0xffffff, 1.0), 0xffffffu);
  EXPECT_EQ(MixColors(0x204060, 0x4080c0, 0.5), 0x306090u);
  EXPECT_EQ(MixColors(0x102030, 0xffffff, 7.0), 0xffffffu);  // clamped
}

}  // namespace
}  // namespace trawlix
