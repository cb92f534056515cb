// The studio's catalogue checker: the example passes; what the game would refuse or quietly
// change is reported, by the same rules the game reads documents with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/outside/PromotionCheck.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExample = fs::path(ZEMLO_SOURCE_DIR) / "tools" / "promo" / "example";

// `args` goes into the command as it stands, so callers quote their paths, and an empty string
// runs the checker with no argument. The build folder reaches the script through its environment,
// and both streams come back as one text.
std::string RunCheck(const std::string& args, int& code) {
  const test::RunResult r = test::RunShell("ZEMLO_BUILD_DIR='" + std::string(ZEMLO_BINARY_DIR) + "' '" +
                                           ZEMLO_SOURCE_DIR + "/tools/promo/check' " + args + " 2>&1");
  code = r.exitCode;
  return r.output;
}

TEST(PromoCheck, TheExampleCatalogueAndItsIconsPass) {
  int code = -1;
  const std::string out = RunCheck("", code);
  EXPECT_EQ(code, 0) << out;
  // The whole summary is matched, so a new warning, or an entry that drops off the list, fails the
  // test even when the exit code stays 0.
  EXPECT_NE(out.find("0 error(s), 0 warning(s); 3 entries kept for app 6, more games lists ids [11, 12, 13]"),
            std::string::npos)
      << out;
}

TEST(PromoCheck, ADocumentTheGameRefusesFailsTheCheck) {
  const fs::path dir = test::MakeTempDir("promo-check");
  // The JSON breaks off after the key, so the parser fails before any rule about entries can
  // apply.
  std::ofstream(dir / "bad.txt") << "{\"list\": ";
  int code = -1;
  const std::string out = RunCheck("'" + (dir / "bad.txt").string() + "'", code);
  EXPECT_EQ(code, 1) << out;
  EXPECT_NE(out.find("error: document: not valid JSON"), std::string::npos) << out;
  fs::remove_all(dir);
}

// Common Chinese characters are drawn by the game's font for outside text; a rare one is named.
TEST(PromoCheck, TitlesTheGamesFontCannotDrawAreNamed) {
  const fs::path dir = test::MakeTempDir("promo-font");
  // The value of `pos` is itself JSON text inside a JSON string, which is why its quotes are
  // escaped twice here. One title is Latin; the other has two common characters and a rare one.
  std::ofstream(dir / "doc.txt") << "{\"list\": [{\"id\":1,\"en\":\"Lantern\",\"cn\":\"灯笼龘\","
                                    "\"pos\":\"{\\\"listInt\\\":[2]}\",\"web_and\":\"https://a.example/\","
                                    "\"andID\":\"com.a.b\",\"tapId\":\"1\"}]}";
  int code = -1;
  const std::string out = RunCheck("'" + (dir / "doc.txt").string() + "'", code);
  EXPECT_EQ(code, 0) << out;  // a warning: the game still shows the entry
  EXPECT_NE(out.find("the title \"灯笼龘\" has characters the game's font cannot draw (龘)"), std::string::npos) << out;
  // The finding puts the title in quotes, so the quoted form must not appear for the title that
  // can be drawn.
  EXPECT_EQ(out.find("\"Lantern\""), std::string::npos) << out;
  fs::remove_all(dir);
}

std::string Doc(const std::string& entry) { return "{\"list\": [" + entry + "]}"; }
// The valid remainder of an entry, shared so that a case built on it differs from a good entry
// only in what it spells out itself.
const std::string kFields =
    "\"en\":\"A\",\"cn\":\"A\",\"web_and\":\"https://a.example/\",\"andID\":\"com.a.b\",\"tapId\":\"12\"";

TEST(PromoCheck, EachRuleOfTheGameIsReported) {
  struct Case {
    std::string doc;
    bool ok;
    std::string finding;
  };
  // `ok` false marks faults of the document as a whole or an entry that is no object. The faults
  // inside an entry leave `ok` true and have to show up as findings only.
  const std::vector<Case> cases = {
      {Doc("{\"id\":1,\"pos\":\"{\\\"listInt\\\":[2]}\"," + kFields + "}"), true, ""},
      {"{\"entries\": []}", false, "no \"list\" array"},
      {Doc("{\"id\":1," + kFields + "}"), true, "no \"pos\": the entry appears in no position"},
      {Doc("{\"id\":1,\"pos\":\"[2]\"," + kFields + "}"), true, "\"pos\" is not the text of an object"},
      {Doc("{\"id\":\"7\",\"pos\":\"{\\\"listInt\\\":[2]}\"," + kFields + "}"), true, "\"id\" is not a whole number"},
      {Doc("{\"id\":1,\"pos\":\"{\\\"listInt\\\":[2]}\",\"en\":\"Posh\",\"cn\":\"x\",\"web_and\":\"http:///x\","
           "\"andID\":\"com.a.b\",\"tapId\":\"12\"}"),
       true, "\"web_and\" is not an http(s) link with a host"},
      {Doc("{\"id\":1,\"pos\":\"{\\\"listInt\\\":[2]}\",\"en\":\"Compose\",\"cn\":\"x\",\"web_and\":\"https://"
           "a.example/\","
           "\"andID\":\"com.a.b\",\"tapId\":\"12\"}"),
       true, "the game rewrites those letters"},
      {Doc("{\"id\":1,\"pos\":\"{\\\"listInt\\\":[2]}\",\"en\":\"A\",\"cn\":\"A\",\"web_and\":\"https://a.example/\","
           "\"andID\":\"not a package\",\"tapId\":\"x1\"}"),
       true, "\"tapId\" is not decimal digits"},
      {Doc("3"), false, "not an object"},
  };
  for (const Case& c : cases) {
    const PromotionCheckResult r = CheckPromotionCatalogue(c.doc, {}, 6);
    EXPECT_EQ(r.ok(), c.ok) << c.doc;
    if (c.finding.empty()) {
      // The message after << is evaluated only when the check fails, and then there is at least
      // one finding, so front() has something to return.
      EXPECT_TRUE(r.findings.empty()) << c.doc << " " << r.findings.front().text;
      EXPECT_EQ(r.mainPageIds, std::vector<int>{1});
      continue;
    }
    bool found = false;
    // One finding with the expected text is enough; a case may cause others too, as the one with
    // both a bad `andID` and a bad `tapId` might.
    for (const auto& f : r.findings) found = found || f.text.find(c.finding) != std::string::npos;
    EXPECT_TRUE(found) << c.doc;
  }
  // What the screen would list follows the game: weight order, this app's own entry left out.
  const std::string two =
      "{\"list\": [{\"id\":2,\"weight\":5,\"pos\":\"{\\\"listInt\\\":[2]}\"," + kFields +
      "},{\"id\":3,\"weight\":1,\"pos\":\"{\\\"listInt\\\":[2]}\"," + kFields +
      "},{\"id\":6,\"weight\":0,\"pos\":\"{\\\"listInt\\\":[2]}\",\"filterApp\":\"{\\\"listInt\\\":[6]}\"," + kFields +
      "}]}";
  EXPECT_EQ(CheckPromotionCatalogue(two, {}, 6).mainPageIds, (std::vector<int>{3, 2}));
}

TEST(PromoCheck, IconsAreCheckedAsTheGameReadsThem) {
  const fs::path dir = test::MakeTempDir("promo-icons");
  fs::create_directories(dir / "InterpolateIcon");
  // Icons are looked up by entry id. Id 1 gets a real JPEG, id 2 gets text with a GIF signature
  // under a .jpg name, so the content must decide and not the extension, and id 3 gets no file.
  fs::copy_file(kExample / "InterpolateIcon" / "11.jpg", dir / "InterpolateIcon" / "1.jpg");
  std::ofstream(dir / "InterpolateIcon" / "2.jpg") << "GIF89a....";
  const std::string doc = "{\"list\": [{\"id\":1,\"pos\":\"{\\\"listInt\\\":[2]}\"," + kFields +
                          "},{\"id\":2,\"pos\":\"{\\\"listInt\\\":[2]}\"," + kFields +
                          "},{\"id\":3,\"pos\":\"{\\\"listInt\\\":[2]}\"," + kFields + "}]}";
  const PromotionCheckResult r = CheckPromotionCatalogue(doc, dir, 6);
  EXPECT_FALSE(r.ok());
  std::vector<std::string> errors;
  for (const auto& f : r.findings)
    if (f.level == PromotionFinding::Level::Error) errors.push_back(f.where + ": " + f.text);
  // Warnings were filtered out above, so exactly the two bad icons remain. The count must hold
  // before the list is indexed, and the errors are expected in the order of the entries.
  ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("icon 2: "), std::string::npos);
  EXPECT_NE(errors[0].find("not a PNG or JPEG image"), std::string::npos);
  EXPECT_NE(errors[1].find("icon 3: "), std::string::npos);
  EXPECT_NE(errors[1].find("is missing"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
