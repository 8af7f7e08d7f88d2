// The arithmetic of the print-settings window: sizes shown in millimetres or
// inches and stored in tenths of a millimetre, and the page preview's box
// inside its panel.
#pragma once

namespace trawlix {

enum class PrintUnit { Millimetre, Inch };

// A size field's value stored as tenths of a millimetre: ×10 for mm, ×254 for
// inches, rounded to the nearest integer with halves going to the even one.
int SizeFromField(double value, PrintUnit unit);

// A stored size as the field shows it: ÷10 for mm, ÷254 for inches.
double FieldFromSize(int size, PrintUnit unit);

struct PreviewBoxSize {
  int Width = 0;
  int Height = 0;
  bool operator==(const PreviewBoxSize&) const = default;
};

// The largest box with the page's proportions that fits the panel, 9 pixels
// short of the limiting side. The paper is given upright (portrait); landscape
// turns it. Integer arithmetic throughout, so the box does not wobble by a
// pixel between equal panels. A degenerate paper or panel gives an empty box.
PreviewBoxSize PreviewBoxFor(int panelWidth, int panelHeight, int paperWidth, int paperHeight,
                             bool landscape);

}  // namespace trawlix
