// The folder counter and current-folder hand-over of a running search, and
// the activity bar's step rule.
#include "core/search/SearchProgress.h"

namespace trawlix {

void SearchProgress::Reset() {
  folders_.store(0, std::memory_order_relaxed);
  lastSeenFolders_.store(0, std::memory_order_relaxed);
  std::lock_guard lock(folderMutex_);
  folder_.clear();
}

void SearchProgress::FolderEntered(const std::string& rawFolder, bool keepFolderText) {
  folders_.fetch_add(1, std::memory_order_relaxed);
  if (!keepFolderText) return;
  // The timer must never see half of one path and half of another, so the
  // text is replaced and read only under the lock; assign() reuses storage.
  std::lock_guard lock(folderMutex_);
  folder_.assign(rawFolder);
}

std::uint32_t SearchProgress::FoldersSearched() const {
  return folders_.load(std::memory_order_relaxed);
}

QString SearchProgress::CurrentFolderText() const {
  std::string folder;
  {
    std::lock_guard lock(folderMutex_);
    folder = folder_;
  }
  // Decoded outside the lock, so the worker waits only for the copy.
  return QString::fromUtf8(folder.data(), static_cast<qsizetype>(folder.size()));
}

bool SearchProgress::TakeFolderCountChange() {
  const std::uint32_t now = FoldersSearched();
  if (now == lastSeenFolders_.load(std::memory_order_relaxed)) return false;
  lastSeenFolders_.store(now, std::memory_order_relaxed);
  return true;
}

ActivityBarState ActivityBarStep(ActivityBarState state) {
  state.Position += 10;
  if (state.Position > 99) {
    if (state.BackgroundColor == kActivityGray) {
      state.LevelColor = kActivityGray;
      state.BackgroundColor = kActivityGreen;
    } else {
      state.LevelColor = kActivityGreen;
      state.BackgroundColor = kActivityGray;
    }
    state.Position = 0;
  }
  return state;
}

}  // namespace trawlix
