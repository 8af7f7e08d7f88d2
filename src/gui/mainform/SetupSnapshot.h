// The Setup choices that take effect only at a restart, as they were when
// the Setup tab was entered: leaving it with other values asks to restart.
#pragma once

#include <QString>

namespace trawlix {

class SetupPageWidget;

struct SetupSnapshot {
  QString DateFormat;
  QString TimeFormat;
  bool Extensions = true;

  static SetupSnapshot Of(const SetupPageWidget& setup);
  // Puts the Setup controls back to these values.
  void RestoreTo(SetupPageWidget& setup) const;
  bool operator==(const SetupSnapshot&) const = default;
};

}  // namespace trawlix
