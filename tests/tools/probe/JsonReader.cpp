// SPDX-License-Identifier: BSD-3-Clause
#include "tests/tools/probe/JsonReader.h"

#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace VOK_Tests {
namespace {

// Parses JSON text by recursive descent into a tree of JsonValue, which the functions after the
// class search by member name. The state is one cursor, FAt, that moves only forward over FText.
// Document reads one value and refuses anything but space after it; Value picks a reader by the
// next character, and arrays and objects call Value again for what they hold. The first mistake
// throws through Fail, so no partial tree is returned. FText is a view, so the text must outlive
// the reader.
class TReader {
public:
  explicit TReader(std::string_view Text) : FText(Text) {}

  JsonValue Document() {
    JsonValue value = Value();
    SkipSpace();
    if (FAt != FText.size()) {
      Fail("text after the document");
    }
    return value;
  }

private:
  [[noreturn]] void Fail(const std::string& What) const {
    throw std::runtime_error("JSON: " + What + " at offset " + std::to_string(FAt));
  }

  // Gives '\0' at the end, so callers can compare without a bounds check. A NUL byte in the text
  // looks the same, which is why String tests FAt itself.
  char Peek() const { return FAt < FText.size() ? FText[FAt] : '\0'; }

  void SkipSpace() {
    while (FAt < FText.size() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) {
      ++FAt;
    }
  }

  void Expect(char Wanted) {
    SkipSpace();
    if (Peek() != Wanted) {
      Fail(std::string("expected '") + Wanted + "'");
    }
    ++FAt;
  }

  // Moves the cursor only on a full match, so a failed try leaves it in place for the next
  // alternative. Near the end substr gives a shorter piece, which cannot match.
  bool Take(std::string_view Word) {
    if (FText.substr(FAt, Word.size()) != Word) {
      return false;
    }
    FAt += Word.size();
    return true;
  }

  JsonValue Value() {
    SkipSpace();
    JsonValue value;
    const char c = Peek();
    if (c == '{') {
      value.Type = JsonValue::Kind::Object;
      ReadObject(value);
    } else if (c == '[') {
      value.Type = JsonValue::Kind::Array;
      ReadArray(value);
    } else if (c == '"') {
      value.Type = JsonValue::Kind::String;
      value.Text = String();
    } else if (Take("true")) {
      value.Type = JsonValue::Kind::Boolean;
      value.Flag = true;
    } else if (Take("false")) {
      value.Type = JsonValue::Kind::Boolean;
    } else if (Take("null")) {
      value.Type = JsonValue::Kind::Null;
    } else {
      // Whatever starts no other kind lands here, so an empty document or "tru" fails in Digits
      // with "expected a digit".
      value.Type = JsonValue::Kind::Number;
      ReadNumber(value);
    }
    return value;
  }

  void ReadObject(JsonValue& Object) {
    Expect('{');
    SkipSpace();
    // The empty object is settled before the loop, because the loop demands a member after each
    // comma: {"a":1,} fails at the brace with "expected a string".
    if (Peek() == '}') {
      ++FAt;
      return;
    }
    for (;;) {
      SkipSpace();
      std::string name = String();
      Expect(':');
      // A repeated name is stored again, not merged; operator[] then finds the first.
      Object.Members.push_back({std::move(name), Value()});
      SkipSpace();
      if (!Take(",")) {
        Expect('}');
        return;
      }
    }
  }

  void ReadArray(JsonValue& Array) {
    Expect('[');
    SkipSpace();
    if (Peek() == ']') {
      ++FAt;
      return;
    }
    for (;;) {
      Array.Items.push_back(Value());
      SkipSpace();
      // After a comma another value must follow, so [1,] fails when Value meets the bracket.
      if (!Take(",")) {
        Expect(']');
        return;
      }
    }
  }

  void Digits() {
    const std::size_t start = FAt;
    while (Peek() >= '0' && Peek() <= '9') {
      ++FAt;
    }
    if (FAt == start) {
      Fail("expected a digit");
    }
  }

  void ReadNumber(JsonValue& Number) {
    const std::size_t start = FAt;
    Take("-");
    // A leading zero stands alone: "01" reads as 0, and the 1 left over is refused by the caller.
    if (Peek() == '0') {
      ++FAt;
    } else {
      Digits();
    }
    if (Take(".")) {
      Digits();
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++FAt;
      if (Peek() == '+' || Peek() == '-') {
        ++FAt;
      }
      Digits();
    }
    Number.Text = std::string(FText.substr(start, FAt - start));
    // strtod needs a terminated string, which a view into the document is not, so it reads the
    // copy in Text.
    Number.Number = std::strtod(Number.Text.c_str(), nullptr);
  }

  unsigned Hex4() {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = Peek();
      ++FAt;
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<unsigned>(c - 'A' + 10);
      } else {
        Fail("bad \\u escape");
      }
    }
    return value;
  }

  // Code point 0xE9 takes the two-byte form: 0xC0 | 3 and 0x80 | 0x29, that is C3 A9. Surrogates
  // never get here, since EscapedCodePoint refuses lone ones and joins pairs.
  static void AppendUtf8(std::string& Out, unsigned CodePoint) {
    if (CodePoint < 0x80) {
      Out += static_cast<char>(CodePoint);
    } else if (CodePoint < 0x800) {
      Out += static_cast<char>(0xC0 | (CodePoint >> 6));
      Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    } else if (CodePoint < 0x10000) {
      Out += static_cast<char>(0xE0 | (CodePoint >> 12));
      Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
      Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    } else {
      Out += static_cast<char>(0xF0 | (CodePoint >> 18));
      Out += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
      Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
      Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    }
  }

  unsigned EscapedCodePoint() {
    unsigned point = Hex4();
    if (point >= 0xDC00 && point <= 0xDFFF) {
      Fail("lone low surrogate");
    }
    if (point >= 0xD800 && point <= 0xDBFF) {
      if (!Take("\\u")) {
        Fail("lone high surrogate");
      }
      const unsigned low = Hex4();
      if (low < 0xDC00 || low > 0xDFFF) {
        Fail("lone high surrogate");
      }
      point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
    }
    return point;
  }

  void Escape(std::string& Out) {
    const char c = Peek();
    ++FAt;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        Out += c;
        return;
      case 'b':
        Out += '\b';
        return;
      case 'f':
        Out += '\f';
        return;
      case 'n':
        Out += '\n';
        return;
      case 'r':
        Out += '\r';
        return;
      case 't':
        Out += '\t';
        return;
      case 'u':
        AppendUtf8(Out, EscapedCodePoint());
        return;
      default:
        Fail("bad escape");
    }
  }

  // One UTF-8 sequence as the document holds it, checked against the well-formed forms.
  void Utf8Sequence(std::string& Out) {
    const auto byte = [&](std::size_t Offset) {
      // Past the end this gives 0, which fails the range test below, so a sequence cut short is
      // refused and not read beyond the text.
      return FAt + Offset < FText.size() ? static_cast<unsigned char>(FText[FAt + Offset]) : 0u;
    };
    const unsigned lead = byte(0);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    unsigned low = 0x80, high = 0xBF;
    // C0 and C1 could only start overlong forms, and leads above F4 only code points above
    // U+10FFFF. Bytes 80 to BF never lead.
    if (lead < 0xC2 || lead > 0xF4) {
      Fail("invalid UTF-8");
    }
    // Some leads narrow the second byte: E0 and F0 to shut out overlong forms, ED surrogates, F4
    // code points above U+10FFFF. ED A0 80 would be U+D800, and A0 is above 9F.
    if (lead == 0xE0) {
      low = 0xA0;
    } else if (lead == 0xED) {
      high = 0x9F;
    } else if (lead == 0xF0) {
      low = 0x90;
    } else if (lead == 0xF4) {
      high = 0x8F;
    }
    for (std::size_t i = 1; i < length; ++i) {
      const unsigned next = byte(i);
      if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
        Fail("invalid UTF-8");
      }
    }
    Out.append(FText.substr(FAt, length));
    FAt += length;
  }

  std::string String() {
    if (Peek() != '"') {
      Fail("expected a string");
    }
    ++FAt;
    std::string out;
    for (;;) {
      if (FAt >= FText.size()) {
        Fail("unterminated string");
      }
      // Where char is signed, bytes from 0x80 up would be negative and pass for control characters
      // without this cast.
      const unsigned char c = static_cast<unsigned char>(FText[FAt]);
      if (c == '"') {
        ++FAt;
        return out;
      }
      if (c < 0x20) {
        Fail("raw control character in a string");
      }
      if (c == '\\') {
        ++FAt;
        Escape(out);
      } else if (c >= 0x80) {
        Utf8Sequence(out);
      } else {
        out += static_cast<char>(c);
        ++FAt;
      }
    }
  }

  std::string_view FText;
  std::size_t FAt = 0;
};

}  // namespace

// Searches in written order. A value that is not an object has no members, so it throws too.
const JsonValue& JsonValue::operator[](std::string_view Name) const {
  for (const auto& [name, value] : Members) {
    if (name == Name) {
      return value;
    }
  }
  throw std::runtime_error("JSON: no member " + std::string(Name));
}

bool JsonValue::Has(std::string_view Name) const {
  for (const auto& member : Members) {
    if (member.Name == Name) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> JsonValue::Keys() const {
  std::vector<std::string> keys;
  for (const auto& member : Members) {
    keys.push_back(member.Name);
  }
  return keys;
}

// The tree holds its own copies of the strings, so Document need not outlive the result.
JsonValue ParseJson(std::string_view Document) { return TReader(Document).Document(); }

}  // namespace VOK_Tests
