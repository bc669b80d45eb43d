// SPDX-License-Identifier: BSD-3-Clause
// The probe's JSON writer against the strict reader the probe tests use, and the reader's
// own strictness, so a probe document that passes it is JSON that any parser takes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/tools/probe/JsonReader.h"
#include "tools/probe/ProbeJson.h"

namespace VOK_Tests {
namespace {

using namespace std::string_literals;

// Any bytes, as file names hold them: what the writer makes of them, and the text a JSON
// parser reads back from that.
TEST(ProbeJson, StringsOfAnyBytesBecomeValidJson) {
  const struct {
    std::string Bytes;
    std::string Written;
    std::string Read;
  } cases[] = {
      {"clip.ogv", "\"clip.ogv\"", "clip.ogv"},
      {"", "\"\"", ""},
      {"say \"hi\"\\/", R"("say \"hi\"\\/")", "say \"hi\"\\/"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")", "\b\f\n\r\t"},
      {"\x01\x1f\x7f"s + '\0', R"("\u0001\u001f\u007f\u0000")", "\x01\x1f\x7f"s + '\0'},
      // Well-formed UTF-8 of every length stays as it is.
      {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xac", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xac\"",
       "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xac"},
      {"\xed\x9f\xbf\xee\x80\x80\xf4\x8f\xbf\xbf", "\"\xed\x9f\xbf\xee\x80\x80\xf4\x8f\xbf\xbf\"",
       "\xed\x9f\xbf\xee\x80\x80\xf4\x8f\xbf\xbf"},
      // Each byte outside a well-formed sequence is one U+FFFD: a stray continuation byte,
      // bytes that never lead, an overlong form, a surrogate, a code point above U+10FFFF,
      // a sequence cut short (its lead and continuation each count).
      {"a\x80z", R"("a\ufffdz")", "a\xef\xbf\xbdz"},
      {"\xc0\xc1\xf5\xff", R"("\ufffd\ufffd\ufffd\ufffd")", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xc0\xaf", R"("\ufffd\ufffd")", "\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xe0\x9f\xbf", R"("\ufffd\ufffd\ufffd")", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"x\xe2\x82", R"("x\ufffd\ufffd")", "x\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xf0\x9f\x8e", R"("\ufffd\ufffd\ufffd")", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
  };
  for (const auto& c : cases) {
    const std::string written = JsonString(c.Bytes);
    EXPECT_EQ(written, c.Written);
    const JsonValue read = ParseJson(written);
    EXPECT_EQ(read.Type, JsonValue::Kind::String) << written;
    EXPECT_EQ(read.Text, c.Read) << written;
  }
}

TEST(ProbeJson, NumbersAreShortestAndNonFiniteOnesNull) {
  const struct {
    double Value;
    const char* Written;
  } cases[] = {
      {0.0, "0"},
      {0.3, "0.3"},
      {9.0 / (30000.0 / 1001.0), "0.3003"},
      {1.0 / 3.0, "0.3333333333333333"},
      {-1.0 / 30.0, "-0.03333333333333333"},
      {116164.0, "116164"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JsonNumber(c.Value), c.Written);
    const JsonValue read = ParseJson(c.Written);
    if (std::isfinite(c.Value)) {
      EXPECT_EQ(read.Number, c.Value) << c.Written;
    } else {
      EXPECT_EQ(read.Type, JsonValue::Kind::Null);
    }
  }
}

// Members in the order written, nested values indented, empty ones closed on their line.
TEST(ProbeJson, WriterKeepsOrderAndNesting) {
  std::ostringstream out;
  TJsonWriter json(out);
  json.BeginObject();
  json.Member("b", 1);
  json.Key("a");
  json.BeginArray();
  json.String("x");
  json.Boolean(false);
  json.Null();
  json.EndArray();
  json.Key("empty");
  json.BeginArray();
  json.EndArray();
  json.Member("n", 0.5);
  json.EndObject();
  EXPECT_EQ(out.str(),
            "{\n"
            "  \"b\": 1,\n"
            "  \"a\": [\n"
            "    \"x\",\n"
            "    false,\n"
            "    null\n"
            "  ],\n"
            "  \"empty\": [],\n"
            "  \"n\": 0.5\n"
            "}\n");
  const JsonValue read = ParseJson(out.str());
  EXPECT_EQ(read.Keys(), (std::vector<std::string>{"b", "a", "empty", "n"}));
}

// What a strict parser refuses, the reader refuses too.
TEST(ProbeJson, ReaderRefusesWhatIsNotJson) {
  for (const std::string& text :
       {"{"s, "{\"a\":1"s, "{\"a\":{}"s, "[1,]"s, "{\"a\" 1}"s, "\"tab\there\""s, "\"bad \\x escape\""s,
        "\"\\ud800\""s, "\"\\udc00\""s, "\"\xff\""s, "\"\xc0\xaf\""s, "\"\xed\xa0\x80\""s, "01"s, "1."s, "tru"s,
        "{} {}"s, "nul"s, "\"open"s}) {
    EXPECT_THROW(ParseJson(text), std::runtime_error) << text;
  }
  EXPECT_EQ(ParseJson("\"\\ud83c\\udfac\"").Text, "\xf0\x9f\x8e\xac");
}

}  // namespace
}  // namespace VOK_Tests
