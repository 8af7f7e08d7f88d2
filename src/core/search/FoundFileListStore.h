// The storage of the found-files list: rows in fixed-size segments, so that
// appending to a list of a million rows never moves the rows already there
// (one growing vector would move them all at once on the main thread).
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "core/search/FoundFileRow.h"

namespace trawlix {

class FoundFileListStore {
 public:
  static constexpr std::size_t kSegmentBits = 12;
  static constexpr std::size_t kSegmentSize = std::size_t{1} << kSegmentBits;

  template <bool Const>
  class Iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = FoundFileRow;
    using difference_type = std::ptrdiff_t;
    using Store = std::conditional_t<Const, const FoundFileListStore, FoundFileListStore>;
    using reference = std::conditional_t<Const, const FoundFileRow&, FoundFileRow&>;
    using pointer = std::conditional_t<Const, const FoundFileRow*, FoundFileRow*>;

    Iterator() = default;
    Iterator(Store* store, std::size_t index) : store_(store), index_(index) {}
    reference operator*() const { return (*store_)[index_]; }
    pointer operator->() const { return &(*store_)[index_]; }
    reference operator[](difference_type n) const { return (*store_)[index_ + n]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) { return Iterator(store_, index_++); }
    Iterator& operator--() {
      --index_;
      return *this;
    }
    Iterator operator--(int) { return Iterator(store_, index_--); }
    Iterator& operator+=(difference_type n) {
      index_ += n;
      return *this;
    }
    Iterator& operator-=(difference_type n) {
      index_ -= n;
      return *this;
    }
    Iterator operator+(difference_type n) const { return Iterator(store_, index_ + n); }
    friend Iterator operator+(difference_type n, const Iterator& it) { return it + n; }
    Iterator operator-(difference_type n) const { return Iterator(store_, index_ - n); }
    difference_type operator-(const Iterator& other) const {
      return static_cast<difference_type>(index_) - static_cast<difference_type>(other.index_);
    }
    auto operator<=>(const Iterator& other) const { return index_ <=> other.index_; }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    Store* store_ = nullptr;
    std::size_t index_ = 0;
  };
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;
  using value_type = FoundFileRow;
  using size_type = std::size_t;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const FoundFileRow& operator[](std::size_t index) const {
    return segments_[index >> kSegmentBits][index & (kSegmentSize - 1)];
  }
  FoundFileRow& operator[](std::size_t index) {
    return segments_[index >> kSegmentBits][index & (kSegmentSize - 1)];
  }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size_); }
  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, size_); }

  void push_back(FoundFileRow&& row) {
    if ((size_ & (kSegmentSize - 1)) == 0 && (size_ >> kSegmentBits) == segments_.size()) {
      segments_.emplace_back();
      segments_.back().reserve(kSegmentSize);
    }
    segments_[size_ >> kSegmentBits].push_back(std::move(row));
    ++size_;
  }
  // Keeps the first `count` rows and gives back the segments no longer used.
  void truncate(std::size_t count) {
    if (count >= size_) return;
    const std::size_t keptSegments = (count + kSegmentSize - 1) >> kSegmentBits;
    segments_.resize(keptSegments);
    if (keptSegments > 0) segments_.back().resize(count - ((keptSegments - 1) << kSegmentBits));
    size_ = count;
  }
  void clear() {
    std::vector<std::vector<FoundFileRow>>().swap(segments_);
    size_ = 0;
  }

  // Every row in one vector, for the callers that want one.
  operator std::vector<FoundFileRow>() const { return std::vector<FoundFileRow>(begin(), end()); }
  // Moves the rows out (the store is left empty).
  std::vector<FoundFileRow> TakeAll() {
    std::vector<FoundFileRow> rows;
    rows.reserve(size_);
    for (std::vector<FoundFileRow>& segment : segments_) {
      for (FoundFileRow& row : segment)
        rows.push_back(std::move(row));
      std::vector<FoundFileRow>().swap(segment);
    }
    clear();
    return rows;
  }

 private:
  // Each segment is reserved to kSegmentSize rows, so it never reallocates;
  // growing this vector moves only the segments' own small headers.
  std::vector<std::vector<FoundFileRow>> segments_;
  std::size_t size_ = 0;
};

}  // namespace trawlix
