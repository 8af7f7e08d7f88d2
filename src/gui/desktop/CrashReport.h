// The report of a run that ended in a fatal error: written by the platform's
// crash handler, offered to the user at the next start, then removed.
#pragma once

#include <QString>

class QWidget;

namespace trawlix {

// <config folder>/Trawlix crash report.txt
QString CrashReportPath(const QString& configFolder);

// Installs the crash handler unless a debugger is attached.
void SetUpCrashReporter(const QString& configFolder);

// The mail that sends a report: to the support address, subject "Trawlix BUG
// report", a body that thanks the user and holds the report.
QString CrashReportMailUrl(const QString& report);

// When a report is waiting: shows it with "&Send Error Report" (which opens
// the mail) and "&Don't Send", then removes it. Returns whether one was shown.
bool OfferPendingCrashReport(const QString& configFolder, QWidget* owner = nullptr);

}  // namespace trawlix
