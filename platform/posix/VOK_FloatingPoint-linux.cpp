// SPDX-License-Identifier: BSD-3-Clause
#include "platform/VOK_FloatingPoint.h"

#include <cfenv>
#include <stdexcept>

// glibc's fedisableexcept sets the masks of the x87 unit and of SSE alike.
void MaskFloatingPointExceptions() {
  fedisableexcept(FE_ALL_EXCEPT);
  if (!FloatingPointExceptionsMasked()) {
    throw std::runtime_error("Floating-point exceptions cannot be masked");
  }
}

bool FloatingPointExceptionsMasked() { return fegetexcept() == 0; }
