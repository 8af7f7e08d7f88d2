// "Compare with Last Run" once its search has finished: the result compared
// with the last run of the rules file and kept for the next one, the new and
// changed rows marked in the list, and a message with the counts, the rows
// that are gone and any problem with the kept record.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>

class QWidget;

namespace trawlix {

class FoundFilesModel;

void ShowRunChanges(QWidget* window, FoundFilesModel& model, const QString& rulesPath);

// The message's text, for the rows compared (`gone` paths, the counts) and
// the record's notes; at most `mostGone` gone paths are named.
QString RunChangesText(bool hadPrevious, std::size_t newRows, std::size_t changedRows,
                       const QStringList& gone, const QStringList& notes, int mostGone = 40);

}  // namespace trawlix
