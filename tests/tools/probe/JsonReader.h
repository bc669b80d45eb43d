// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// A strict reader of one JSON document (RFC 8259), for checking what the probe prints:
// objects keep their members in the order written, and anything a strict parser refuses
// (a raw control character or invalid UTF-8 in a string, a bad escape, trailing text)
// throws std::runtime_error.

#include <string>
#include <string_view>
#include <vector>

namespace VOK_Tests {

struct JsonMember;

struct JsonValue {
  enum class Kind { Null, Boolean, Number, String, Array, Object };
  Kind Type = Kind::Null;
  bool Flag = false;
  double Number = 0;
  std::string Text;  // a string's value (UTF-8), or a number as written
  std::vector<JsonValue> Items;
  std::vector<JsonMember> Members;

  // The member Name of an object; throws when there is none.
  const JsonValue& operator[](std::string_view Name) const;
  bool Has(std::string_view Name) const;
  std::vector<std::string> Keys() const;
};

// One member of an object: a struct of its own rather than a std::pair, which may not name
// the value's type before that type is complete.
struct JsonMember {
  std::string Name;
  JsonValue Value;
};

JsonValue ParseJson(std::string_view Document);

}  // namespace VOK_Tests
