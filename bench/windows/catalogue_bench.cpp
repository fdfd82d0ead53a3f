// The image list and the play order at their largest, 32,767 pictures, on the real file system:
// the scan with its sort beside a bare FindFirstFileW/FindNextFileW loop over the same pattern,
// and the random order beside a plain std::shuffle. Each figure is the best of a few runs.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "catalogue/File_List.h"
#include "catalogue/Play_Order.h"
#include "platform/win32/Win32_Files.h"
#include "platform/win32/Win32_Random.h"
#include "platform/win32/text.h"

namespace plinvar {
namespace {

constexpr int Full = 32767;
constexpr int Runs = 3;

double Seconds_Now() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / frequency;
}

template <class Work>
double Best_Of(int runs, Work&& work) {
  double best = 1e30;
  for (int run = 0; run < runs; ++run) {
    const double start = Seconds_Now();
    work();
    best = std::min(best, Seconds_Now() - start);
  }
  return best;
}

void Report(const char* name, double time, const char* reference_name, double reference) {
  std::printf("%-34s %10.3f ms\n%-34s %10.3f ms\nratio %-28s %10.3f x %s\n\n", name, time * 1e3,
              reference_name, reference * 1e3, name, time / reference, reference_name);
}

// The folder of pictures is kept between runs under a fixed name: making 32,767 files under Wine
// takes minutes, since each new name is first looked for without regard to case by a scan of
// the folder. Only the names it lacks are made; "--remove" takes it away at the end.
std::wstring Folder_Path() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::wstring base(temp);
  if (!base.empty() && base.back() == L'\\') base.pop_back();
  return base + L"\\plinvar_catalogue_bench_" + std::to_wstring(Full);
}

std::wstring Picture_Name(int n) {
  wchar_t name[64];
  std::swprintf(name, 64, L"Holiday %05d.jpg", n);
  return name;
}

// Makes what the folder lacks and answers how many pictures it holds, -1 when it cannot be made.
long Folder_Fill(const std::wstring& folder) {
  CreateDirectoryW(folder.c_str(), nullptr);
  std::set<std::wstring> present;
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return -1;
  do present.insert(data.cFileName);
  while (FindNextFileW(find, &data));
  FindClose(find);

  std::vector<int> numbers(Full);
  std::iota(numbers.begin(), numbers.end(), 0);
  std::shuffle(numbers.begin(), numbers.end(), std::mt19937(1));  // made unsorted
  long pictures = 0, made = 0;
  const double making_start = Seconds_Now();
  for (const int n : numbers) {
    const std::wstring name = Picture_Name(n);
    if (!present.count(name)) {
      const HANDLE file = CreateFileW((folder + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file == INVALID_HANDLE_VALUE) {
        std::printf("could not make %ls (error %lu)\n", name.c_str(), GetLastError());
        break;
      }
      CloseHandle(file);
      ++made;
    }
    ++pictures;
  }
  std::printf("%ls: %ld pictures, %ld of them made now in %.1f s\n\n", folder.c_str(), pictures,
              made, Seconds_Now() - making_start);
  return pictures;
}

void Folder_Remove(const std::wstring& folder) {
  for (int n = 0; n < Full; ++n) DeleteFileW((folder + L"\\" + Picture_Name(n)).c_str());
  RemoveDirectoryW(folder.c_str());
}

int Run(bool remove) {
  const std::wstring folder = Folder_Path();
  if (Folder_Fill(folder) != Full) return 1;
  const std::string folder_utf8 = win32::Utf8_Of(folder);

  win32::Win32_Files files;
  Plinvar_B module;
  module.Kind_On = {0, 0, 1, 0};
  const double scan = Best_Of(Runs, [&] { File_List_Make(module, files, folder_utf8); });
  const std::wstring pattern = folder + L"\\*.jpg";
  long bare_names = 0;
  const double bare = Best_Of(Runs, [&] {
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    bare_names = 0;
    if (find == INVALID_HANDLE_VALUE) return;
    do ++bare_names;
    while (FindNextFileW(find, &data));
    FindClose(find);
  });
  // For comparison, the system calls of the passes as first run: the pattern listed once per
  // attribute pass, and each name's word read back by path.
  const double calls = Best_Of(Runs, [&] {
    for (int pass = 0; pass < 3; ++pass) {
      WIN32_FIND_DATAW data;
      const HANDLE find = FindFirstFileW(pattern.c_str(), &data);
      if (find == INVALID_HANDLE_VALUE) return;
      do {
        const std::wstring path = folder + L"\\" + data.cFileName;
        GetFileAttributesW(path.c_str());
      } while (FindNextFileW(find, &data));
      FindClose(find);
    }
  });
  const int listed = module.File_Count;
  std::printf("scan listed %d, the bare loop %ld names\n", listed, bare_names);
  Report("File_List_Make (scan + sort)", scan, "FindFirstFileW/FindNextFileW loop", bare);
  Report("File_List_Make (scan + sort)", scan, "3 listings + GetFileAttributesW each", calls);

  module.File_Count = Full;
  module.Order_Mode = 1;
  module.Play_Order.assign(Full + 1, 0);
  win32::Win32_Random random;
  const double order = Best_Of(Runs * 5, [&] { Order_Make(module, random); });
  std::vector<std::int16_t> shuffled(Full);
  std::mt19937 generator(1);
  const double shuffle = Best_Of(Runs * 5, [&] {
    std::iota(shuffled.begin(), shuffled.end(), std::int16_t{1});
    std::shuffle(shuffled.begin(), shuffled.end(), generator);
  });
  Report("Order_Make (random, 32767)", order, "std::shuffle (32767)", shuffle);

  if (remove) Folder_Remove(folder);
  return listed == Full ? 0 : 1;
}

}  // namespace
}  // namespace plinvar

int main(int argc, char** argv) {
  return plinvar::Run(argc > 1 && std::string(argv[1]) == "--remove");
}
