// SPDX-License-Identifier: BSD-3-Clause
#include "video/VOK_ReferenceClass.h"

void TVOK_ReferenceClass::Release(bool Force) {
  --FRefCount;
  if (Force || FRefCount < 1) {
    // The virtual destructor runs here, so touch no member after this.
    delete this;
  }
}
