// The printer choice's store.
#include "core/actions/PrinterChoice.h"

#include <QDir>

#include "core/config/IniFile.h"

namespace trawlix {
namespace {

// Keeps the printer name and PDF path under two keys; an empty field is not written, and a missing
// key reads back as empty.
const QString kPrinterSection = QLatin1String(kPrinterChoiceSection);
const QString kNameKey = QStringLiteral("Name");
const QString kPdfKey = QStringLiteral("PdfFile");

}  // namespace

PrinterChoice LoadPrinterChoice(const QString& iniPath) {
  const IniFile ini(iniPath);
  PrinterChoice choice;
  choice.PrinterName = ini.ReadString(kPrinterSection, kNameKey, QString());
  const QString pdf = ini.ReadString(kPrinterSection, kPdfKey, QString());
  // A relative target would land in whatever folder the program started in.
  if (QDir::isAbsolutePath(pdf)) choice.PdfFile = pdf;
  return choice;
}

bool SavePrinterChoice(const QString& iniPath, const PrinterChoice& choice) {
  // Runs before the section is erased, so a text that cannot fit on one INI line leaves the stored
  // choice as it was.
  for (const QString& text : {choice.PrinterName, choice.PdfFile}) {
    if (text.contains(u'\n') || text.contains(u'\r')) return false;
  }
  IniFile ini(iniPath);
  // Clears both keys first, or an old PDF path would survive a change to a printer.
  ini.EraseSection(kPrinterSection);
  if (!choice.PrinterName.isEmpty()) ini.WriteString(kPrinterSection, kNameKey, choice.PrinterName);
  if (!choice.PdfFile.isEmpty()) ini.WriteString(kPrinterSection, kPdfKey, choice.PdfFile);
  return ini.UpdateFile();
}

}  // namespace trawlix
