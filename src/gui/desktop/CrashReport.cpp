/*
 * Carries a crash report over from the run that failed to a later start. SetUpCrashReporter gives
 * the platform's crash handler the report's path, and OfferPendingCrashReport looks for a file at
 * that path, shows its text and, if the user agrees, opens a mail link built around it. The two
 * sides share nothing but the path, so both must be called with the same configuration folder.
 */
#include "gui/desktop/CrashReport.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>

#include "core/text/Translate.h"
#include "platform/CrashHandler.h"

namespace trawlix {
namespace {

constexpr char kSupportAddress[] = "support@velmora.example";

}  // namespace

QString CrashReportPath(const QString& configFolder) {
  return configFolder + QStringLiteral("Trawlix crash report.txt");
}

void SetUpCrashReporter(const QString& configFolder) {
  if (platform::RunningUnderDebugger()) return;
  // A crash is no time to create folders: the report's folder is made now.
  QDir().mkpath(configFolder);
  // The version is read once, here, so the application's version must be set before this call or
  // the handler gets an empty one.
  platform::InstallCrashHandler(CrashReportPath(configFolder).toStdString(),
                                QCoreApplication::applicationVersion().toStdString());
}

QString CrashReportMailUrl(const QString& report) {
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(QLatin1String(kSupportAddress));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Trawlix BUG report"));
  query.addQueryItem(
      QStringLiteral("body"),
      QStringLiteral("Thank you for sending this report. If you know how to make the problem "
                     "happen again, please describe the steps here:\n\n\n") +
          report);
  url.setQuery(query);
  // Full encoding keeps the report's line breaks and spaces inside one link; a line break becomes
  // %0A.
  return url.toString(QUrl::FullyEncoded);
}

bool OfferPendingCrashReport(const QString& configFolder, QWidget* owner) {
  QFile file(CrashReportPath(configFolder));
  if (!file.open(QIODevice::ReadOnly)) return false;
  // At most 65536 bytes are kept. The file is removed before the box opens, so the rest of a
  // longer report is gone for good.
  const QString report = QString::fromUtf8(file.read(64 * 1024));
  file.close();
  file.remove();  // offered once, whatever the answer

  QMessageBox box(owner);
  box.setIcon(QMessageBox::Critical);
  box.setWindowTitle(Translate(QStringLiteral("Error occurred. We are sorry...")));
  box.setText(Translate(QStringLiteral(
      "The application has encountered a problem. We are sorry for the inconvenience.")));
  box.setInformativeText(
      Translate(QStringLiteral("Please tell us about this problem.")) + QLatin1Char('\n') +
      Translate(QStringLiteral("We have created an error report that you can send to us. We will "
                               "treat this report as confidential and anonymous.")));
  box.setDetailedText(report);
  QPushButton* send =
      box.addButton(Translate(QStringLiteral("&Send Error Report")), QMessageBox::AcceptRole);
  box.addButton(Translate(QStringLiteral("&Don't Send")), QMessageBox::RejectRole);
  box.exec();
  if (box.clickedButton() == send) QDesktopServices::openUrl(QUrl(CrashReportMailUrl(report)));
  return true;
}

}  // namespace trawlix
