// The desktop program: the application object and the main window.
#include <QApplication>

#include "gui/mainform/MainForm.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Trawlix"));
  QApplication::setOrganizationName(QStringLiteral("Velmora"));
  QApplication::setApplicationDisplayName(QStringLiteral("Trawlix"));

  trawlix::TMainForm window;
  window.ScheduleStartupUpdateCheck(QCoreApplication::arguments().mid(1));
  window.show();
  return QApplication::exec();
}
