// Records the events of one TFindFile as text lines in arrival order, and
// runs a search plain or threaded to its end.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Dispatcher.h"
#include "engine/FindFile.h"

namespace trawlix::testing {

enum class Mode { Plain, Threaded };

inline const char* NameOf(Mode mode) {
  return mode == Mode::Plain ? "plain" : "threaded";
}

// Every case runs both ways: the answers must not depend on the thread.
inline constexpr Mode kModes[] = {Mode::Plain, Mode::Threaded};

class SearchRecorder {
 public:
  // Lines: "begin", "folder <path>", "unreadable <path> <errno>", "match <folder><name>",
  // "abort", "finish".
  explicit SearchRecorder(TFindFile& findFile) {
    findFile.OnSearchBegin = [this](TFindFile&) { Add("begin"); };
    findFile.OnSearchFinish = [this](TFindFile&) {
      finishThread = std::this_thread::get_id();
      Add("finish");
    };
    findFile.OnSearchAbort = [this](TFindFile&) { Add("abort"); };
    findFile.OnFolderChange = [this](TFindFile& sender, const std::string& folder,
                                     TFolderIgnore& ignore) {
      walkThread = std::this_thread::get_id();
      Add("folder " + folder);
      if (onFolder) onFolder(sender, folder, ignore);
    };
    findFile.OnTargetUnreadable = [this](TFindFile&, const std::string& folder, int error) {
      Add("unreadable " + folder + " " + std::to_string(error));
    };
    findFile.OnFileMatch = [this](TFindFile& sender, const std::string& folder,
                                  const TSearchRec& entry, const TMatchInfo& info) {
      walkThread = std::this_thread::get_id();
      Add("match " + folder + entry.Name);
      {
        std::lock_guard lock(mutex_);
        entries_.push_back(entry);
      }
      if (onMatch) onMatch(sender, folder, entry, info);
    };
  }

  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // The full paths of the matches, in order.
  std::vector<std::string> Matches() const {
    std::vector<std::string> found;
    for (const std::string& line : Lines())
      if (line.rfind("match ", 0) == 0) found.push_back(line.substr(6));
    return found;
  }
  std::vector<std::string> Folders() const {
    std::vector<std::string> found;
    for (const std::string& line : Lines())
      if (line.rfind("folder ", 0) == 0) found.push_back(line.substr(7));
    return found;
  }
  std::vector<TSearchRec> Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }

  // Extra behaviour for the folder and match handlers (run after recording).
  TFolderChangeEvent onFolder;
  TFileMatchEvent onMatch;
  std::thread::id walkThread;
  std::thread::id finishThread;

 private:
  void Add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  std::vector<TSearchRec> entries_;
};

// Starts the search and, when threaded, serves the dispatcher until it has
// finished. The limit only guards against a hang.
inline void RunSearch(TFindFile& findFile, QueueDispatcher& dispatcher, Mode mode) {
  findFile.Threaded = mode == Mode::Threaded;
  findFile.StartSearch();
  if (mode == Mode::Threaded) {
    const bool ended =
        dispatcher.RunUntil([&] { return !findFile.IsSearching(); }, std::chrono::minutes(5));
    ASSERT_TRUE(ended) << "threaded search did not end";
  }
}

// A search component of its own with its dispatcher and recorder, for a case
// that must not share state with the one before.
struct RecordedSearch {
  RecordedSearch() : recorder(findFile) {}
  explicit RecordedSearch(const TSearchCriteria& criteria) : RecordedSearch() {
    findFile.Criteria.Assign(criteria);
  }
  void Run(Mode mode) { RunSearch(findFile, dispatcher, mode); }

  QueueDispatcher dispatcher;
  TFindFile findFile{&dispatcher};
  SearchRecorder recorder;
};

}  // namespace trawlix::testing
