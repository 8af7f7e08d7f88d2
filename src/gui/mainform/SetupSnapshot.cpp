/*
 * Copies the two format texts and the extensions check out of the Setup page and writes them back
 * on request.
 */
#include "gui/mainform/SetupSnapshot.h"

#include <QCheckBox>
#include <QComboBox>

#include "gui/mainform/SetupPageWidget.h"

namespace trawlix {

SetupSnapshot SetupSnapshot::Of(const SetupPageWidget& setup) {
  return {setup.DateFormatBox()->currentText(), setup.TimeFormatBox()->currentText(),
          setup.ExtensionsBox()->isChecked()};
}

void SetupSnapshot::RestoreTo(SetupPageWidget& setup) const {
  // Works because both format boxes are editable.
  setup.DateFormatBox()->setEditText(DateFormat);
  setup.TimeFormatBox()->setEditText(TimeFormat);
  setup.ExtensionsBox()->setChecked(Extensions);
}

}  // namespace trawlix
