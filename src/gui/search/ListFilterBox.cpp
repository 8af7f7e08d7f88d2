// The found-files filter box: typing sets the model's filter directly, so
// the list narrows with every keystroke.
#include "gui/search/ListFilterBox.h"

#include <QKeyEvent>
#include <QPalette>

#include "core/text/Translate.h"
#include "gui/search/FoundFilesModel.h"

namespace trawlix {

ListFilterBox::ListFilterBox(FoundFilesModel* model, QWidget* parent)
    : QLineEdit(parent), model_(model) {
  setObjectName(QStringLiteral("E_ListFilter"));
  setClearButtonEnabled(true);
  // textChanged also fires for clear() and setText(), so Esc and the clear button reset the
  // model's filter by the same path as typing.
  connect(this, &QLineEdit::textChanged, this, &ListFilterBox::ApplyText);
  // Reads the model's filter for the tooltip, so `model` must not be null even here.
  Retranslate();
}

void ListFilterBox::Retranslate() {
  setPlaceholderText(Translate(QStringLiteral("Filter the list: text, *.mask, size>10k, ext:pdf")));
  ShowUnreadableWords();
}

void ListFilterBox::ApplyText(const QString& text) {
  // The filter is set first because the next call reads its unreadable words back from the model.
  model_->SetFilter(text);
  ShowUnreadableWords();
}

void ListFilterBox::ShowUnreadableWords() {
  const QStringList unreadable = model_->Filter().Unreadable;
  // Starts from the box's own palette and changes only the text colour; with nothing unreadable,
  // the default palette's colour replaces an earlier red.
  QPalette colours = palette();
  colours.setColor(QPalette::Text, unreadable.isEmpty() ? QPalette().color(QPalette::Text)
                                                        : QColor(0xC0, 0x00, 0x00));
  setPalette(colours);
  QString tip = Translate(QStringLiteral(
      "Shows only the rows that hold every word: a piece of the name or location, a mask "
      "like *.txt, size>10k or size<1M, ext:pdf"));
  if (!unreadable.isEmpty())
    tip = Translate(QStringLiteral("These words are not understood and are left out:")) +
          QLatin1Char(' ') + unreadable.join(QLatin1Char(' ')) + QStringLiteral("\n") + tip;
  setToolTip(tip);
}

void ListFilterBox::keyPressEvent(QKeyEvent* event) {
  // In an empty box Esc falls through to QLineEdit instead of being consumed here.
  if (event->key() == Qt::Key_Escape && !text().isEmpty()) {
    clear();
    event->accept();
    return;
  }
  // These keys never reach QLineEdit, so Enter does not emit returnPressed; listeners need
  // ListWanted.
  if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Return ||
      event->key() == Qt::Key_Enter) {
    emit ListWanted();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace trawlix
