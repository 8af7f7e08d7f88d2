// Documents made by the tests themselves: zips written with libarchive, PDFs
// written by hand (optionally compressed, optionally locked), a temporary
// folder to hold them, and the outside programs the readers are checked
// against (pdftotext, unzip, python3, soffice).
#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <sys/wait.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/DocumentText.h"

namespace trawlix::formats::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "formats-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

struct CommandResult {
  int exitCode = -1;
  std::string out;
};

// Runs a shell command line; its standard error is dropped.
inline CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  std::size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    result.out.append(buffer, got);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline bool HasProgram(const std::string& name) {
  return RunCommand("command -v " + name).exitCode == 0;
}

// The words of a text, as a comparison that ignores how words are spaced.
inline std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string word;
  while (in >> word)
    words.push_back(word);
  return words;
}

// All the text a reader gives, and its outcome.
struct ReadText {
  ReadResult result;
  std::string text;
  int pieces = 0;
};

template <typename Reader>
ReadText CollectText(Reader&& read) {
  ReadText collected;
  collected.result = read([&](std::string_view piece) {
    collected.text.append(piece);
    ++collected.pieces;
    return true;
  });
  return collected;
}

struct ZipMember {
  std::string name;
  std::string bytes;
  bool stored = false;  // no compression (an OpenDocument's mimetype)
};

// Writes a zip with libarchive; with a passphrase every member is encrypted
// the traditional PKWARE way. False when libarchive cannot.
inline bool WriteZip(const std::string& path, const std::vector<ZipMember>& members,
                     const char* passphrase = nullptr) {
  archive* zip = archive_write_new();
  bool ok = archive_write_set_format_zip(zip) == ARCHIVE_OK;
  if (ok && passphrase) {
    ok = archive_write_set_options(zip, "zip:encryption=zipcrypt") == ARCHIVE_OK &&
         archive_write_set_passphrase(zip, passphrase) == ARCHIVE_OK;
  }
  ok = ok && archive_write_open_filename(zip, path.c_str()) == ARCHIVE_OK;
  for (const ZipMember& member : members) {
    if (!ok) break;
    if (member.stored) {
      archive_write_zip_set_compression_store(zip);
    } else {
      archive_write_zip_set_compression_deflate(zip);
    }
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, member.name.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(member.bytes.size()));
    ok = archive_write_header(zip, entry) == ARCHIVE_OK &&
         archive_write_data(zip, member.bytes.data(), member.bytes.size()) ==
             static_cast<la_ssize_t>(member.bytes.size());
    archive_entry_free(entry);
  }
  ok = archive_write_close(zip) == ARCHIVE_OK && ok;
  archive_write_free(zip);
  return ok;
}

// A PDF of pages of lines in Helvetica, written by hand so the test knows
// exactly what it holds. Compressed streams hide the text from a byte scan.
struct PdfOptions {
  bool compress = false;
  // An /Encrypt dictionary whose key no password opens: what a reader sees
  // of a document locked with a password it does not have.
  bool locked = false;
};

inline std::string PdfString(const std::string& text) {
  std::string escaped = "(";
  for (const char c : text) {
    if (c == '(' || c == ')' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped + ")";
}

inline std::string MakePdf(const std::vector<std::vector<std::string>>& pages,
                           const PdfOptions& options = {}) {
  std::vector<std::string> objects;  // object n is objects[n - 1]
  const int pageCount = static_cast<int>(pages.size());
  std::string kids;
  for (int k = 0; k < pageCount; ++k)
    kids += std::to_string(4 + 2 * k) + " 0 R ";
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageCount) +
                    " >>");
  objects.push_back(
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  for (int k = 0; k < pageCount; ++k) {
    std::string content = "BT /F1 12 Tf 14 TL 72 720 Td\n";
    for (const std::string& line : pages[k])
      content += PdfString(line) + " Tj T*\n";
    content += "ET\n";
    std::string dictionary;
    if (options.compress) {
      uLongf size = compressBound(content.size());
      std::string packed(size, '\0');
      compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                reinterpret_cast<const Bytef*>(content.data()), content.size(), 9);
      packed.resize(size);
      content = packed;
      dictionary = "/Filter /FlateDecode ";
    }
    objects.push_back(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font "
        "<< /F1 3 0 R >> >> /Contents " +
        std::to_string(5 + 2 * k) + " 0 R >>");
    objects.push_back("<< " + dictionary + "/Length " + std::to_string(content.size()) +
                      " >>\nstream\n" + content + "\nendstream");
  }
  std::string trailerExtra;
  if (options.locked) {
    const std::string junk(64, 'A');
    objects.push_back("<< /Filter /Standard /V 1 /R 2 /P -4 /O <" + junk + "> /U <" + junk +
                      "> >>");
    trailerExtra =
        " /Encrypt " + std::to_string(objects.size()) +
        " 0 R /ID [<0123456789ABCDEF0123456789ABCDEF> <0123456789ABCDEF0123456789ABCDEF>]";
  }
  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  for (std::size_t n = 0; n < objects.size(); ++n) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(n + 1) + " 0 obj\n" + objects[n] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    char entry[21];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R" + trailerExtra +
         " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

}  // namespace trawlix::formats::testing
