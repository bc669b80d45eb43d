// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The probe's failures: the one line to show, for the probe's own exit status 1.

#include <stdexcept>

class TProbeError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};
