// The counters of one running search that the worker's folder handler writes
// and the window's progress timer reads, and the activity bar's steps.
#pragma once

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace trawlix {

class SearchProgress {
 public:
  // A search begins: no folders, no folder text.
  void Reset();

  // Worker thread: one more folder entered. Its raw path is kept only when
  // the status bar shows it (`keepFolderText`), and decoded only when read.
  void FolderEntered(const std::string& rawFolder, bool keepFolderText);

  // Any thread.
  std::uint32_t FoldersSearched() const;

  // The last folder kept, always one complete path, decoded for display
  // (bytes that are not UTF-8 show as replacement characters).
  QString CurrentFolderText() const;

  // True when the count moved since the last call, which then remembers it.
  bool TakeFolderCountChange();

 private:
  std::atomic<std::uint32_t> folders_{0};
  std::atomic<std::uint32_t> lastSeenFolders_{0};
  mutable std::mutex folderMutex_;
  std::string folder_;
};

// The activity bar: a position that climbs in steps of 10 and colours that
// swap each time it runs past the end.
inline constexpr quint32 kActivityGreen = 0x40FF00;
inline constexpr quint32 kActivityGray = 0x808080;

struct ActivityBarState {
  int Position = 0;
  quint32 LevelColor = kActivityGreen;
  quint32 BackgroundColor = kActivityGray;
  bool operator==(const ActivityBarState&) const = default;
};

// One timer tick: +10; above 99 the colours swap and the position restarts.
ActivityBarState ActivityBarStep(ActivityBarState state);

}  // namespace trawlix
