// SPDX-License-Identifier: BSD-3-Clause
// The menu's commands on the Win32 main window with the system's own dialogs: File > Open
// through GetOpenFileNameA with a typed name, and Help > About centred over the window
// and closed by its Close button.

#include <windows.h>

#include <commdlg.h>

#include <filesystem>

#include "app/FormAbout.h"
#include "platform/VOK_Application.h"
#include "platform/win32/VOK_Forms-win.h"
#include "tests/app/windows/WindowsScreen.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {
namespace {

// The controls of the explorer-style open dialog, by their ids in its template.
constexpr int kFileTypeCombo = 0x470;  // cmb1
constexpr int kFileNameEdit = 0x480;   // edt1
constexpr int kFileNameCombo = 0x47C;  // cmb13, where the file name is an editable combo

// What the open dialog showed, and the name typed into it.
struct OpenDialogSeen {
  HWND Dialog = nullptr;
  std::string Folder;
  std::string FileType;
  int FileTypes = 0;
  bool Typed = false;
};

// The edit control the file name is typed into: the dialog's own, or the one inside its
// file-name combo box.
HWND FileNameEdit(HWND Dialog) {
  if (HWND edit = GetDlgItem(Dialog, kFileNameEdit); edit != nullptr && IsWindowVisible(edit) != FALSE) {
    return edit;
  }
  if (HWND combo = GetDlgItem(Dialog, kFileNameCombo); combo != nullptr) {
    for (HWND child : Descendants(combo)) {
      if (ClassOf(child) == "Edit") {
        return child;
      }
    }
  }
  return nullptr;
}

// Types Text into Edit character by character, as the keyboard would.
void Type(HWND Edit, const std::string& Text) {
  SetFocus(Edit);
  SendMessageA(Edit, EM_SETSEL, 0, -1);
  for (const char character : Text) {
    SendMessageA(Edit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(character)), 1);
  }
}

OpenDialogSeen AnswerOpenDialog(HWND Dialog, const std::string& Typed) {
  OpenDialogSeen seen;
  seen.Dialog = Dialog;
  std::vector<char> folder(MAX_PATH * 4, '\0');
  SendMessageA(Dialog, CDM_GETFOLDERPATH, static_cast<WPARAM>(folder.size()),
               reinterpret_cast<LPARAM>(folder.data()));
  seen.Folder = folder.data();
  const HWND types = GetDlgItem(Dialog, kFileTypeCombo);
  seen.FileType = WindowText(types);
  seen.FileTypes = static_cast<int>(SendMessageA(types, CB_GETCOUNT, 0, 0));
  const HWND edit = FileNameEdit(Dialog);
  if (edit != nullptr) {
    Type(edit, Typed);
    seen.Typed = WindowText(edit) == Typed;
  }
  // The Open button.
  SendMessageA(GetDlgItem(Dialog, IDOK), BM_CLICK, 0, 0);
  return seen;
}

struct TypedNameCase {
  const char* Name;
  bool Exists;
};

void PrintTo(const TypedNameCase& Test, std::ostream* Out) { *Out << Test.Name; }

class OpenDialogTest : public MainWindowTest, public ::testing::WithParamInterface<TypedNameCase> {};

// The dialog starts in the videos folder with the one filter; a typed full path is taken
// whether or not the file is there, and the window opens it.
TEST_P(OpenDialogTest, FileOpenTakesTheTypedFullPathAndOpensIt) {
  const TypedNameCase& param = GetParam();
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  const std::string path =
      param.Exists ? WriteVideo("elsewhere\\clip.ogv", SlowSpec(160, 128, 3)) : (Folder / "gone.ogv").string();
  std::vector<OpenDialogSeen> dialogs;
  {
    ModalAnswerer answerer(
        [this](HWND Dialog) {
          return ClassOf(Dialog) == "#32770" && GetWindow(Dialog, GW_OWNER) == HandleOf(*Window);
        },
        [&dialogs, &path](HWND Dialog) { dialogs.push_back(AnswerOpenDialog(Dialog, path)); });
    PostMenuCommand(HandleOf(*Window), "File", "Open");
    // The command has run to its end once the dialog it showed is gone.
    EXPECT_TRUE(ProcessMessagesUntil([&] { return !dialogs.empty() && IsWindow(dialogs[0].Dialog) == FALSE; }));
    EXPECT_FALSE(answerer.Cancelled());
  }
  ASSERT_EQ(dialogs.size(), 1U);
  EXPECT_EQ(dialogs[0].Folder, (Folder / "videos").string());
  EXPECT_EQ(dialogs[0].FileType, "Theora (*.ogv)");
  EXPECT_EQ(dialogs[0].FileTypes, 1);
  EXPECT_TRUE(dialogs[0].Typed);
  EXPECT_EQ(window.OpenDialog()->FileName(), path);
  if (param.Exists) {
    EXPECT_TRUE(Reports.empty());
    ASSERT_NE(window.CurrentVideo(), nullptr);
    EXPECT_EQ(window.CurrentVideo()->FileName(), path);
    const SIZE panel = ClientSize(HandleOf(*Window->OGLPanel()));
    EXPECT_EQ(panel.cx, 160);
    EXPECT_EQ(panel.cy, 128);
  } else {
    ASSERT_EQ(Reports.size(), 1U);
    EXPECT_EQ(Reports[0].Caption, "Vistrel");
    EXPECT_EQ(Reports[0].Text, "Cannot open file " + path + ".");
    EXPECT_EQ(window.CurrentVideo(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(TypedNames, OpenDialogTest,
                         ::testing::Values(TypedNameCase{"AFileThatIsThere", true},
                                           TypedNameCase{"AFileThatIsNot", false}),
                         [](const ::testing::TestParamInfo<TypedNameCase>& Info) { return Info.param.Name; });

// Where Help > About showed the box, and what it found of the two windows meanwhile.
struct AboutSeen {
  RECT Main{};
  RECT Box{};
  bool BoxVisible = false;
  bool MainEnabled = true;
};

class AboutCommandTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    WriteSample(SlowSpec(160, 128, 3));
    ShowWindow();
    FAbout = std::make_unique<TFrmAbout>();
    FrmAbout = FAbout.get();
  }

  void TearDown() override {
    FrmAbout = nullptr;
    FAbout.reset();
    MainWindowTest::TearDown();
  }

  HWND BoxHandle() const { return FAbout->Native().Handle; }

  // Help > About as the menu runs it; the box is looked at from inside its modal loop,
  // then closed with its Close button.
  AboutSeen ChooseHelpAbout() {
    std::vector<AboutSeen> seen;
    ModalAnswerer answerer(
        [this](HWND Window) { return Window == BoxHandle(); },
        [this, &seen](HWND Box) {
          seen.push_back({OuterRect(HandleOf(*Window)), OuterRect(Box), IsWindowVisible(Box) != FALSE,
                          IsWindowEnabled(HandleOf(*Window)) != FALSE});
          SendMessageA(FAbout->CloseButton.Native().Handle, BM_CLICK, 0, 0);
        });
    PostMenuCommand(HandleOf(*Window), "Help", "About");
    EXPECT_TRUE(ProcessMessagesUntil([&] {
      return !seen.empty() && IsWindowVisible(BoxHandle()) == FALSE && IsWindowEnabled(HandleOf(*Window));
    }));
    EXPECT_FALSE(answerer.Cancelled());
    EXPECT_EQ(seen.size(), 1U);
    return seen.empty() ? AboutSeen{} : seen.front();
  }

  std::unique_ptr<TFrmAbout> FAbout;
};

// Centred by the outer frames: each size halved with the remainder dropped.
void ExpectCentredOver(const AboutSeen& Seen) {
  const LONG mainWidth = Seen.Main.right - Seen.Main.left;
  const LONG mainHeight = Seen.Main.bottom - Seen.Main.top;
  const LONG boxWidth = Seen.Box.right - Seen.Box.left;
  const LONG boxHeight = Seen.Box.bottom - Seen.Box.top;
  EXPECT_EQ(Seen.Box.left, Seen.Main.left + mainWidth / 2 - boxWidth / 2);
  EXPECT_EQ(Seen.Box.top, Seen.Main.top + mainHeight / 2 - boxHeight / 2);
}

TEST_F(AboutCommandTest, HelpAboutShowsTheBoxModallyCentredOverTheWindowAndCloseHidesIt) {
  const AboutSeen seen = ChooseHelpAbout();
  EXPECT_TRUE(seen.BoxVisible);
  EXPECT_FALSE(seen.MainEnabled) << "the box is not modal";
  ExpectCentredOver(seen);
  // Hidden, not destroyed: the same box comes up again.
  EXPECT_NE(IsWindow(BoxHandle()), FALSE);
  EXPECT_TRUE(Reports.empty());

  // Moved and of another size, the window has the box centred over its new frame.
  Window->SetLeft(37);
  Window->SetTop(61);
  Window->SetClientWidth(501);
  const AboutSeen again = ChooseHelpAbout();
  EXPECT_EQ(again.Main.left, 37);
  EXPECT_EQ(again.Main.top, 61);
  ExpectCentredOver(again);
}

}  // namespace
}  // namespace VOK_Tests
