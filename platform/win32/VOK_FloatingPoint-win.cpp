// SPDX-License-Identifier: BSD-3-Clause
#include "platform/VOK_FloatingPoint.h"

#include <float.h>

#include <stdexcept>

// The C runtime's _controlfp sets the masks of the x87 unit and of SSE alike. Only the
// exception masks are touched: the x87 unit keeps the 64-bit mantissa the C runtime's
// start-up gives it, on which long double's precision rests.
void MaskFloatingPointExceptions() {
  _controlfp(_MCW_EM, _MCW_EM);
  if (!FloatingPointExceptionsMasked()) {
    throw std::runtime_error("Floating-point exceptions cannot be masked");
  }
}

bool FloatingPointExceptionsMasked() { return (_controlfp(0, 0) & _MCW_EM) == _MCW_EM; }
