// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// A small JSON writer for the probe's documents: members in the order they are written,
// two spaces of indentation, one member or element a line.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// Text as a JSON string, quotes included. The bytes are read as UTF-8: well-formed
// sequences are kept as they are, each byte that is not part of one becomes U+FFFD, so
// the document is valid UTF-8 whatever the bytes (file names are bytes). The quote, the
// backslash and the control characters below U+0020 and U+007F are escaped.
std::string JsonString(std::string_view Text);

// A finite number in the shortest form that reads back as the same double; null otherwise.
std::string JsonNumber(double Value);

class TJsonWriter {
public:
  explicit TJsonWriter(std::ostream& Out) : FOut(Out) {}
  TJsonWriter(const TJsonWriter&) = delete;
  TJsonWriter& operator=(const TJsonWriter&) = delete;

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The name of the next member of the object being written.
  void Key(std::string_view Name);
  void String(std::string_view Text);
  void Integer(std::int64_t Value);
  void Number(double Value);
  void Boolean(bool Value);
  void Null();

  template <class TValue>
  void Member(std::string_view Name, const TValue& Value) {
    Key(Name);
    Write(Value);
  }

private:
  void Write(std::string_view Text) { String(Text); }
  void Write(const std::string& Text) { String(Text); }
  void Write(const char* Text) { String(Text); }
  void Write(bool Value) { Boolean(Value); }
  void Write(double Value) { Number(Value); }
  void Write(std::int64_t Value) { Integer(Value); }
  void Write(std::uint32_t Value) { Integer(Value); }
  void Write(int Value) { Integer(Value); }
  // Starts a value: after a key on its line, else on a line of its own.
  void StartValue();
  void Open(char Bracket);
  void Close(char Bracket);
  void NewLine();

  std::ostream& FOut;
  // For each open object or array: whether it has a member or element yet.
  std::vector<bool> FHasItems;
  bool FAfterKey = false;
};
