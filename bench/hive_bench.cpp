// The settings hive with one huge key: writes a 50 MB hive holding 240,000
// values under one key (aged an hour, as a real hive is), then times the
// first key open, later opens by fresh handles (as every recent list makes
// them), reading every value as a recent list does, and a save.
// Goal: the first open under 2 s, later opens without a parse, linear save.
//   build/release/bench/hive_bench [folder]   (default: $TMPDIR or /tmp)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/RegistryHive.h"
#include "platform/RegistryText.h"

namespace {

using trawlix::platform::RegistryParseCount;
using trawlix::platform::TRegistry;

constexpr int kValues = 240000;
const std::string kKey = "\\Software\\Velmora\\Trawlix\\MRU_Name";

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void WriteHive(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "Windows Registry Editor Version 5.00\r\n\r\n"
         "[HKEY_CURRENT_USER\\Software\\Velmora\\Trawlix]\r\n\"Language\"=\"English\"\r\n\r\n"
         "[HKEY_CURRENT_USER\\Software\\Velmora\\Trawlix\\MRU_Name]\r\n";
  const std::string filler(190, 'x');
  for (int i = 0; i < kValues; ++i)
    out << "\"F" << i << "\"=\"/home/user/" << filler << i << "\"\r\n";
  out << "\r\n";
}

}  // namespace

int main(int argc, char** argv) {
  const char* base = argc > 1 ? argv[1] : std::getenv("TMPDIR");
  std::string folder = std::string(base && *base ? base : "/tmp") + "/trawlix-hive-XXXXXX";
  if (!::mkdtemp(folder.data())) return 1;
  const std::string hive = folder + "/registry.reg";
  WriteHive(hive);
  const timespec aged[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
  ::utimensat(AT_FDCWD, hive.c_str(), aged, 0);
  struct stat st {};
  ::stat(hive.c_str(), &st);
  std::printf("hive: %d values under one key, %.1f MB\n", kValues, st.st_size / 1e6);

  auto start = std::chrono::steady_clock::now();
  std::size_t parses = RegistryParseCount();
  {
    TRegistry reg(hive);
    if (!reg.OpenKeyReadOnly(kKey)) return 1;
  }
  std::printf("first key open:                 %.3f s (%zu parse)\n", SecondsSince(start),
              RegistryParseCount() - parses);

  start = std::chrono::steady_clock::now();
  parses = RegistryParseCount();
  for (int i = 0; i < 20; ++i) {
    TRegistry reg(hive);
    if (!reg.OpenKeyReadOnly(kKey)) return 1;
  }
  std::printf("20 later opens, fresh handles:  %.3f s (%zu parses)\n", SecondsSince(start),
              RegistryParseCount() - parses);

  start = std::chrono::steady_clock::now();
  std::size_t read = 0;
  {
    TRegistry reg(hive);
    if (!reg.OpenKeyReadOnly(kKey)) return 1;
    for (const std::string& name : reg.GetValueNames())
      read += reg.ReadString(name) ? 1 : 0;
  }
  std::printf("read every value by name:       %.3f s (%zu values)\n", SecondsSince(start), read);

  start = std::chrono::steady_clock::now();
  parses = RegistryParseCount();
  {
    TRegistry reg(hive);
    if (!reg.OpenKey(kKey, false)) return 1;
    reg.WriteString("F0", "changed");
  }
  std::printf("save one value (close):         %.3f s (%zu parses)\n", SecondsSince(start),
              RegistryParseCount() - parses);

  start = std::chrono::steady_clock::now();
  parses = RegistryParseCount();
  {
    TRegistry reg(hive);
    if (!reg.OpenKeyReadOnly(kKey) || reg.ReadString("F0") != "changed") return 1;
  }
  std::printf("open after the save:            %.3f s (%zu parses)\n", SecondsSince(start),
              RegistryParseCount() - parses);

  ::unlink(hive.c_str());
  ::unlink((hive + ".lock").c_str());
  ::rmdir(folder.c_str());
  return 0;
}
