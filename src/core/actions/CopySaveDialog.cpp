// The save dialog's proposal for copying one file.
#include "core/actions/CopySaveDialog.h"

#include "core/text/RawBytes.h"
#include "platform/FileNameParts.h"

namespace trawlix {

// Turns a source name into the save dialog's default extension and its two filter entries, using
// the same shortened extension in both, so a longer one keeps just its first three characters.
CopySaveDialogSetup MakeCopySaveDialogSetup(const QString& sourceName,
                                            const QString& originalExtensionCaption,
                                            const QString& allFilesCaption) {
  // Without a slash lastIndexOf gives -1, so mid starts at 0 and keeps the whole name.
  const QString name = sourceName.mid(sourceName.lastIndexOf(QLatin1Char('/')) + 1);
  const std::string raw = RawBytesOfText(name);
  const QString extension = TextFromRawBytes(platform::ExtensionOf(raw)).left(3);
  CopySaveDialogSetup setup;
  setup.DefaultExtension = extension;
  setup.Filter = originalExtensionCaption + QStringLiteral(" (") + extension +
                 QStringLiteral(")|*.") + extension + QLatin1Char('|') + allFilesCaption +
                 QStringLiteral(" (*.*)|*.*");
  return setup;
}

}  // namespace trawlix
