// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The minutes, seconds and milliseconds text of the time label and the tooltip.

#include <cstdint>
#include <string>

// "MM:SS:mmm": whole minutes (not folded into hours, so they can run past 59 and past two
// digits), seconds and milliseconds, each truncated toward zero, never rounded. The
// milliseconds are the first three decimal digits of the fraction of Seconds as stored:
// the double nearest to 0.3 gives 299. Negative times give negative fields.
// Values without a whole part that fits in 64 bits have a defined result: NaN reads as 0,
// and the whole part of larger values and infinities saturates (see TruncateToInteger);
// the fields handed to PadNumber saturate to 32 bits the same way.
std::string TimeToText(double Seconds);

// The decimal digits of Value (minus sign first when negative) with "0" put in front
// until the text is Digits characters long; zeros go before a minus sign too.
std::string PadNumber(std::int32_t Value, std::uint8_t Digits);
