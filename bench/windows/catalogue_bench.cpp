// The image list and the play order at their largest, 32,767 pictures, on the real file system:
// the scan with its sort beside a bare FindFirstFileW/FindNextFileW loop over the same pattern,
// and the random order beside a plain std::shuffle. Each figure is the best of a few runs.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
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

std::wstring Make_Folder() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::wstring base(temp);
  if (!base.empty() && base.back() == L'\\') base.pop_back();
  for (unsigned attempt = 0;; ++attempt) {
    const std::wstring folder = base + L"\\plinvar_catalogue_bench_" +
                                std::to_wstring(GetCurrentProcessId()) + L"_" +
                                std::to_wstring(attempt);
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
  }
}

int Run() {
  const std::wstring folder = Make_Folder();
  const std::string folder_utf8 = win32::Utf8_Of(folder);
  std::vector<int> numbers(Full);
  std::iota(numbers.begin(), numbers.end(), 0);
  std::shuffle(numbers.begin(), numbers.end(), std::mt19937(1));
  std::vector<std::wstring> made;
  made.reserve(Full);
  // Slow under Wine: a new name is first looked for without regard to case, by a scan of the
  // folder, so making the folder takes time growing with the square of the count.
  const double making_start = Seconds_Now();
  for (const int n : numbers) {
    wchar_t name[64];
    std::swprintf(name, 64, L"\\Holiday %05d.jpg", n);
    made.push_back(folder + name);
    const HANDLE file = CreateFileW(made.back().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      std::printf("could not make %ls (error %lu)\n", made.back().c_str(), GetLastError());
      made.pop_back();
      break;
    }
    CloseHandle(file);
  }
  std::printf("made %zu empty files in %.1f s\n\n", made.size(), Seconds_Now() - making_start);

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
  // Every system call the scan cannot do without: three listings, one per attribute pass, and a
  // read of each name's attribute word.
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
  Report("File_List_Make (scan + sort)", scan, "3 listings + GetFileAttributesW", calls);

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

  for (const auto& path : made) DeleteFileW(path.c_str());
  RemoveDirectoryW(folder.c_str());
  return listed == Full ? 0 : 1;
}

}  // namespace
}  // namespace plinvar

int main() { return plinvar::Run(); }
