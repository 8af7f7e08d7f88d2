// The six colour schemes of the main window as plain data: scheme name,
// ribbon style, window colour and application-button picture per index.
#pragma once

#include <QString>
#include <QtGlobal>

namespace trawlix {

enum class RibbonStyle { Office2007, Office2010 };

struct ColorScheme {
  int Index = 0;
  QString SchemeName;  // "Black", "Blue" or "Silver"
  RibbonStyle Style = RibbonStyle::Office2010;
  quint32 WindowColor = 0;           // 0xRRGGBB
  QString ApplicationButtonPicture;  // "I_ApBtn2007" or "I_ApBtn2010"
};

inline constexpr int kColorSchemeCount = 6;

// Indexes 0..5 are the six skins; any other index gives the Black 2010 look
// with no skin button down, keeping the index as it was given.
ColorScheme ColorSchemeFor(int index);

// Whether `index` has a skin button of its own.
bool IsSkinIndex(int index);

// The colours the ribbon, its tab strip and the status bar are drawn with,
// derived from a scheme (0xRRGGBB each). The 2007 style uses two-tone
// gradients, the 2010 style near-flat fills; the Black schemes have a dark
// strip with light text.
struct RibbonColors {
  quint32 StripTop = 0, StripBottom = 0, StripText = 0, TabHover = 0, ActiveTabText = 0;
  quint32 BandTop = 0, BandMiddle = 0, BandBottom = 0, BandFooter = 0, Border = 0;
  quint32 GroupCaption = 0, Separator = 0, Accent = 0, ButtonText = 0, DisabledText = 0;
  quint32 HoverBorder = 0, HoverTop = 0, HoverBottom = 0;
  quint32 PressedBorder = 0, PressedTop = 0, PressedBottom = 0;
  quint32 StatusTop = 0, StatusBottom = 0, StatusText = 0;
};
RibbonColors RibbonColorsFor(const ColorScheme& scheme);

// Channel-wise blend of two 0xRRGGBB colours; t = 0 gives `from`, 1 gives `to`.
quint32 MixColors(quint32 from, quint32 to, double t);

inline constexpr const char* kSkinButtonNames[kColorSchemeCount] = {
    "B_SkinBlack", "B_SkinBlue", "B_SkinSilver", "B_SkinBlack7", "B_SkinBlue7", "B_SkinSilver7"};
inline constexpr const char* kSkinButtonCaptions[kColorSchemeCount] = {
    "B&lack Skin", "B&lue Skin", "&Silver Skin", "Black Skin 7", "Blue Skin 7", "Silver Skin 7"};

}  // namespace trawlix
