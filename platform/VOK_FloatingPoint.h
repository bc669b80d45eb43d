// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The floating-point environment the program runs in: every floating-point exception
// masked, so that a division by zero gives an infinity and an invalid operation a NaN
// instead of a trap. The OpenGL loader unit's start-up sets it.

// Masks every floating-point exception of the x87 unit and of SSE.
// Throws std::runtime_error if they cannot be masked.
void MaskFloatingPointExceptions();

// Whether every floating-point exception is masked.
bool FloatingPointExceptionsMasked();
