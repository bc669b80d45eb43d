// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The About box: the program's picture and title, three credit rows whose link labels
// open their addresses, and a Close button. Created once, hidden, and shown modally
// over the main window by Help > About.

#include <string>

#include "platform/VOK_Forms.h"

class TFrmAbout : public TVOK_Form {
public:
  TFrmAbout();

  // The address a link label opens for the program itself: the README installed beside
  // the program, since it has no web page.
  static std::string ReadmeAddress();

  // Components, in the order of the layout; children of the box (or of Panel1).
  TVOK_Panel Panel1;
  TVOK_Image Image1;
  TVOK_Label Label1;
  TVOK_Bevel Bevel1;
  TVOK_Bevel Bevel2;
  TVOK_Button CloseButton;
  TVOK_Label Label2;
  TVOK_Label Label3;
  TVOK_Label Label4;
  TVOK_Label Label5;
  TVOK_Label Label6;
  TVOK_Label Label7;

  // Ends the modal showing with the cancel result; the box is hidden, not destroyed.
  void CloseButtonClick(TVOK_Object* Sender);
  // Opens the address in the clicked link label's hint; the box stays open.
  void Label3Click(TVOK_Object* Sender);

private:
  void PlaceRoleLabel(TVOK_Label& Label, const std::string& Caption, int Top);
  void PlaceLinkLabel(TVOK_Label& Label, const std::string& Caption, const std::string& Address, int Left,
                      int Top);
};

// The outer top-left corner that centres a box of outer size BoxFrame over a window whose
// outer frame is OwnerFrame; each size is halved with the remainder dropped.
TVOK_Point AboutBoxPosition(const TVOK_Rect& OwnerFrame, const TVOK_Size& BoxFrame);

// The one About box, created hidden by the program entry right after the main window.
extern TFrmAbout* FrmAbout;
