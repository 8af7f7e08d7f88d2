// The properties dialog.
#include "gui/mainform/PropertiesForm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/text/Translate.h"

namespace trawlix {

QString TPropertiesForm::SizeText(std::uint64_t bytes) {
  const QLocale locale;
  return locale.formattedDataSize(static_cast<qint64>(bytes)) + QStringLiteral(" (") +
         locale.toString(static_cast<qulonglong>(bytes)) + QLatin1Char(' ') +
         Translate(QStringLiteral("bytes")) + QLatin1Char(')');
}

TPropertiesForm::TPropertiesForm(const ItemProperties& figures, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TPropertiesForm"));
  const bool one = figures.Items == 1;
  setWindowTitle(one ? figures.Name + QStringLiteral(" - ") +
                           Translate(QStringLiteral("Properties"))
                     : Translate(QStringLiteral("Properties")));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  const QLocale locale;
  auto row = [&](const char* objectName, const char* caption, const QString& value) {
    if (value.isEmpty()) return;
    auto* label = new QLabel(value, this);
    label->setObjectName(QLatin1String(objectName));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setTextFormat(Qt::PlainText);
    form->addRow(Translate(QLatin1String(caption)) + QLatin1Char(':'), label);
  };
  auto time = [&](const QDateTime& when) {
    return when.isValid() ? locale.toString(when.toLocalTime(), QLocale::LongFormat) : QString();
  };

  row("L_Name", "Name",
      one ? figures.Name
          : QString::number(figures.Items) + QLatin1Char(' ') + Translate(QStringLiteral("items")));
  QString type = figures.TypeName;
  if (!figures.MimeType.isEmpty())
    type += QStringLiteral(" (") + figures.MimeType + QLatin1Char(')');
  if (figures.IsSymbolicLink) type += QStringLiteral(", ") + Translate(QStringLiteral("link"));
  row("L_Type", "Type", type);
  row("L_Location", "Location", figures.Location);
  QString size = SizeText(figures.Size);
  if (!figures.SizeComplete)
    size += QStringLiteral(", ") + Translate(QStringLiteral("not all readable"));
  row("L_Size", "Size", size);
  if (figures.Folders > 0)
    row("L_Contains", "Contains",
        QString::number(figures.Files) + QLatin1Char(' ') + Translate(QStringLiteral("files")) +
            QStringLiteral(", ") + QString::number(figures.Folders) + QLatin1Char(' ') +
            Translate(QStringLiteral("folders")));
  row("L_Created", "Created", time(figures.Created));
  row("L_Modified", "Modified", time(figures.Modified));
  row("L_Accessed", "Accessed", time(figures.Accessed));
  row("L_Permissions", "Permissions", figures.Permissions);
  row("L_Owner", "Owner", figures.Owner);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("B_Ok"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

}  // namespace trawlix
