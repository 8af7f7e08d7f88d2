// The printer choice's store: round trips for a printer and a PDF file, the
// page layout beside it kept, and damaged values read as the default.
#include "core/actions/PrinterChoice.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/actions/PrintSettings.h"

namespace trawlix {
namespace {

class PrinterChoiceTest : public ::testing::Test {
 protected:
  QString Ini() const { return dir_.filePath(QStringLiteral("PrintOptions.ini")); }
  void WriteIni(const QByteArray& bytes) const {
    QFile file(Ini());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  QTemporaryDir dir_;
};

TEST_F(PrinterChoiceTest, RoundTripsAndKeepsThePageLayout) {
  EXPECT_EQ(LoadPrinterChoice(Ini()), PrinterChoice{});  // no file yet
  PrintSettings layout;
  layout.LeftSize = 123;
  ASSERT_TRUE(SavePrintSettings(Ini(), layout));

  const PrinterChoice pdf{QString(), QStringLiteral("/home/u/list printout.pdf")};
  ASSERT_TRUE(SavePrinterChoice(Ini(), pdf));
  EXPECT_EQ(LoadPrinterChoice(Ini()), pdf);
  const PrinterChoice printer{QStringLiteral("Office_Laser"), QString()};
  ASSERT_TRUE(SavePrinterChoice(Ini(), printer));
  EXPECT_EQ(LoadPrinterChoice(Ini()), printer);  // the PDF target is gone

  PrintSettings read;
  ASSERT_TRUE(LoadPrintSettings(Ini(), read));
  EXPECT_EQ(read.LeftSize, 123);
  // Saving the layout again keeps the printer.
  ASSERT_TRUE(SavePrintSettings(Ini(), layout));
  EXPECT_EQ(LoadPrinterChoice(Ini()), printer);
}

TEST_F(PrinterChoiceTest, DamagedValuesGiveTheDefault) {
  WriteIni("[PRINTER]\r\nPdfFile=relative.pdf\r\n\x01\xff garbage\r\n");
  EXPECT_EQ(LoadPrinterChoice(Ini()), PrinterChoice{});
  EXPECT_FALSE(SavePrinterChoice(Ini(), {QStringLiteral("a\nb"), QString()}));
}

}  // namespace
}  // namespace trawlix
