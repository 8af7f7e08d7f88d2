// The printer the list was last printed on, kept across runs in section
// [PRINTER] of PrintOptions.ini beside the page layout: a system printer by
// its name, or the PDF file the list was printed to.
#pragma once

#include <QString>

namespace trawlix {

inline constexpr char kPrinterChoiceSection[] = "PRINTER";

struct PrinterChoice {
  QString PrinterName;  // a system printer; empty for the system's default
  QString PdfFile;      // set: the list goes to this PDF file, not a printer
  bool operator==(const PrinterChoice&) const = default;
};

// The stored choice; a missing or damaged file, or a PDF target that is no
// absolute path, gives the system's default printer.
PrinterChoice LoadPrinterChoice(const QString& iniPath);

// Rewrites the section, keeping the rest of the file. False when the file
// could not be written.
bool SavePrinterChoice(const QString& iniPath, const PrinterChoice& choice);

}  // namespace trawlix
