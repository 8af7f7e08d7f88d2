// Regular expressions on the Search page: the file-name and phrase boxes
// say why a pattern does not compile while it is typed, a search with such a
// pattern does not start, and the options a pattern has no use for are
// disabled with the reason.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "core/search/FormPatternFaults.h"
#include "core/text/RawBytes.h"
#include "core/text/Translate.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainStatusBar.h"
#include "gui/mainform/SearchPageWidget.h"
#include "gui/widgets/MRUComboBoxWidget.h"

namespace trawlix {
namespace {

// A light red that reads as "wrong" on the light and the dark schemes alike.
const QColor kFaultyPatternBase(255, 214, 214);
// The status label's property that holds the note of the last refused
// search, so that the note goes once the pattern is mended.
constexpr char kPatternNoteProperty[] = "trawlixPatternNote";

QString PatternFaultText(const char* english, const RegexError& fault) {
  return Translate(QLatin1String(english)) + u' ' + QString::fromStdString(fault.Text());
}

// Marks a box whose pattern does not compile, and gives an unmarked box back
// the colour an enabled or disabled box has.
void MarkPatternBox(QComboBox* box, const std::optional<QString>& fault) {
  QPalette palette = box->palette();
  const QColor base = fault              ? kFaultyPatternBase
                      : box->isEnabled() ? QApplication::palette().color(QPalette::Base)
                                         : QApplication::palette().color(QPalette::Button);
  if (palette.color(QPalette::Base) != base) {
    palette.setColor(QPalette::Base, base);
    box->setPalette(palette);
  }
  box->setToolTip(fault.value_or(QString()));
}

// The character position in the box's text of a fault's byte offset.
int FaultCursorPosition(const QString& text, const RegexError& fault) {
  const std::string bytes = RawBytesOfText(text);
  const std::size_t offset = std::min(fault.Offset, bytes.size());
  return static_cast<int>(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(offset)).size());
}

struct BoxFaults {
  std::optional<QString> FileName;
  std::optional<QString> Phrase;
};

BoxFaults FaultTexts(const FormPatternFaults& faults) {
  BoxFaults texts;
  if (faults.FileName)
    texts.FileName = PatternFaultText("The file-name pattern does not compile:", *faults.FileName);
  if (faults.Phrase)
    texts.Phrase = PatternFaultText("The content pattern does not compile:", *faults.Phrase);
  return texts;
}

}  // namespace

void TMainForm::ConnectPatternChecks() {
  // Which options apply follows the two switches like any other toggle.
  connect(commands_.RegexMode, &QAbstractButton::toggled, this, &TMainForm::ApplyFormRules);
  connect(pages_.Search->NameRegexBox(), &QAbstractButton::toggled, this,
          &TMainForm::ApplyFormRules);
  for (TMRUComboBox* box : {boxes_.FileName, boxes_.Phrase}) {
    connect(box, &QComboBox::editTextChanged, this, [this] { UpdatePatternControls(); });
  }
}

void TMainForm::UpdatePatternControls() {
  const SearchFormState form = ReadSearchForm();
  const BoxFaults faults = FaultTexts(PatternFaultsOfForm(form));
  MarkPatternBox(boxes_.FileName, faults.FileName);
  MarkPatternBox(boxes_.Phrase, faults.Phrase);
  QLabel* status = statusBar_->StatusLabel();
  const QString note = status->property(kPatternNoteProperty).toString();
  if (!faults.FileName && !faults.Phrase && !note.isEmpty()) {
    if (status->text() == note) statusBar_->ShowNote(QString());
    status->setProperty(kPatternNoteProperty, QString());
  }

  // A "?" in a pattern already means "maybe"; the wildcard option is only
  // disabled here, the form rules enable it again for the other modes.
  QToolButton* wildcard = commands_.UseWildcard;
  if (form.Mode == PhraseMode::Regex) {
    wildcard->setEnabled(false);
    wildcard->setToolTip(
        Translate(QStringLiteral("In a regular expression, ? is part of the pattern")));
  } else {
    wildcard->setToolTip(QString());
  }
  QCheckBox* smart = pages_.Search->SmartBox();
  smart->setEnabled(!form.NameRegex);
  smart->setToolTip(form.NameRegex ? Translate(QStringLiteral(
                                         "Smart Search does not apply to a regular expression"))
                                   : QString());
}

bool TMainForm::RefuseBadPatterns() {
  const SearchFormState form = ReadSearchForm();
  const FormPatternFaults faults = PatternFaultsOfForm(form);
  if (!faults.Any()) return false;
  UpdatePatternControls();
  const BoxFaults texts = FaultTexts(faults);
  // The first bad box takes the focus with the cursor where the engine
  // stopped, so the fault can be mended at once.
  TMRUComboBox* box = faults.FileName ? boxes_.FileName : boxes_.Phrase;
  const RegexError& fault = faults.FileName ? *faults.FileName : *faults.Phrase;
  const QString note = texts.FileName ? *texts.FileName : *texts.Phrase;
  statusBar_->ShowNote(note);
  statusBar_->StatusLabel()->setProperty(kPatternNoteProperty, note);
  if (box->isVisible()) box->setFocus();
  if (QLineEdit* edit = box->lineEdit())
    edit->setCursorPosition(FaultCursorPosition(edit->text(), fault));
  return true;
}

}  // namespace trawlix
