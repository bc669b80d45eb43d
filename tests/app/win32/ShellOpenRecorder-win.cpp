// SPDX-License-Identifier: BSD-3-Clause
// The shell's calls caught where the program makes them: the slot of its import table
// through which it calls ShellExecuteA points at a catcher while a recorder lives.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/app/ScreenReadBack.h"

namespace VOK_Tests {

namespace {

// The addresses of the recorder that lives, if one does: the catcher is a plain function
// the import table calls, so it finds them here.
std::vector<std::string>* CaughtAddresses = nullptr;

HINSTANCE WINAPI CatchShellExecute(HWND, LPCSTR, LPCSTR File, LPCSTR, LPCSTR, INT) {
  if (CaughtAddresses != nullptr) {
    CaughtAddresses->push_back(File != nullptr ? File : "");
  }
  // Above 32: the call succeeded.
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
}

// The slot of the program's import table that holds ShellExecuteA's address, or none.
ULONG_PTR* ShellExecuteSlot() {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  const FARPROC real = GetProcAddress(GetModuleHandleA("shell32.dll"), "ShellExecuteA");
  if (real == nullptr || imports.VirtualAddress == 0) {
    return nullptr;
  }
  for (auto* module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); module->Name != 0;
       ++module) {
    for (auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk); slot->u1.Function != 0;
         ++slot) {
      if (slot->u1.Function == reinterpret_cast<ULONG_PTR>(real)) {
        return reinterpret_cast<ULONG_PTR*>(&slot->u1.Function);
      }
    }
  }
  return nullptr;
}

void SetSlot(ULONG_PTR* Slot, ULONG_PTR Value) {
  DWORD protection = 0;
  VirtualProtect(Slot, sizeof *Slot, PAGE_READWRITE, &protection);
  *Slot = Value;
  VirtualProtect(Slot, sizeof *Slot, protection, &protection);
}

}  // namespace

struct ShellOpenRecorder::TCatch {
  ULONG_PTR* Slot = nullptr;
  ULONG_PTR Real = 0;
  std::vector<std::string> Addresses;
};

ShellOpenRecorder::ShellOpenRecorder() : FCatch(std::make_unique<TCatch>()) {
  FCatch->Slot = ShellExecuteSlot();
  if (FCatch->Slot == nullptr) {
    ADD_FAILURE() << "the program does not call ShellExecuteA through its import table";
    return;
  }
  FCatch->Real = *FCatch->Slot;
  CaughtAddresses = &FCatch->Addresses;
  SetSlot(FCatch->Slot, reinterpret_cast<ULONG_PTR>(&CatchShellExecute));
}

ShellOpenRecorder::~ShellOpenRecorder() {
  if (FCatch->Slot != nullptr) {
    SetSlot(FCatch->Slot, FCatch->Real);
    CaughtAddresses = nullptr;
  }
}

std::vector<std::string> ShellOpenRecorder::Addresses() const { return FCatch->Addresses; }

void ShellOpenRecorder::Clear() { FCatch->Addresses.clear(); }

}  // namespace VOK_Tests
