// The registry tree in memory and its REGEDIT5 text form: a tolerant reader
// that keeps what is valid and a writer whose output reads back to the same
// tree. TRegistry (RegistryHive.h) adds locking and the journal on top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace trawlix::platform {

// True when the names are equal without regard to ASCII case.
bool SameRegistryName(std::string_view a, std::string_view b);

enum class RegistryValueKind { String, Dword, Other };

struct RegistryValue {
  std::string name;  // empty for the default value ("@")
  RegistryValueKind kind = RegistryValueKind::String;
  std::string text;  // String: the text; Other: the data after "=" as stored (e.g. "hex:01,02")
  std::int32_t number = 0;  // Dword
  bool operator==(const RegistryValue&) const = default;
};

struct RegistryKey {
  std::string path;  // full path, root first: "HKEY_CURRENT_USER\Software\Velmora"
  std::vector<RegistryValue> values;
  // ASCII-lowercased value name -> position in `values`, kept by RegistryTree:
  // a key may hold hundreds of thousands of values.
  std::unordered_map<std::string, std::size_t> valueIndex;
  bool operator==(const RegistryKey& other) const {
    return path == other.path && values == other.values;
  }
};

// Keys in stored order. A key exists when it is stored or when a stored key
// lies below it (a file may omit the parents, as regedit's import allows).
class RegistryTree {
 public:
  const std::vector<RegistryKey>& Keys() const { return keys_; }

  bool KeyExists(std::string_view path) const;
  const RegistryKey* FindKey(std::string_view path) const;
  const RegistryValue* FindValue(std::string_view path, std::string_view name) const;
  // Names of the keys directly below `path`, in the order they first appear.
  std::vector<std::string> ChildNames(std::string_view path) const;

  // Stores the key alone, as a file's key header does, and answers its
  // position, which stays valid until a key is deleted.
  std::size_t CreateStoredKeyOnly(std::string_view path);
  // Stores the key and every missing parent below the root.
  void CreateKey(std::string_view path);
  // Adds the value, or replaces the value of the same name in its place.
  void SetValue(std::string_view path, RegistryValue value);
  // The same for the stored key at `position`: a reader adding a key's values
  // one by one need not look the key up for each.
  void SetValueAt(std::size_t position, RegistryValue value);
  bool DeleteValue(std::string_view path, std::string_view name);
  // Removes the key and everything below it.
  bool DeleteKey(std::string_view path);

  bool operator==(const RegistryTree& other) const { return keys_ == other.keys_; }

 private:
  RegistryKey& StoredKey(std::string_view path);
  void Reindex();

  std::vector<RegistryKey> keys_;
  std::unordered_map<std::string, std::size_t> index_;  // ASCII-lowercased path -> position
};

struct ParsedRegistry {
  RegistryTree tree;
  // Lines that were neither valid nor skippable (they are lost on rewrite).
  std::size_t damagedLines = 0;
  // The file differs from what the writer would make of the tree beyond
  // layout: damaged, without the header, or in another encoding. Its bytes
  // should be kept before it is replaced.
  bool needsBackup = false;
};

ParsedRegistry ParseRegistryText(std::string_view bytes);
// How many times the process parsed hive text: shows that an unchanged hive
// is not read again.
std::size_t RegistryParseCount();
// "Windows Registry Editor Version 5.00", a blank line, then each key with its
// values and a blank line; CR LF line ends.
std::string FormatRegistryText(const RegistryTree& tree);

}  // namespace trawlix::platform
