// The Advanced page (TS_Advanced): the time-stamp bounds, the size bounds and
// the eleven three-state attribute boxes. Whether each group counts is set by
// the ribbon's toggles (TS_DateTime, GB_FileSize, GB_Attributes); this page
// enables its controls to match and reads them for the search.
#pragma once

#include <QWidget>
#include <array>

#include "core/search/SearchFormState.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTimeEdit;

namespace trawlix {

class TypedDateEdit;

class AdvancedPageWidget : public QWidget {
  Q_OBJECT

 public:
  explicit AdvancedPageWidget(QWidget* parent = nullptr);

  // The advanced fields of `state` from the controls; the group toggles
  // (DateTimeOn, SizeOn, AttributesOn) are the ribbon's and stay untouched.
  void ReadInto(SearchFormState& state) const;
  // Sets the controls from `state`'s advanced fields.
  void WriteFrom(const SearchFormState& state);

  // Each control enabled when its group is on (by the window's form rules)
  // and, for a picker or a size field, its own box is checked.
  void EnableDateTime(bool groupOn);  // CB_BDClick ...
  void EnableFileSize(bool groupOn);  // L_SizeMinClick ...
  void EnableAttributes(bool groupOn);

  // The pickers show dates in the short date format (Delphi letters).
  void SetDateFormat(const QString& shortDateFormat);
  // Today and the current time in the four pickers.
  void SetPickersToNow();

  QComboBox* DateKindBox() const { return dateKind_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildDateTimeGroup();
  QWidget* BuildFileSizeGroup();
  QWidget* BuildAttributesGroup();

  bool dateTimeOn_ = false;
  bool fileSizeOn_ = false;

  QGroupBox* dateRange_ = nullptr;
  QComboBox* dateKind_ = nullptr;
  QCheckBox* beforeDateOn_ = nullptr;
  TypedDateEdit* beforeDate_ = nullptr;
  QCheckBox* beforeTimeOn_ = nullptr;
  QTimeEdit* beforeTime_ = nullptr;
  QCheckBox* afterDateOn_ = nullptr;
  TypedDateEdit* afterDate_ = nullptr;
  QCheckBox* afterTimeOn_ = nullptr;
  QTimeEdit* afterTime_ = nullptr;

  QLabel* fileSizeLabel_ = nullptr;
  QCheckBox* minSizeOn_ = nullptr;
  QLineEdit* minSize_ = nullptr;
  QLabel* minSizeUnit_ = nullptr;
  QCheckBox* maxSizeOn_ = nullptr;
  QLineEdit* maxSize_ = nullptr;
  QLabel* maxSizeUnit_ = nullptr;

  QLabel* attributesLabel_ = nullptr;
  std::array<QCheckBox*, kAttributeBoxCount> attributeBoxes_{};
  std::array<QCheckBox*, 3> legendBoxes_{};
};

}  // namespace trawlix
