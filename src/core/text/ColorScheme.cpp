// The colour-scheme table of the main window.
#include "core/text/ColorScheme.h"

#include <algorithm>
#include <cmath>

namespace trawlix {

namespace {

constexpr quint32 kBlackWindow = 0xd5d9df;   // 213, 217, 223
constexpr quint32 kBlueWindow = 0xd8e7f4;    // 216, 231, 244
constexpr quint32 kSilverWindow = 0xf1f4f8;  // 241, 244, 248

struct SchemeRow {
  const char* Name;
  RibbonStyle Style;
  quint32 WindowColor;
};

// The position in this table is the scheme index: 0 to 2 are the 2007 style and 3 to 5 the 2010
// style, with the same names and window colours in both. Reordering rows changes what an index
// means, and ColorSchemeFor relies on row 3 as its fallback.
constexpr SchemeRow kSchemeRows[kColorSchemeCount] = {
    {"Black", RibbonStyle::Office2007, kBlackWindow},
    {"Blue", RibbonStyle::Office2007, kBlueWindow},
    {"Silver", RibbonStyle::Office2007, kSilverWindow},
    {"Black", RibbonStyle::Office2010, kBlackWindow},
    {"Blue", RibbonStyle::Office2010, kBlueWindow},
    {"Silver", RibbonStyle::Office2010, kSilverWindow},
};

QString PictureFor(RibbonStyle style) {
  return style == RibbonStyle::Office2007 ? QStringLiteral("I_ApBtn2007")
                                          : QStringLiteral("I_ApBtn2010");
}

}  // namespace

bool IsSkinIndex(int index) {
  return index >= 0 && index < kColorSchemeCount;
}

ColorScheme ColorSchemeFor(int index) {
  // An unknown index still needs a usable look: the Black 2010 scheme.
  const SchemeRow& row = IsSkinIndex(index) ? kSchemeRows[index] : kSchemeRows[3];
  ColorScheme scheme;
  // Keeps the index as given, even an unknown one: 9 yields the look of row 3 but Index 9, so
  // IsSkinIndex can still tell the difference.
  scheme.Index = index;
  scheme.SchemeName = QString::fromLatin1(row.Name);
  scheme.Style = row.Style;
  scheme.WindowColor = row.WindowColor;
  scheme.ApplicationButtonPicture = PictureFor(row.Style);
  return scheme;
}

// Mixes each 8-bit channel linearly, with t = 0 giving `from` and t = 1 giving `to`. Clamping t
// keeps every channel within 0 to 255, so none spills into its neighbour. For 0xd8e7f4 towards
// white at 0.5, the channels 216, 231, 244 become 235.5, 243, 249.5, rounded to 236, 243, 250,
// which is 0xecf3fa.
quint32 MixColors(quint32 from, quint32 to, double t) {
  t = std::clamp(t, 0.0, 1.0);
  quint32 mixed = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double a = (from >> shift) & 0xff;
    const double b = (to >> shift) & 0xff;
    mixed |= static_cast<quint32>(std::lround(a + (b - a) * t)) << shift;
  }
  return mixed;
}

RibbonColors RibbonColorsFor(const ColorScheme& scheme) {
  constexpr quint32 kWhite = 0xffffff;
  constexpr quint32 kBlack = 0x000000;
  const quint32 window = scheme.WindowColor;
  const bool is2007 = scheme.Style == RibbonStyle::Office2007;
  // Decided by name, so it holds for Black in both styles. WindowColor would not tell, since the
  // Black scheme's window is itself a light grey; that is also why its strip uses fixed dark
  // colours instead of shades of the window.
  const bool isDark = scheme.SchemeName == QLatin1String("Black");
  const auto lighter = [&](double t) { return MixColors(window, kWhite, t); };
  const auto darker = [&](double t) { return MixColors(window, kBlack, t); };

  RibbonColors c;
  if (isDark) {
    c.StripTop = is2007 ? 0x5a5a5a : 0x3b3b3b;
    c.StripBottom = is2007 ? 0x2e2e2e : 0x3b3b3b;
    c.StripText = 0xf2f2f2;
    c.TabHover = 0x5e5e5e;
    c.Accent = 0x55657a;
  } else {
    // The 2007 strip is a gradient, while the 2010 strip has equal ends and looks flat. Silver in
    // 2010 gives 0xe7eaee for both.
    c.StripTop = is2007 ? lighter(0.55) : darker(0.04);
    c.StripBottom = is2007 ? darker(0.05) : darker(0.04);
    c.StripText = scheme.SchemeName == QLatin1String("Blue") ? 0x1e395b : 0x333333;
    c.TabHover = lighter(0.5);
    c.Accent = scheme.SchemeName == QLatin1String("Blue") ? 0x2b579a : 0x3d6fb4;
  }
  c.ActiveTabText = 0x1e1e1e;
  // The band holds less white towards its bottom. The 2007 steps lie further apart than the 2010
  // ones, which makes its gradient stronger.
  c.BandTop = lighter(is2007 ? 0.9 : 0.85);
  c.BandMiddle = lighter(is2007 ? 0.55 : 0.8);
  c.BandBottom = lighter(is2007 ? 0.35 : 0.6);
  c.BandFooter = is2007 ? darker(0.04) : lighter(0.45);
  c.Border = darker(is2007 ? 0.3 : 0.25);
  c.GroupCaption = darker(is2007 ? 0.55 : 0.6);
  c.Separator = darker(0.18);
  c.ButtonText = 0x1e1e1e;
  c.DisabledText = 0x8d8d8d;
  // Hover and pressed colours are fixed, the same in every scheme.
  c.HoverBorder = 0xe5c365;
  c.HoverTop = 0xfff4c8;
  c.HoverBottom = 0xffe28a;
  c.PressedBorder = 0xc29b3e;
  c.PressedTop = 0xfcd58a;
  c.PressedBottom = 0xf8b94c;
  // Reads the strip colours, so it must stay after the branch that sets them. Black repeats its
  // strip here; the other schemes get their own shades but share the strip's text colour.
  c.StatusTop = isDark ? c.StripTop : (is2007 ? lighter(0.4) : darker(0.06));
  c.StatusBottom = isDark ? c.StripBottom : (is2007 ? darker(0.08) : darker(0.06));
  c.StatusText = c.StripText;
  return c;
}

}  // namespace trawlix
