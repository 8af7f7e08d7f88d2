// The Advanced page's three groups and the rules that enable their controls.
#include "gui/mainform/AdvancedPageWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QValidator>

#include "core/text/DateTimeFormat.h"
#include "gui/widgets/TypedDateEdit.h"

namespace trawlix {
namespace {

// Size fields take digits and the locale's thousands separators, at most
// eight digits: larger sizes in KB are beyond what a file reaches anyway.
class SizeFieldValidator : public QValidator {
 public:
  using QValidator::QValidator;

  // Runs on every edit and answers only Acceptable or Invalid. An empty field counts as
  // Acceptable, so the user can clear it before typing, and editingFinished still fires for the
  // handler in BuildFileSizeGroup that puts "0" back.
  State validate(QString& input, int&) const override {
    // Some locales define no group separator; the comma stands in for it, so the at(0) below is
    // reached only on a non-empty string.
    const QChar separator = QLocale::system().groupSeparator().isEmpty()
                                ? QLatin1Char(',')
                                : QLocale::system().groupSeparator().at(0);
    int digits = 0;
    for (const QChar c : input) {
      // isDigit() also accepts digits of other scripts, such as Arabic-Indic ones; the bound of
      // 128 keeps the field to ASCII 0 to 9.
      if (c.isDigit() && c.unicode() < 128) {
        ++digits;
      } else if (c != separator) {
        return Invalid;
      }
    }
    // Separators are not counted and their position is not checked: with a comma separator,
    // "12,345,678" has eight digits and passes, while "123,456,789" has nine and the keystroke is
    // refused.
    return digits <= 8 ? Acceptable : Invalid;
  }
};

// Index i here, in kAttributeCaptions, in attributeBoxes_ and in SearchFormState::AttributeBoxes
// means the same attribute, so a change of order must be made in all of them. If
// kAttributeBoxCount grew without a new entry, the last pointers would be null.
constexpr const char* kAttributeNames[kAttributeBoxCount] = {
    "CB_Archive",      "CB_ReadOnly",   "CB_Hidden",    "CB_System",
    "CB_Directory2",   "CB_Compressed", "CB_Encrypted", "CB_Offline",
    "CB_ReparsePoint", "CB_SparseFile", "CB_Temporary"};
constexpr const char* kAttributeCaptions[kAttributeBoxCount] = {
    "Archive",   "Read Only", "Hidden",        "System",      "Directory", "Compressed",
    "Encrypted", "Offline",   "Reparse Point", "Sparse File", "Temporary"};

// Grayed leaves the switch and shares the final return, so a value outside the enum also ends as
// PartiallyChecked, the "Irrelevant" state. BoxState is the inverse and falls back the same way.
Qt::CheckState QtState(CheckBoxState state) {
  switch (state) {
    case CheckBoxState::Unchecked:
      return Qt::Unchecked;
    case CheckBoxState::Checked:
      return Qt::Checked;
    case CheckBoxState::Grayed:
      break;
  }
  return Qt::PartiallyChecked;
}

CheckBoxState BoxState(Qt::CheckState state) {
  switch (state) {
    case Qt::Unchecked:
      return CheckBoxState::Unchecked;
    case Qt::Checked:
      return CheckBoxState::Checked;
    case Qt::PartiallyChecked:
      break;
  }
  return CheckBoxState::Grayed;
}

// Milliseconds are dropped, since the pickers show whole seconds: 12:30:45.500 is encoded as
// 12:30:45. A time that cannot be encoded, such as an invalid QTime, becomes 0, which is midnight.
TDateTime TimeOfDay(const QTime& time) {
  return EncodeTime(time.hour(), time.minute(), time.second(), 0).value_or(0);
}

// Inverse of TimeOfDay: the date part is ignored, and a value that cannot be decoded shows as
// 00:00:00.
QTime QtTimeOf(TDateTime value) {
  const auto fields = DecodeDateTime(value);
  if (!fields) return QTime(0, 0);
  return QTime(fields->Hour, fields->Minute, fields->Second);
}

QCheckBox* MakeCheck(const char* name, const QString& caption, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

}  // namespace

// The three groups must be built before the Enable calls, which dereference the controls the Build
// methods create. The page starts with every group off and stays so until a caller turns one on.
AdvancedPageWidget::AdvancedPageWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TS_Advanced"));
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(12, 12, 12, 12);
  columns->setSpacing(12);
  columns->addWidget(BuildDateTimeGroup(), 3);
  auto* middle = new QVBoxLayout;
  middle->addWidget(BuildFileSizeGroup());
  middle->addStretch(1);
  columns->addLayout(middle, 2);
  columns->addWidget(BuildAttributesGroup(), 3);

  EnableDateTime(false);
  EnableFileSize(false);
  EnableAttributes(false);
}

QWidget* AdvancedPageWidget::BuildDateTimeGroup() {
  // The doubled ampersand shows as a single one; a lone one would mark a keyboard shortcut.
  auto* group = new QGroupBox(tr("Date && Time"), this);
  group->setObjectName(QStringLiteral("P_DateTime"));
  auto* grid = new QGridLayout(group);
  grid->setVerticalSpacing(8);

  dateRange_ = new QGroupBox(tr("Time stamp"), group);
  dateRange_->setObjectName(QStringLiteral("RG_DateRangeChoice"));
  dateKind_ = new QComboBox(dateRange_);
  dateKind_->setObjectName(QStringLiteral("CB_DateRangeChoice"));
  dateKind_->addItems({tr("Creation"), tr("Modification"), tr("Access")});
  dateKind_->setCurrentIndex(0);
  auto* rangeLayout = new QHBoxLayout(dateRange_);
  rangeLayout->addWidget(dateKind_, 1);
  grid->addWidget(dateRange_, 0, 0, 1, 2);

  // The filter is installed on the picker, not on the line edit inside it, which is why
  // eventFilter casts the watched object to QDateTimeEdit and then looks for its QLineEdit child.
  const auto makeDate = [this, group](const char* name) {
    auto* picker = new TypedDateEdit(QDate::currentDate(), group);
    picker->setObjectName(QLatin1String(name));
    picker->setCalendarPopup(true);
    picker->installEventFilter(this);
    return picker;
  };
  const auto makeTime = [this, group](const char* name) {
    auto* picker = new QTimeEdit(QTime::currentTime(), group);
    picker->setObjectName(QLatin1String(name));
    picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    picker->installEventFilter(this);
    return picker;
  };
  beforeDateOn_ = MakeCheck("CB_BD", tr("Before Date"), group);
  beforeDate_ = makeDate("DTP_BeforeDate");
  beforeTimeOn_ = MakeCheck("CB_BT", tr("Before Time"), group);
  beforeTime_ = makeTime("DTP_BeforeTime");
  afterDateOn_ = MakeCheck("CB_AD", tr("After Date"), group);
  afterDate_ = makeDate("DTP_AfterDate");
  afterTimeOn_ = MakeCheck("CB_AT", tr("After Time"), group);
  afterTime_ = makeTime("DTP_AfterTime");
  const std::pair<QCheckBox*, QWidget*> rows[] = {{beforeDateOn_, beforeDate_},
                                                  {beforeTimeOn_, beforeTime_},
                                                  {afterDateOn_, afterDate_},
                                                  {afterTimeOn_, afterTime_}};
  int row = 1;
  for (const auto& [box, picker] : rows) {
    grid->addWidget(box, row, 0);
    grid->addWidget(picker, row, 1);
    // toggled, unlike clicked, also fires when WriteFrom changes the box from code. Passing the
    // stored dateTimeOn_ keeps the group's state and only brings the pickers in line with their
    // boxes.
    connect(box, &QCheckBox::toggled, this, [this] { EnableDateTime(dateTimeOn_); });
    ++row;
  }
  // The four pairs took rows 1 to 4, so row is now 5: an empty row that takes the spare height and
  // keeps the controls at the top.
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(1, 1);
  return group;
}

QWidget* AdvancedPageWidget::BuildFileSizeGroup() {
  auto* group = new QGroupBox(tr("File Size"), this);
  group->setObjectName(QStringLiteral("P_FileSize"));
  auto* grid = new QGridLayout(group);
  grid->setVerticalSpacing(8);
  fileSizeLabel_ = new QLabel(tr("Find files by their size:"), group);
  fileSizeLabel_->setObjectName(QStringLiteral("L_FileSize"));
  grid->addWidget(fileSizeLabel_, 0, 0, 1, 3);

  const auto makeField = [this, group](const char* name) {
    auto* field = new QLineEdit(QStringLiteral("0"), group);
    field->setObjectName(QLatin1String(name));
    // The field is the validator's parent and deletes it with itself.
    field->setValidator(new SizeFieldValidator(field));
    field->setAlignment(Qt::AlignRight);
    field->setMaximumWidth(110);
    connect(field, &QLineEdit::editingFinished, this, [field] {
      if (field->text().isEmpty()) field->setText(QStringLiteral("0"));
    });
    return field;
  };
  minSizeOn_ = MakeCheck("L_SizeMin", tr("M&inimum Size"), group);
  minSize_ = makeField("SE_SizeMin");
  minSizeUnit_ = new QLabel(tr("KB"), group);
  minSizeUnit_->setObjectName(QStringLiteral("L_KB2"));
  maxSizeOn_ = MakeCheck("L_SizeMax", tr("&Maximum Size"), group);
  maxSize_ = makeField("SE_SizeMax");
  maxSizeUnit_ = new QLabel(tr("KB"), group);
  maxSizeUnit_->setObjectName(QStringLiteral("L_KB1"));
  grid->addWidget(minSizeOn_, 1, 0);
  grid->addWidget(minSize_, 1, 1);
  grid->addWidget(minSizeUnit_, 1, 2);
  grid->addWidget(maxSizeOn_, 2, 0);
  grid->addWidget(maxSize_, 2, 1);
  grid->addWidget(maxSizeUnit_, 2, 2);
  grid->setColumnStretch(3, 1);
  for (QCheckBox* box : {minSizeOn_, maxSizeOn_}) {
    connect(box, &QCheckBox::toggled, this, [this] { EnableFileSize(fileSizeOn_); });
  }
  return group;
}

QWidget* AdvancedPageWidget::BuildAttributesGroup() {
  auto* group = new QGroupBox(tr("File Attributes"), this);
  group->setObjectName(QStringLiteral("P_Attributes"));
  auto* grid = new QGridLayout(group);
  attributesLabel_ = new QLabel(tr("Find files with these attributes:"), group);
  attributesLabel_->setObjectName(QStringLiteral("L_Attributes"));
  grid->addWidget(attributesLabel_, 0, 0, 1, 2);
  // Two boxes to a row below the label in row 0: box 10, the last of the eleven, lands in row 6,
  // column 0. The legend sits in row 8, so up to 14 boxes would fit above it.
  for (int i = 0; i < kAttributeBoxCount; ++i) {
    auto* box = MakeCheck(kAttributeNames[i], tr(kAttributeCaptions[i]), group);
    box->setTristate(true);
    // Every attribute starts as irrelevant, so a fresh page asks for none of them.
    box->setCheckState(Qt::PartiallyChecked);
    attributeBoxes_[static_cast<std::size_t>(i)] = box;
    grid->addWidget(box, 1 + i / 2, i % 2);
  }
  // The legend only shows what the three states mean; a click puts it back.
  const char* legendNames[3] = {"CB_Yes", "CB_No", "CB_DontCare"};
  const QString legendCaptions[3] = {tr("= Yes"), tr("= No"), tr("= Irrelevant")};
  const Qt::CheckState legendStates[3] = {Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked};
  auto* legend = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    auto* box = MakeCheck(legendNames[i], legendCaptions[i], group);
    box->setTristate(true);
    box->setCheckState(legendStates[i]);
    const Qt::CheckState fixed = legendStates[i];
    // A click moves a three-state box on to its next state, and this puts the old one back.
    // setCheckState does not emit clicked, so the handler cannot call itself.
    connect(box, &QCheckBox::clicked, box, [box, fixed] { box->setCheckState(fixed); });
    legendBoxes_[static_cast<std::size_t>(i)] = box;
    legend->addWidget(box);
  }
  legend->addStretch(1);
  grid->addLayout(legend, 8, 0, 1, 2);
  grid->setRowStretch(9, 1);
  return group;
}

bool AdvancedPageWidget::eventFilter(QObject* watched, QEvent* event) {
  // A digit typed at a caret in a full part would be inserted, which the
  // picker refuses, so typing seemed to do nothing: the digit starts the part
  // under the caret afresh instead, as typing over a date is expected to.
  auto* picker = qobject_cast<QDateTimeEdit*>(watched);
  // A whole date being typed is plain text: no part to start afresh.
  auto* typed = qobject_cast<TypedDateEdit*>(watched);
  // A QTimeEdit leaves typed null, so the test for plain typing applies to the date pickers alone.
  if (picker && event->type() == QEvent::KeyPress && !(typed && typed->IsTyping())) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    auto* edit = picker->findChild<QLineEdit*>();
    // After a part is full the picker moves on to the next one by itself; the
    // separator the user types next must not skip that part as well.
    if (text.size() == 1 && !text[0].isDigit() && edit && edit->hasSelectedText() &&
        edit->selectionStart() > 0 && edit->text().at(edit->selectionStart() - 1) == text[0]) {
      // Example: in "12/05/2024", typing 12 selects the month at position 3. The character before
      // it is "/", so a typed "/" is swallowed here and the month stays selected.
      return true;
    }
    const QDateTimeEdit::Section part = picker->currentSection();
    // A part is full at four characters for the year and two for the others; a shorter one still
    // has room for the digit.
    const qsizetype full = part == QDateTimeEdit::YearSection ? 4 : 2;
    if (text.size() == 1 && text[0].isDigit() && edit && !edit->hasSelectedText() &&
        picker->sectionText(part).size() >= full) {
      // Selecting the part is enough: the event is passed on below, and the picker then replaces
      // the selection with the digit.
      picker->setSelectedSection(part);
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The state is stored because the check boxes' toggled handlers call back with it; they know their
// own box but not whether the group is on.
void AdvancedPageWidget::EnableDateTime(bool groupOn) {
  dateTimeOn_ = groupOn;
  // The list type is spelled out because the pointers have different classes, from which no common
  // type can be deduced.
  for (QWidget* control : std::initializer_list<QWidget*>{
           dateRange_, dateKind_, beforeDateOn_, beforeTimeOn_, afterDateOn_, afterTimeOn_}) {
    control->setEnabled(groupOn);
  }
  beforeDate_->setEnabled(groupOn && beforeDateOn_->isChecked());
  beforeTime_->setEnabled(groupOn && beforeTimeOn_->isChecked());
  afterDate_->setEnabled(groupOn && afterDateOn_->isChecked());
  afterTime_->setEnabled(groupOn && afterTimeOn_->isChecked());
}

void AdvancedPageWidget::EnableFileSize(bool groupOn) {
  fileSizeOn_ = groupOn;
  fileSizeLabel_->setEnabled(groupOn);
  minSizeOn_->setEnabled(groupOn);
  maxSizeOn_->setEnabled(groupOn);
  const bool minOn = groupOn && minSizeOn_->isChecked();
  const bool maxOn = groupOn && maxSizeOn_->isChecked();
  minSize_->setEnabled(minOn);
  minSizeUnit_->setEnabled(minOn);
  maxSize_->setEnabled(maxOn);
  maxSizeUnit_->setEnabled(maxOn);
}

// No flag is stored here, as no control in this group depends on another box.
void AdvancedPageWidget::EnableAttributes(bool groupOn) {
  attributesLabel_->setEnabled(groupOn);
  for (QCheckBox* box : attributeBoxes_)
    box->setEnabled(groupOn);
  for (QCheckBox* box : legendBoxes_)
    box->setEnabled(groupOn);
}

// Disabled controls are read too, so a bound whose box is off keeps its value in the state; the On
// flags tell whether it was chosen.
void AdvancedPageWidget::ReadInto(SearchFormState& state) const {
  for (int i = 0; i < kAttributeBoxCount; ++i) {
    state.AttributeBoxes[static_cast<std::size_t>(i)] =
        BoxState(attributeBoxes_[static_cast<std::size_t>(i)]->checkState());
  }
  state.MinSizeOn = minSizeOn_->isChecked();
  // The text is passed on unparsed: "1,024" keeps its separator.
  state.MinSizeText = minSize_->text();
  state.MaxSizeOn = maxSizeOn_->isChecked();
  state.MaxSizeText = maxSize_->text();
  state.DateKind = dateKind_->currentIndex();
  state.BeforeDateOn = beforeDateOn_->isChecked();
  state.BeforeDate = DateTimeFromDate(beforeDate_->ShownDate());
  state.BeforeTimeOn = beforeTimeOn_->isChecked();
  state.BeforeTime = TimeOfDay(beforeTime_->time());
  state.AfterDateOn = afterDateOn_->isChecked();
  state.AfterDate = DateTimeFromDate(afterDate_->ShownDate());
  state.AfterTimeOn = afterTimeOn_->isChecked();
  state.AfterTime = TimeOfDay(afterTime_->time());
}

void AdvancedPageWidget::WriteFrom(const SearchFormState& state) {
  for (int i = 0; i < kAttributeBoxCount; ++i) {
    attributeBoxes_[static_cast<std::size_t>(i)]->setCheckState(
        QtState(state.AttributeBoxes[static_cast<std::size_t>(i)]));
  }
  minSizeOn_->setChecked(state.MinSizeOn);
  minSize_->setText(state.MinSizeText);
  maxSizeOn_->setChecked(state.MaxSizeOn);
  maxSize_->setText(state.MaxSizeText);
  // An index outside 0 to 2 clears the selection: 7 becomes -1, and ReadInto then returns -1.
  dateKind_->setCurrentIndex(state.DateKind >= 0 && state.DateKind < 3 ? state.DateKind : -1);
  beforeDateOn_->setChecked(state.BeforeDateOn);
  afterDateOn_->setChecked(state.AfterDateOn);
  beforeTimeOn_->setChecked(state.BeforeTimeOn);
  afterTimeOn_->setChecked(state.AfterTimeOn);
  // A date of 0 stands for "no date": the picker keeps what it shows.
  if (state.BeforeDate >= 1) beforeDate_->setDate(QDateTimeFromDateTime(state.BeforeDate).date());
  if (state.AfterDate >= 1) afterDate_->setDate(QDateTimeFromDateTime(state.AfterDate).date());
  // Unlike a date of 0, a time of 0 is a real value, midnight, so the times are set without a
  // test.
  beforeTime_->setTime(QtTimeOf(state.BeforeTime));
  afterTime_->setTime(QtTimeOf(state.AfterTime));
  // The group flags are not taken from the state; the calls reapply the current ones to the boxes
  // just set.
  EnableDateTime(dateTimeOn_);
  EnableFileSize(fileSizeOn_);
}

void AdvancedPageWidget::SetDateFormat(const QString& shortDateFormat) {
  beforeDate_->SetShortDateFormat(shortDateFormat);
  afterDate_->SetShortDateFormat(shortDateFormat);
}

void AdvancedPageWidget::SetPickersToNow() {
  // The clock is read once for all four pickers. Separate readings around midnight could pair the
  // old date with a time of the new day.
  const QDateTime now = QDateTime::currentDateTime();
  for (TypedDateEdit* picker : {beforeDate_, afterDate_})
    picker->setDate(now.date());
  for (QTimeEdit* picker : {beforeTime_, afterTime_})
    picker->setTime(now.time());
}

}  // namespace trawlix
