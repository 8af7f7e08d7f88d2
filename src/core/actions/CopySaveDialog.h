// What the save dialog of a one-file copy proposes: the default extension and
// the two filter entries built from the source's own extension.
#pragma once

#include <QString>

namespace trawlix {

struct CopySaveDialogSetup {
  QString DefaultExtension;  // the source's extension without its dot, at most three characters
  QString Filter;            // "<first caption> (ext)|*.ext|<second caption> (*.*)|*.*"
};

// `sourceName` is the file's name (a folder part is ignored); the captions
// come translated ("Original Extension", "All Files").
CopySaveDialogSetup MakeCopySaveDialogSetup(const QString& sourceName,
                                            const QString& originalExtensionCaption,
                                            const QString& allFilesCaption);

}  // namespace trawlix
