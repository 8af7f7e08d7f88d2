// The print-settings window's tabs, the binding of its controls to the
// settings, the unit switch, the live preview and the run on a copy.
#include "gui/actions/PrintSettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/text/Translate.h"
#include "gui/actions/GridPrinter.h"
#include "gui/widgets/WindowTranslator.h"

namespace trawlix {

// The page as it will print, redrawn on every change.
class PrintPreviewBox : public QWidget {
 public:
  // Keeps references, not copies, so each paint reads the form's current settings, paper and flag
  // without a setter. All four referenced objects must outlive the widget, so a temporary must not
  // be passed for any of them.
  PrintPreviewBox(QWidget* parent, const ExportGrid& grid, const PrintSettings& settings,
                  const QSizeF& paper, const bool& suspended)
      : QWidget(parent), grid_(grid), settings_(settings), paper_(paper), suspended_(suspended) {
    setObjectName(QStringLiteral("PreviewPaintBox"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // The flag is the form's updatingControls_. A paint that arrives while UpdateControls is
    // filling the controls draws nothing, and the update() at the end of that method brings the
    // page back.
    if (suspended_) return;
    QPainter painter(this);
    DrawPrintPreview(painter, rect(), grid_, settings_, paper_);
  }

 private:
  const ExportGrid& grid_;
  const PrintSettings& settings_;
  const QSizeF& paper_;
  const bool& suspended_;
};

namespace {

// One chooser serves all forms of the process. The local static is built on the first call and
// stays empty until SetFontChooser fills it, which ChooseFont takes as the sign to open the Qt
// font dialog.
TPrintSettingsForm::FontChooser& Chooser() {
  static TPrintSettingsForm::FontChooser chooser;
  return chooser;
}

// A box whose items are numbered messages: Translate words them, so language
// lines leave them alone.
QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QLatin1String(name));
  combo->setProperty(kUntranslatedProperty, true);
  // An item's place in the list is the number the form stores in the settings, so reordering or
  // inserting items changes what stored settings mean.
  for (const QString& item : items)
    combo->addItem(Translate(item));
  return combo;
}

// The minimum stays at the spin box's default of 0, so no negative size can be entered. The
// maximum is a plain number in the field's current unit: it is the same for millimetres and
// inches.
QDoubleSpinBox* SizeField(QWidget* parent, const char* name, double maximum) {
  auto* field = new QDoubleSpinBox(parent);
  field->setObjectName(QLatin1String(name));
  field->setDecimals(2);
  field->setSingleStep(0.1);
  field->setMaximum(maximum);
  // With tracking on, valueChanged comes on each keystroke and not just when the field is left.
  // The preview follows the typing, and SizeFieldChanged has to cope with half-typed values.
  field->setKeyboardTracking(true);
  return field;
}

QLineEdit* Edit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  return edit;
}

// A named caption whose mnemonic moves the focus to `field`.
QLabel* BuddyLabel(const char* name, const QString& caption, QWidget* field) {
  // Created without a parent: the form layout the label is added to hands it to the widget that
  // owns the layout.
  auto* label = new QLabel(caption);
  label->setObjectName(QLatin1String(name));
  label->setBuddy(field);
  return label;
}

// A form row: the field behind its named caption.
void AddRow(QFormLayout* form, const char* name, const QString& caption, QWidget* field) {
  form->addRow(BuddyLabel(name, caption, field), field);
}

QGroupBox* Group(QWidget* parent, const char* name, const QString& title) {
  auto* group = new QGroupBox(title, parent);
  // A null name is allowed and leaves the group without an object name, as the box around the note
  // does.
  if (name) group->setObjectName(QLatin1String(name));
  // The box must paint its own background, or the Window colour that SetColore puts in its palette
  // would not show.
  group->setAutoFillBackground(true);
  return group;
}

// Shared by the date, time, title and page-number boxes. The index is the stored position and has
// to agree with the position constants: picking "Bottom Left" stores 4, and "(none)" at 0 is what
// UpdateEnabling compares with kPositionNone.
const QStringList kPositions = {"(none)",      "Top Left",     "Top Right",    "Top Center",
                                "Bottom Left", "Bottom Right", "Bottom Center"};

// The colour is left behind because a QFont has none; ShowFontSamples applies it through the
// label's palette instead.
QFont QtFontOf(const PrintFont& font) {
  QFont result(font.Name, font.Size);
  result.setBold(font.Style & kFontBold);
  result.setItalic(font.Style & kFontItalic);
  result.setUnderline(font.Style & kFontUnderline);
  result.setStrikeOut(font.Style & kFontStrikeOut);
  return result;
}

// The way back from QtFontOf. The caller supplies the colour, since the QFont cannot carry it.
PrintFont PrintFontOf(const QFont& font, int color) {
  PrintFont result;
  result.Name = font.family();
  // pointSize() is -1 for a font whose size was set in pixels; such a font is stored with 8 points
  // instead of a negative size.
  result.Size = font.pointSize() > 0 ? font.pointSize() : 8;
  // Each style is its own bit, so they combine freely: a bold, underlined font gives kFontBold |
  // kFontUnderline, and QtFontOf tests the same bits one by one.
  result.Style = (font.bold() ? kFontBold : 0) | (font.italic() ? kFontItalic : 0) |
                 (font.underline() ? kFontUnderline : 0) | (font.strikeOut() ? kFontStrikeOut : 0);
  result.Color = color;
  return result;
}

}  // namespace

// Replaces the font dialog for all forms, including ones already open, because ChooseFont looks
// the chooser up at each click. Passing an empty function brings the Qt dialog back.
void TPrintSettingsForm::SetFontChooser(FontChooser chooser) {
  Chooser() = std::move(chooser);
}

// Edits go straight into the caller's `settings`, so undoing them on cancel is the caller's job.
// The tabs and the preview must all exist before UpdateControls runs at the end, because it
// touches every one of them.
TPrintSettingsForm::TPrintSettingsForm(QWidget* owner, const ExportGrid& grid,
                                       PrintSettings& settings, QSizeF uprightPaper,
                                       std::function<bool()> layout)
    : QDialog(owner),
      grid_(grid),
      settings_(settings),
      paper_(uprightPaper),
      layout_(std::move(layout)) {
  setObjectName(QStringLiteral("PrintSettingsForm"));
  setMinimumSize(535, 428);

  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl"));
  // English texts throughout: the maker translates the window (its tabs and
  // captions by name) before the first showing.
  pages_->addTab(BuildHeadersTab(), QStringLiteral("Headers / Footers"));
  pages_->addTab(BuildMarginsTab(), QStringLiteral("Margins"));
  pages_->addTab(BuildBordersTab(), QStringLiteral("Borders / Font"));

  previewPanel_ = new QWidget(this);
  previewPanel_->setObjectName(QStringLiteral("PreviewPanel"));
  previewPanel_->setAutoFillBackground(true);
  QPalette grey = previewPanel_->palette();
  grey.setColor(QPalette::Window, Qt::gray);
  previewPanel_->setPalette(grey);
  previewPanel_->setMinimumSize(160, 160);
  // The box gets references to the form's own members. It sits in no layout, so ResizePreviewBox
  // alone decides its place and size within the panel.
  preview_ = new PrintPreviewBox(previewPanel_, grid_, settings_, paper_, updatingControls_);
  // Installed only after preview_ is set, since the filter leads to ResizePreviewBox, which uses
  // that pointer.
  previewPanel_->installEventFilter(this);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("B_Ok"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("B_Cancel"));
  auto* layoutButton = new QPushButton(QStringLiteral("Layout"), this);
  layoutButton->setObjectName(QStringLiteral("B_Layout"));
  auto* print = new QPushButton(QStringLiteral("Print"), this);
  print->setObjectName(QStringLiteral("B_Print"));
  // The code given to done() is what exec() returns. ExecutePrintSettingsDialog accepts the
  // settings on kOk and kPrint and treats any other result as a cancel.
  connect(ok, &QPushButton::clicked, this, [this] { done(kOk); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(kCancel); });
  connect(print, &QPushButton::clicked, this, [this] { done(kPrint); });
  connect(layoutButton, &QPushButton::clicked, this, [this] { LayoutClick(); });
  // Without a layout callback the button stays visible but disabled.
  layoutButton->setEnabled(static_cast<bool>(layout_));

  auto* body = new QHBoxLayout;
  // The stretch factors give extra width to the preview, while the tabs keep the width they need.
  body->addWidget(pages_, 0);
  body->addWidget(previewPanel_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(layoutButton);
  buttons->addStretch();
  buttons->addWidget(print);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(body, 1);
  outer->addLayout(buttons);

  UpdateControls();
}

// The controls are connected only after all of them exist, so adding the combo items cannot call a
// handler early. The tab has no parent here; addTab takes it over.
QWidget* TPrintSettingsForm::BuildHeadersTab() {
  auto* tab = new QWidget;
  tab->setObjectName(QStringLiteral("TS_Headers"));
  auto* dateGroup = Group(tab, "GB_DateTime", QStringLiteral("Date / Time:"));
  datePosition_ = Combo(dateGroup, "DatePositionComboBox", kPositions);
  timePosition_ = Combo(dateGroup, "TimePositionComboBox", kPositions);
  dateFormat_ = Edit(dateGroup, "DateFormatEdit");
  auto* dateForm = new QFormLayout(dateGroup);
  AddRow(dateForm, "L_DatePosition", QStringLiteral("&Date Position:"), datePosition_);
  AddRow(dateForm, "L_TimePosition", QStringLiteral("&Time Position:"), timePosition_);
  AddRow(dateForm, "L_DateFormat", QStringLiteral("Date &Format:"), dateFormat_);

  auto* titleGroup = Group(tab, "GB_Title", QStringLiteral("Title:"));
  titleMemo_ = new QPlainTextEdit(titleGroup);
  titleMemo_->setObjectName(QStringLiteral("TitleMemo"));
  titleMemo_->setMaximumHeight(70);
  titlePosition_ = Combo(titleGroup, "TitlePositionComboBox", kPositions);
  auto* titleForm = new QFormLayout(titleGroup);
  AddRow(titleForm, "L_TitleText", QStringLiteral("Title Te&xt:"), titleMemo_);
  AddRow(titleForm, "L_TitlePosition", QStringLiteral("Title Po&sition:"), titlePosition_);

  auto* pagesGroup = Group(tab, "GB_PageNumbers", QStringLiteral("Page Numbers:"));
  pagesPrefix_ = Edit(pagesGroup, "PagesPrefixEdit");
  pagesSeparator_ = Edit(pagesGroup, "PagesSeparatorEdit");
  pagesSuffix_ = Edit(pagesGroup, "PagesSuffixEdit");
  pagesPosition_ = Combo(pagesGroup, "PagesPositionComboBox", kPositions);
  auto* pagesForm = new QFormLayout(pagesGroup);
  AddRow(pagesForm, "L_PagesPrefix", QStringLiteral("Pr&efix:"), pagesPrefix_);
  AddRow(pagesForm, "L_PagesSeparator", QStringLiteral("Sep&arator:"), pagesSeparator_);
  AddRow(pagesForm, "L_PagesSuffix", QStringLiteral("S&uffix:"), pagesSuffix_);
  AddRow(pagesForm, "L_PagesPosition", QStringLiteral("&Pages Position:"), pagesPosition_);

  auto* column = new QVBoxLayout(tab);
  column->addWidget(dateGroup);
  column->addWidget(titleGroup);
  column->addWidget(pagesGroup);
  column->addStretch();

  for (QComboBox* combo : {datePosition_, timePosition_, titlePosition_, pagesPosition_})
    connect(combo, &QComboBox::currentIndexChanged, this, [this] {
      // UpdatePreviewer has its own check, but UpdateEnabling has none. Without this line it would
      // run for each box while UpdateControls is still filling them; that method calls it once at
      // the end.
      if (updatingControls_) return;
      UpdateEnabling();
      UpdatePreviewer();
    });
  // Texts switch no other control on or off, so these handlers go directly to UpdatePreviewer,
  // whose guard covers the filling of the fields.
  for (QLineEdit* edit : {dateFormat_, pagesPrefix_, pagesSeparator_, pagesSuffix_})
    connect(edit, &QLineEdit::textChanged, this, [this] { UpdatePreviewer(); });
  connect(titleMemo_, &QPlainTextEdit::textChanged, this, [this] { UpdatePreviewer(); });
  return tab;
}

QWidget* TPrintSettingsForm::BuildMarginsTab() {
  auto* tab = new QWidget;
  tab->setObjectName(QStringLiteral("TS_Margins"));
  auto* marginsGroup = Group(tab, "GB_Margins", QStringLiteral("Margins:"));
  topMargin_ = SizeField(marginsGroup, "TopMarginSpinEdit", 500);
  leftMargin_ = SizeField(marginsGroup, "LeftMarginSpinEdit", 500);
  rightMargin_ = SizeField(marginsGroup, "RightMarginSpinEdit", 500);
  bottomMargin_ = SizeField(marginsGroup, "BottomMarginSpinEdit", 500);
  millimetres_ = new QRadioButton(QStringLiteral("mm"), marginsGroup);
  millimetres_->setObjectName(QStringLiteral("dimr1"));
  // Set before the toggled signal is connected, so it does not start a conversion while the other
  // fields are still missing. Nothing in the settings is read for the unit: each new window starts
  // in millimetres.
  millimetres_->setChecked(true);
  inches_ = new QRadioButton(QStringLiteral("inch"), marginsGroup);
  inches_->setObjectName(QStringLiteral("dimr2"));
  auto* marginsForm = new QFormLayout(marginsGroup);
  // Puts a unit label beside a field and records it in unitLabels_, so ShowUnitNames can change
  // all the labels at once. A size field added without this helper would not follow the unit
  // switch.
  auto withUnit = [this](QDoubleSpinBox* field) {
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    auto* unit = new QLabel(QStringLiteral("mm"));
    unitLabels_ << unit;
    row->addWidget(unit);
    return row;
  };
  marginsForm->addRow(BuddyLabel("L_TopMargin", QStringLiteral("&Top:"), topMargin_),
                      withUnit(topMargin_));
  marginsForm->addRow(BuddyLabel("L_LeftMargin", QStringLiteral("&Left:"), leftMargin_),
                      withUnit(leftMargin_));
  marginsForm->addRow(BuddyLabel("L_RightMargin", QStringLiteral("&Right:"), rightMargin_),
                      withUnit(rightMargin_));
  marginsForm->addRow(BuddyLabel("L_BottomMargin", QStringLiteral("&Bottom:"), bottomMargin_),
                      withUnit(bottomMargin_));
  auto* units = new QHBoxLayout;
  units->addWidget(millimetres_);
  units->addWidget(inches_);
  marginsForm->addRow(units);

  auto* orientationGroup = Group(tab, "GB_Orientation", QStringLiteral("Orientation:"));
  orientation_ = Combo(orientationGroup, "OrientationComboBox", {"Portrait", "Landscape"});
  auto* orientationForm = new QFormLayout(orientationGroup);
  AddRow(orientationForm, "L_PageOrientation", QStringLiteral("&Page Orientation:"), orientation_);

  auto* spacingGroup = Group(tab, "GB_Spacing", QStringLiteral("Spacing:"));
  rowSpacing_ = SizeField(spacingGroup, "RowSpacingSpinEdit", 100);
  columnSpacing_ = SizeField(spacingGroup, "ColumnSpacingSpinEdit", 100);
  titleMargin_ = SizeField(spacingGroup, "TitleMarginSpinEdit", 100);
  auto* spacingForm = new QFormLayout(spacingGroup);
  spacingForm->addRow(BuddyLabel("L_RowSpacing", QStringLiteral("Row &Spacing :"), rowSpacing_),
                      withUnit(rowSpacing_));
  spacingForm->addRow(
      BuddyLabel("L_ColumnSpacing", QStringLiteral("C&olumn Spacing :"), columnSpacing_),
      withUnit(columnSpacing_));
  spacingForm->addRow(BuddyLabel("L_TitleMargin", QStringLiteral("Title &Margin :"), titleMargin_),
                      withUnit(titleMargin_));

  auto* column = new QVBoxLayout(tab);
  column->addWidget(marginsGroup);
  column->addWidget(orientationGroup);
  column->addWidget(spacingGroup);
  column->addStretch();

  // All seven size fields share one handler. A new one also needs its entry in UpdateDimensions
  // and its line in UpdatePreviewer, or it is not loaded or not stored.
  for (QDoubleSpinBox* field : {topMargin_, leftMargin_, rightMargin_, bottomMargin_, rowSpacing_,
                                columnSpacing_, titleMargin_})
    connect(field, &QDoubleSpinBox::valueChanged, this, [this, field] { SizeFieldChanged(field); });
  // The two radio buttons exclude each other, so this one toggles on a switch in either direction.
  // Connecting the inch button as well would do the conversion twice.
  connect(millimetres_, &QRadioButton::toggled, this, [this] {
    UpdateDimensions();
    ShowUnitNames();
  });
  // The order matters: UpdatePreviewer first stores the new orientation, which ResizePreviewBox
  // then reads from the settings to shape the page.
  connect(orientation_, &QComboBox::currentIndexChanged, this, [this] {
    UpdatePreviewer();
    ResizePreviewBox();
  });
  return tab;
}

QWidget* TPrintSettingsForm::BuildBordersTab() {
  auto* tab = new QWidget;
  tab->setObjectName(QStringLiteral("TS_Borders"));
  auto* bordersGroup = Group(tab, "GB_Borders", QStringLiteral("Borders:"));
  borders_ = Combo(bordersGroup, "BorderComboBox",
                   {"(none)", "Single", "Double", "Vertical", "Horizontal", "Around",
                    "Around Vertical", "Around Horizontal"});
  // Here "(none)" comes last, at index 5, unlike the border and position lists where it is index
  // 0.
  borderStyle_ = Combo(bordersGroup, "BorderStyleComboBox",
                       {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot", "(none)"});
  auto* bordersForm = new QFormLayout(bordersGroup);
  AddRow(bordersForm, "L_Border", QStringLiteral("&Border:"), borders_);
  AddRow(bordersForm, "L_BorderStyle", QStringLiteral("Border &Style:"), borderStyle_);

  auto* generalGroup = Group(tab, nullptr, QString());
  auto* note = new QLabel(
      QStringLiteral("Please note: the Items font size will be automatically decreased down if "
                     "the Items length exceed the line length (in order to avoid truncated lines)"),
      generalGroup);
  note->setObjectName(QStringLiteral("L_Note"));
  note->setWordWrap(true);
  fitToPage_ = new QComboBox(generalGroup);
  fitToPage_->setObjectName(QStringLiteral("FitToPageComboBox"));
  fitToPage_->addItems({QStringLiteral("Never"), QStringLiteral("Grow to Fit"),
                        QStringLiteral("Shrink to Fit"), QStringLiteral("Always")});
  centered_ = new QCheckBox(QStringLiteral("Centered"), generalGroup);
  centered_->setObjectName(QStringLiteral("CenteredCheckBox"));
  autoSize_ = new QCheckBox(QStringLiteral("Auto Size Columns"), generalGroup);
  autoSize_->setObjectName(QStringLiteral("AutoSizeCheckBox"));
  autoSizeRow_ = new QCheckBox(QStringLiteral("Auto Size Rows"), generalGroup);
  autoSizeRow_->setObjectName(QStringLiteral("AutoSizeRowCheckBox"));
  displayFont_ = new QCheckBox(QStringLiteral("Use Display Font"), generalGroup);
  displayFont_->setObjectName(QStringLiteral("DisplayFontCheckBox"));
  auto* general = new QVBoxLayout(generalGroup);
  general->addWidget(note);
  // These controls are never shown but stay bound: UpdateControls loads the settings into them and
  // UpdatePreviewer writes them back, which carries the values through an edit. Hiding each one
  // explicitly keeps it hidden when the window is shown.
  for (QWidget* hidden : std::initializer_list<QWidget*>{fitToPage_, centered_, autoSize_,
                                                         autoSizeRow_, displayFont_}) {
    general->addWidget(hidden);
    hidden->hide();
  }

  auto* fontsGroup = Group(tab, "GB_Fonts", QStringLiteral("Fonts:"));
  auto* fontsForm = new QFormLayout(fontsGroup);
  // Adds a button and sample label for one font. The pointer to member names the font within
  // PrintSettings, so the same code and the same ChooseFont serve all three.
  auto fontRow = [&](const char* caption, const char* buttonName, const char* sampleName,
                     PrintFont PrintSettings::*font, QLabel*& sample) {
    auto* button = new QPushButton(QLatin1String(caption), fontsGroup);
    button->setObjectName(QLatin1String(buttonName));
    sample = new QLabel(QStringLiteral("Sample"), fontsGroup);
    sample->setObjectName(QLatin1String(sampleName));
    fontsForm->addRow(button, sample);
    // The click comes long after this call has returned, so the handler captures the label pointer
    // and the member pointer by value.
    QLabel* target = sample;
    connect(button, &QPushButton::clicked, this,
            [this, font, target] { ChooseFont(font, target); });
  };
  fontRow("Items Font:", "B_ItemsFont", "L_ItemsSample", &PrintSettings::Font, itemsSample_);
  fontRow("Header Font:", "B_HeaderFont", "L_HeaderSample", &PrintSettings::HeaderFont,
          headerSample_);
  fontRow("Footer Font:", "B_FooterFont", "L_FooterSample", &PrintSettings::FooterFont,
          footerSample_);

  auto* column = new QVBoxLayout(tab);
  column->addWidget(bordersGroup);
  column->addWidget(generalGroup);
  column->addWidget(fontsGroup);
  column->addStretch();

  connect(borders_, &QComboBox::currentIndexChanged, this, [this] {
    // Same reason as for the position boxes: UpdateEnabling does not check the flag itself.
    if (updatingControls_) return;
    UpdateEnabling();
    UpdatePreviewer();
  });
  for (QComboBox* combo : {borderStyle_, fitToPage_})
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { UpdatePreviewer(); });
  for (QCheckBox* box : {centered_, autoSize_, autoSizeRow_, displayFont_})
    connect(box, &QCheckBox::toggled, this, [this] { UpdatePreviewer(); });
  return tab;
}

// The radio buttons are the only place the unit is kept; loading and storing both ask here, so the
// two conversions use the same unit.
PrintUnit TPrintSettingsForm::Unit() const {
  return inches_->isChecked() ? PrintUnit::Inch : PrintUnit::Millimetre;
}

// Carries the settings into the controls; UpdatePreviewer is the opposite direction. It can be
// called again at any time, for instance after the window was translated.
void TPrintSettingsForm::UpdateControls() {
  // Without the flag, the first control set here would trigger UpdatePreviewer, which stores every
  // control and would overwrite the settings not yet shown with the controls' old contents.
  updatingControls_ = true;
  // The pattern tries "\r\n" first, so a Windows line end counts as one break: "A\r\nB" becomes
  // the lines A and B, with no empty line between them.
  if (!settings_.TitleText.isEmpty()) {
    // An older file's title text becomes the title lines.
    settings_.TitleLines =
        settings_.TitleText.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // Cleared so that a later call does not put the old text back over title lines edited in the
    // meantime.
    settings_.TitleText.clear();
  }
  datePosition_->setCurrentIndex(settings_.Date);
  timePosition_->setCurrentIndex(settings_.Time);
  dateFormat_->setText(settings_.DateFormat);
  titleMemo_->setPlainText(settings_.TitleLines.join(QLatin1Char('\n')));
  titlePosition_->setCurrentIndex(settings_.Title);
  pagesPrefix_->setText(settings_.PagePrefix);
  pagesSeparator_->setText(settings_.PageNumSep);
  pagesSuffix_->setText(settings_.PageSuffix);
  pagesPosition_->setCurrentIndex(settings_.PageNr);
  borders_->setCurrentIndex(settings_.Borders);
  borderStyle_->setCurrentIndex(settings_.BorderStyle);
  fitToPage_->setCurrentIndex(settings_.FitToPage);
  centered_->setChecked(settings_.Centered);
  // The settings store the negated choice, so it is turned round here and turned back in
  // UpdatePreviewer. The row option below works the same way.
  autoSize_->setChecked(!settings_.NoAutoSize);
  autoSizeRow_->setChecked(!settings_.NoAutoSizeRow);
  displayFont_->setChecked(settings_.UseDisplayFont);
  orientation_->setCurrentIndex(settings_.Orientation);
  ShowFontSamples();
  // Lowered before the steps below, which do not need it: UpdateDimensions guards itself with its
  // own flag, and the preview may paint again from here on.
  updatingControls_ = false;
  UpdateDimensions();
  ShowUnitNames();
  // The combo handlers skipped this while the flag was up, so it is made up for here.
  UpdateEnabling();
  ResizePreviewBox();
  preview_->update();
}

// Shows the stored sizes in the chosen unit, both on loading and on a unit switch. The fields
// round to two decimals; the flag keeps these rounded numbers from being written back, so
// switching the unit alone leaves the settings as they were.
void TPrintSettingsForm::UpdateDimensions() {
  updatingDimensions_ = true;
  const PrintUnit unit = Unit();
  const std::pair<QDoubleSpinBox*, int> fields[] = {
      {topMargin_, settings_.HeaderSize},    {leftMargin_, settings_.LeftSize},
      {rightMargin_, settings_.RightSize},   {bottomMargin_, settings_.FooterSize},
      {rowSpacing_, settings_.RowSpacing},   {columnSpacing_, settings_.ColumnSpacing},
      {titleMargin_, settings_.TitleSpacing}};
  for (const auto& [field, size] : fields)
    field->setValue(FieldFromSize(size, unit));
  updatingDimensions_ = false;
}

// Passes a typed size on to the settings. Values set by the program are ignored, and so is a field
// at its limit: in a margin field 499.99 is passed on, 500 is not.
void TPrintSettingsForm::SizeFieldChanged(QDoubleSpinBox* field) {
  if (updatingDimensions_ || updatingControls_) return;
  // A value at or over the field's limit is still being typed.
  if (field->text().isEmpty() || field->value() >= field->maximum()) return;
  UpdatePreviewer();
}

// The ampersand is removed because it marks the mnemonic in a button's caption, but a label
// without a buddy would show it as a character.
void TPrintSettingsForm::ShowUnitNames() {
  // The unit beside each field is the chosen unit button's caption, which
  // the window's language lines translate.
  const QString unit = QString((Unit() == PrintUnit::Inch ? inches_ : millimetres_)->text())
                           .remove(QLatin1Char('&'));
  for (QLabel* label : unitLabels_)
    label->setText(unit);
}

// Reads the controls and not the settings, so it may run before UpdatePreviewer has stored a
// change. A disabled field keeps its text, which is still stored. The date format depends on the
// date position alone, not on the time position.
void TPrintSettingsForm::UpdateEnabling() {
  borderStyle_->setEnabled(borders_->currentIndex() != kBordersNone);
  dateFormat_->setEnabled(datePosition_->currentIndex() != kPositionNone);
  titleMemo_->setEnabled(titlePosition_->currentIndex() != kPositionNone);
  const bool pages = pagesPosition_->currentIndex() != kPositionNone;
  for (QLineEdit* edit : {pagesPrefix_, pagesSeparator_, pagesSuffix_})
    edit->setEnabled(pages);
}

// Stores every control, whichever one changed, and repaints. This is why it must not run while
// either flag says the controls are only partly filled.
void TPrintSettingsForm::UpdatePreviewer() {
  if (updatingControls_ || updatingDimensions_) return;
  settings_.Date = datePosition_->currentIndex();
  settings_.Time = timePosition_->currentIndex();
  settings_.DateFormat = dateFormat_->text();
  // Splits at the same character UpdateControls joins with. An empty memo gives one empty line,
  // not an empty list.
  settings_.TitleLines = titleMemo_->toPlainText().split(QLatin1Char('\n'));
  settings_.Title = titlePosition_->currentIndex();
  settings_.PagePrefix = pagesPrefix_->text();
  settings_.PageNumSep = pagesSeparator_->text();
  settings_.PageSuffix = pagesSuffix_->text();
  settings_.PageNr = pagesPosition_->currentIndex();
  settings_.Borders = borders_->currentIndex();
  settings_.BorderStyle = borderStyle_->currentIndex();
  settings_.FitToPage = fitToPage_->currentIndex();
  settings_.Centered = centered_->isChecked();
  settings_.NoAutoSize = !autoSize_->isChecked();
  settings_.NoAutoSizeRow = !autoSizeRow_->isChecked();
  settings_.UseDisplayFont = displayFont_->isChecked();
  // Index 1 is landscape; any other index, including -1 for no selection, counts as portrait.
  settings_.Orientation = orientation_->currentIndex() == 1 ? kLandscape : kPortrait;
  const PrintUnit unit = Unit();
  // The sizes are converted back from the unit on display, so what is stored does not depend on
  // which radio button is chosen.
  settings_.RowSpacing = SizeFromField(rowSpacing_->value(), unit);
  settings_.ColumnSpacing = SizeFromField(columnSpacing_->value(), unit);
  settings_.HeaderSize = SizeFromField(topMargin_->value(), unit);
  settings_.LeftSize = SizeFromField(leftMargin_->value(), unit);
  settings_.FooterSize = SizeFromField(bottomMargin_->value(), unit);
  settings_.RightSize = SizeFromField(rightMargin_->value(), unit);
  settings_.TitleSpacing = SizeFromField(titleMargin_->value(), unit);
  preview_->update();
}

void TPrintSettingsForm::ShowFontSamples() {
  const std::pair<QLabel*, const PrintFont*> samples[] = {{itemsSample_, &settings_.Font},
                                                          {headerSample_, &settings_.HeaderFont},
                                                          {footerSample_, &settings_.FooterFont}};
  for (const auto& [label, font] : samples) {
    label->setFont(QtFontOf(*font));
    QPalette palette = label->palette();
    // The colour has red in the lowest byte, then green, then blue: 0xFF8000 gives red 0, green
    // 128 and blue 255.
    palette.setColor(QPalette::WindowText, QColor(font->Color & 0xFF, (font->Color >> 8) & 0xFF,
                                                  (font->Color >> 16) & 0xFF));
    label->setPalette(palette);
  }
}

// Changes one font of the settings, named by the pointer to member. An empty `chosen` means the
// choice was cancelled, and then neither the settings nor the sample changes.
void TPrintSettingsForm::ChooseFont(PrintFont PrintSettings::*font, QLabel* sample) {
  const PrintFont current = settings_.*font;
  std::optional<PrintFont> chosen;
  if (Chooser()) {
    chosen = Chooser()(current);
  } else {
    bool ok = false;
    const QFont picked = QFontDialog::getFont(&ok, QtFontOf(current), this);
    // The font dialog returns no colour, so the current one is carried over.
    if (ok) chosen = PrintFontOf(picked, current.Color);
  }
  if (!chosen) return;
  settings_.*font = *chosen;
  // The fixed cells print in the items font too.
  sample->setFont(QtFontOf(*chosen));
  // UpdatePreviewer does not touch the fonts, so the one just stored stays; the call is needed
  // here for the repaint.
  UpdatePreviewer();
}

void TPrintSettingsForm::LayoutClick() {
  // The first test must stay in front, since calling an empty std::function throws. A false from
  // the callback means there is nothing to refresh.
  if (!layout_ || !layout_()) return;
  UpdatePreviewer();
  ResizePreviewBox();
  UpdatePreviewer();
}

QSize TPrintSettingsForm::PreviewBoxSize() const {
  return preview_->size();
}

// Fits the page into the panel and centres it: a box 200 wide in a panel 400 wide starts at 100.
// paper_ stays upright, so the orientation is passed separately. The leading :: names the type in
// the namespace, because inside the class PreviewBoxSize means the method.
void TPrintSettingsForm::ResizePreviewBox() {
  const ::trawlix::PreviewBoxSize box =
      PreviewBoxFor(previewPanel_->width(), previewPanel_->height(), qRound(paper_.width()),
                    qRound(paper_.height()), settings_.Orientation == kLandscape);
  preview_->setGeometry((previewPanel_->width() - box.Width) / 2,
                        (previewPanel_->height() - box.Height) / 2, box.Width, box.Height);
  preview_->update();
}

void TPrintSettingsForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ResizePreviewBox();
}

// Catches size changes of the panel itself, which the layout can make without the window being
// resized. The event is only observed: the base class decides the result, so the panel still
// receives it.
bool TPrintSettingsForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == previewPanel_ && event->type() == QEvent::Resize) ResizePreviewBox();
  return QDialog::eventFilter(watched, event);
}

void TPrintSettingsForm::SetColore(const QColor& color) {
  // An invalid colour, such as a default-made QColor, leaves the window in its standard colours.
  if (!color.isValid()) return;
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, color);
  setPalette(palette);
  for (QGroupBox* group : findChildren<QGroupBox*>())
    group->setPalette(palette);
  // The preview panel stays grey.
  QPalette grey = previewPanel_->palette();
  grey.setColor(QPalette::Window, Qt::gray);
  previewPanel_->setPalette(grey);
}

// Runs the window directly on the caller's `settings` and keeps a backup for cancel. With kOk or
// kPrint the edited values stay and are saved; the printing itself is left to the caller, who
// learns of it from DoPrint.
PrintSettingsDialogOutcome ExecutePrintSettingsDialog(QWidget* owner, const ExportGrid& grid,
                                                      PrintSettings& settings,
                                                      const PrintSettingsDialogRequest& request) {
  // Taken before the file is loaded, so a cancel also undoes what LoadPrintSettings changed.
  const PrintSettings before = settings;
  // A size counts as empty as soon as its width or height is zero or less; the preview then
  // assumes A4.
  const QSizeF paper = request.UprightPaper.isEmpty() ? kA4Paper : request.UprightPaper;
  // With no file name, or a file that does not exist yet, the window starts from the settings the
  // caller passed.
  if (!request.IniFile.isEmpty() && QFileInfo::exists(request.IniFile))
    LoadPrintSettings(request.IniFile, settings);
  TPrintSettingsForm form(owner, grid, settings, paper, request.Layout);
  if (request.TranslateWindow) request.TranslateWindow(&form);
  form.SetColore(request.Colore);
  if (!request.Caption.isEmpty()) form.setWindowTitle(request.Caption);
  // Repeated although the constructor has already done it: the unit labels take their text from
  // the radio buttons' captions, which the translation above may have changed.
  form.UpdateControls();
  if (QScreen* screen = owner ? owner->screen() : nullptr) {
    const QRect area = screen->geometry();
    // Three quarters of the screen each way, in whole numbers: 1920 by 1080 gives 1440 by 810.
    // Without an owner or its screen, Qt chooses size and place.
    form.resize(area.width() / 4 * 3, area.height() / 4 * 3);
    // Subtracting the window's own centre from the screen's gives the top-left corner, so the
    // resize has to come first.
    form.move(area.center() - form.rect().center());
  }
  const int result = form.exec();
  PrintSettingsDialogOutcome outcome;
  outcome.DoPrint = result == TPrintSettingsForm::kPrint;
  // Print implies acceptance, so the settings are kept and saved just as with OK.
  outcome.Accepted = result == TPrintSettingsForm::kOk || outcome.DoPrint;
  if (outcome.Accepted) {
    if (!request.IniFile.isEmpty()) SavePrintSettings(request.IniFile, settings);
  } else {
    settings = before;
  }
  return outcome;
}

}  // namespace trawlix
