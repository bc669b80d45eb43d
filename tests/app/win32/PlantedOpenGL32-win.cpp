// SPDX-License-Identifier: BSD-3-Clause
// A library named OpenGL32.dll to be left beside the player, as anything may lie beside an
// unpacked program: when a process loads it, it leaves a mark, the file
// OpenGL32.dll.loaded beside itself. The player must never load it. It needs nothing but
// the kernel, so that nothing keeps it from loading.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE Instance, DWORD Reason, LPVOID /*Reserved*/) {
  if (Reason != DLL_PROCESS_ATTACH) {
    return TRUE;
  }
  constexpr char kMarkSuffix[] = ".loaded";
  char mark[MAX_PATH + sizeof kMarkSuffix] = {};
  const DWORD length = GetModuleFileNameA(Instance, mark, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    return TRUE;
  }
  lstrcatA(mark, kMarkSuffix);
  const HANDLE file = CreateFileA(mark, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
  }
  return TRUE;
}
