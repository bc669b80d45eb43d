// SPDX-License-Identifier: BSD-3-Clause
#include "tools/probe/ProbeJson.h"

#include <charconv>
#include <cmath>
#include <ostream>

namespace {

// The length of the well-formed UTF-8 sequence that starts at Text[At], or 0 when none
// does (the table of well-formed byte sequences of the Unicode standard: no overlong
// forms, no surrogates, nothing above U+10FFFF).
std::size_t SequenceLength(std::string_view Text, std::size_t At) {
  // Past the end of Text this gives 0, which lies in no continuation range, so a sequence cut
  // short by the end fails the same tests as a malformed one.
  const auto byte = [&](std::size_t Offset) {
    return At + Offset < Text.size() ? static_cast<unsigned char>(Text[At + Offset]) : 0u;
  };
  const auto within = [](unsigned Value, unsigned Low, unsigned High) { return Value >= Low && Value <= High; };
  const unsigned lead = byte(0);
  if (lead < 0x80) {
    return 1;
  }
  // The lead byte can narrow the range of the second byte only. ED A0 80 would spell the surrogate
  // U+D800: lead ED lowers secondHigh to 9F, so A0 is refused.
  unsigned secondLow = 0x80, secondHigh = 0xBF;
  std::size_t length = 0;
  if (within(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (within(lead, 0xE0, 0xEF)) {
    length = 3;
    secondLow = lead == 0xE0 ? 0xA0 : 0x80;
    secondHigh = lead == 0xED ? 0x9F : 0xBF;
  } else if (within(lead, 0xF0, 0xF4)) {
    length = 4;
    secondLow = lead == 0xF0 ? 0x90 : 0x80;
    secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (!within(byte(1), secondLow, secondHigh)) {
    return 0;
  }
  for (std::size_t i = 2; i < length; ++i) {
    if (!within(byte(i), 0x80, 0xBF)) {
      return 0;
    }
  }
  return length;
}

// Byte is a one-byte sequence found by JsonString, hence below 0x80.
void AppendEscaped(std::string& Out, unsigned char Byte) {
  switch (Byte) {
    case '"':
      Out += "\\\"";
      return;
    case '\\':
      Out += "\\\\";
      return;
    case '\b':
      Out += "\\b";
      return;
    case '\f':
      Out += "\\f";
      return;
    case '\n':
      Out += "\\n";
      return;
    case '\r':
      Out += "\\r";
      return;
    case '\t':
      Out += "\\t";
      return;
    default:
      break;
  }
  if (Byte < 0x20 || Byte == 0x7F) {
    static const char kHex[] = "0123456789abcdef";
    Out += "\\u00";
    Out += kHex[Byte >> 4];
    Out += kHex[Byte & 0xF];
    return;
  }
  Out += static_cast<char>(Byte);
}

}  // namespace

std::string JsonString(std::string_view Text) {
  std::string out = "\"";
  for (std::size_t at = 0; at < Text.size();) {
    const std::size_t length = SequenceLength(Text, at);
    if (length == 0) {
      out += "\\ufffd";
      ++at;
    } else if (length == 1) {
      AppendEscaped(out, static_cast<unsigned char>(Text[at]));
      ++at;
    } else {
      out.append(Text.substr(at, length));
      at += length;
    }
  }
  return out + "\"";
}

std::string JsonNumber(double Value) {
  if (!std::isfinite(Value)) {
    return "null";
  }
  // The longest shortest-form double takes 24 characters, so the conversion cannot run out of
  // room.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, Value);
  return std::string(text, result.ptr);
}

void TJsonWriter::BeginObject() { Open('{'); }
void TJsonWriter::EndObject() { Close('}'); }
void TJsonWriter::BeginArray() { Open('['); }
void TJsonWriter::EndArray() { Close(']'); }

// The key itself takes the comma and the new line; FAfterKey then keeps its value on the same
// line.
void TJsonWriter::Key(std::string_view Name) {
  StartValue();
  FOut << JsonString(Name) << ": ";
  FAfterKey = true;
}

void TJsonWriter::String(std::string_view Text) {
  StartValue();
  FOut << JsonString(Text);
}

void TJsonWriter::Integer(std::int64_t Value) {
  StartValue();
  FOut << Value;
}

void TJsonWriter::Number(double Value) {
  StartValue();
  FOut << JsonNumber(Value);
}

void TJsonWriter::Boolean(bool Value) {
  StartValue();
  FOut << (Value ? "true" : "false");
}

void TJsonWriter::Null() {
  StartValue();
  FOut << "null";
}

void TJsonWriter::StartValue() {
  if (FAfterKey) {
    FAfterKey = false;
    return;
  }
  // With nothing open the value is the document itself and needs neither comma nor line break.
  if (!FHasItems.empty()) {
    if (FHasItems.back()) {
      FOut << ',';
    }
    FHasItems.back() = true;
    NewLine();
  }
}

void TJsonWriter::Open(char Bracket) {
  // Must run before the push, so that the comma and line are settled by the enclosing container's
  // entry.
  StartValue();
  FOut << Bracket;
  FHasItems.push_back(false);
}

void TJsonWriter::Close(char Bracket) {
  // Needs a matching Open, as back() on an empty vector is undefined. The entry is popped before
  // NewLine so that the bracket is indented like its parent's items; an empty container closes on
  // its own line as {} or [].
  const bool hadItems = FHasItems.back();
  FHasItems.pop_back();
  if (hadItems) {
    NewLine();
  }
  FOut << Bracket;
  if (FHasItems.empty()) {
    FOut << '\n';
  }
}

void TJsonWriter::NewLine() { FOut << '\n' << std::string(2 * FHasItems.size(), ' '); }
