// SPDX-License-Identifier: BSD-3-Clause
#include "app/FormAbout.h"
#include "app/FormMain.h"

// Help > About: centre the About box over this window, outer frames and all, then show
// it modally. The render timer keeps firing inside the modal loop, so the video plays on.
void TFrmMain::About1Click(TVOK_Object* /*Sender*/) {
  if (FrmAbout == nullptr) {
    return;
  }
  const TVOK_Point position = AboutBoxPosition(BoundsRect(), {FrmAbout->Width(), FrmAbout->Height()});
  FrmAbout->SetLeft(position.X);
  FrmAbout->SetTop(position.Y);
  FrmAbout->ShowModal();
}
