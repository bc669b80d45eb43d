// SPDX-License-Identifier: BSD-3-Clause
#include "app/FormAbout.h"

#include <algorithm>

#include "platform/VOK_Shell.h"
#include "video/VOK_Utils.h"

// Builds the About box and answers its clicks. The constructor lays everything out in fixed
// pixels, except the column of the links, which depends on measured text. The role labels are
// therefore placed before the link labels. Each link label carries its address in its hint, and
// one shared click handler reads it back from whichever label was clicked.
TFrmAbout* FrmAbout = nullptr;

namespace {

constexpr int kClientWidth = 345;
constexpr int kClientHeight = 233;
constexpr int kHeaderHeight = 90;
constexpr int kRoleLeft = 16;
constexpr int kLinkLeft = 168;
constexpr int kFirstRowTop = 120;
constexpr int kRowPitch = 16;
// The least room between a role and its link, for a platform font wider than the layout's.
constexpr int kMinRoleToLinkGap = 8;
constexpr int kHeadingFontHeight = -19;

}  // namespace

TVOK_Point AboutBoxPosition(const TVOK_Rect& OwnerFrame, const TVOK_Size& BoxFrame) {
  // An owner at Left 100, 1001 wide, and a box 351 wide give 100 + 500 - 175 = 425. Nothing is
  // clamped, so a box larger than its owner starts left of or above it.
  return {OwnerFrame.Left + OwnerFrame.Width / 2 - BoxFrame.Width / 2,
          OwnerFrame.Top + OwnerFrame.Height / 2 - BoxFrame.Height / 2};
}

// Panel1 has to be declared before Image1 and Label1 in the class, since members are built in
// declaration order and these two take it as parent.
TFrmAbout::TFrmAbout()
    : TVOK_Form(TVOK_BorderStyle::ToolWindow),
      Panel1(*this),
      Image1(Panel1),
      Label1(Panel1),
      Bevel1(*this),
      Bevel2(*this),
      CloseButton(*this),
      Label2(*this),
      Label3(*this),
      Label4(*this),
      Label5(*this),
      Label6(*this),
      Label7(*this) {
  SetCaption(" ");
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);

  // The light header band with the picture and the title.
  Panel1.SetBounds(0, 0, kClientWidth, kHeaderHeight);
  Panel1.SetColor(TVOK_Color::BtnHighlight);
  Image1.SetBounds(0, 0, 120, 90);
  Image1.LoadPicture("AboutPicture");

  TVOK_Font heading;
  heading.Height = kHeadingFontHeight;
  Label1.SetFont(heading);
  Label1.SetAutoSize(false);
  Label1.SetLayout(TVOK_TextLayout::Center);
  Label1.SetCaption("Vistrel");
  // The title starts at 345 - 215 = 130, 10 pixels right of the picture, and runs to the client
  // edge.
  Label1.SetBounds(kClientWidth - 215, 0, 215, kHeaderHeight);

  Bevel1.SetBounds(0, kHeaderHeight, kClientWidth, 3);
  Bevel2.SetBounds(8, 195, 329, 3);

  CloseButton.SetCaption("Close");
  CloseButton.SetBounds(265, 203, 72, 25);
  CloseButton.OnClick = [this](TVOK_Object* Sender) { CloseButtonClick(Sender); };

  PlaceRoleLabel(Label2, "Main Application:", kFirstRowTop);
  PlaceRoleLabel(Label4, "OpenGL Headers:", kFirstRowTop + kRowPitch);
  PlaceRoleLabel(Label6, "Theora, Vorbis and OGG:", kFirstRowTop + 2 * kRowPitch);
  // The links keep their column unless the platform's bold font would run a role into it.
  const int widestRole = std::max({Label2.Width(), Label4.Width(), Label6.Width()});
  // A widest role of 150 gives 16 + 150 + 8 = 174, so all three links move there; up to 144 they
  // stay at 168.
  const int linkLeft = std::max(kLinkLeft, kRoleLeft + widestRole + kMinRoleToLinkGap);
  PlaceLinkLabel(Label3, "Vistrel contributors", ReadmeAddress(), linkLeft, kFirstRowTop);
  PlaceLinkLabel(Label5, "Mesa", "https://www.mesa3d.org/", linkLeft, kFirstRowTop + kRowPitch);
  PlaceLinkLabel(Label7, "Xiph.Org Foundation", "https://xiph.org/", linkLeft, kFirstRowTop + 2 * kRowPitch);
}

void TFrmAbout::PlaceRoleLabel(TVOK_Label& Label, const std::string& Caption, int Top) {
  TVOK_Font bold;
  bold.Bold = true;
  // Font and caption come before SetBounds, which passes on the label's width and height as read
  // after both are set.
  Label.SetFont(bold);
  Label.SetCaption(Caption);
  Label.SetBounds(kRoleLeft, Top, Label.Width(), Label.Height());
}

void TFrmAbout::PlaceLinkLabel(TVOK_Label& Label, const std::string& Caption, const std::string& Address, int Left,
                               int Top) {
  TVOK_Font link;
  link.Color = TVOK_Color::Blue;
  Label.SetFont(link);
  Label.SetCaption(Caption);
  Label.SetHint(Address);
  Label.SetCursor(TVOK_Cursor::HandPoint);
  Label.SetBounds(Left, Top, Label.Width(), Label.Height());
  Label.OnClick = [this](TVOK_Object* Sender) { Label3Click(Sender); };
}

// The name is appended directly, so AppFolder() has to end with a separator.
std::string TFrmAbout::ReadmeAddress() { return FileAddress(AppFolder() + "README.md"); }

void TFrmAbout::CloseButtonClick(TVOK_Object* /*Sender*/) { SetModalResult(TVOK_ModalResult::Cancel); }

void TFrmAbout::Label3Click(TVOK_Object* Sender) {
  // The cast gives null for a null Sender as well as for one that is not a label.
  const auto* label = dynamic_cast<const TVOK_Label*>(Sender);
  if (label == nullptr) {
    return;
  }
  // Whether a handler took the address is not looked at: the box stays as it is.
  ShellOpen(label->Hint());
}
