/*
 * Turns a board into a short code and back by packing it into one 128-bit number with mixed
 * radices. Encode pushes values in by multiply-add and Decode takes them out by division, so what
 * goes in last comes out first: the two must agree on every radix and on the exact reverse order.
 * Both ask LevelCheck::StartProblem about the board, Encode before packing and Decode after
 * rebuilding it. A weighted sum over the whole code ties the check character to every other one.
 */
#include "game/puzzle/model/LevelShareCode.h"

#include <array>
#include <cstdint>
#include <vector>

#include "game/puzzle/model/LevelCheck.h"
#include "game/puzzle/model/LevelRules.h"

namespace {

constexpr int kBase = static_cast<int>(LevelShareCode::kAlphabet.size());
static_assert(kBase == 29, "the check character needs a prime alphabet larger than the longest code");
// Places run from 1 to 24 at most, so none is a multiple of 29 and every place has a check value
// that works.
static_assert(LevelShareCode::kMaxAnyVersion < kBase);
constexpr int kCellValues = 5;  // empty, across 2, across 3, down 2, down 3
constexpr int kSides = LevelRules::kMaxSide - LevelRules::kMinSide + 1;
// The version and check characters carry no board data, which leaves 19 - 2 = 17.
constexpr int kMaxPayload = LevelShareCode::kMaxLength - 2;

// An unsigned number of 128 bits, enough for any board (about 81 bits) and for 17 code characters
// (about 83 bits), in the few operations the code needs.
class Wide {
 public:
  bool IsZero() const { return limbs_[0] == 0 && limbs_[1] == 0 && limbs_[2] == 0 && limbs_[3] == 0; }
  // this = this * m + a; false when it does not fit.
  bool MulAdd(std::uint32_t m, std::uint32_t a) {
    // Limbs are stored lowest first. A 32-bit limb times a 32-bit factor plus a 32-bit carry
    // always fits in 64 bits. On overflow the number is left truncated; callers here ignore the
    // result because their sizes are bounded well below 128 bits.
    std::uint64_t carry = a;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t v = static_cast<std::uint64_t>(limb) * m + carry;
      limb = static_cast<std::uint32_t>(v);
      carry = v >> 32;
    }
    return carry == 0;
  }
  // this = this / d; returns the remainder.
  std::uint32_t DivMod(std::uint32_t d) {
    // Long division from the highest limb down. The remainder stays below d, so each partial
    // quotient fits in 32 bits; d must not be zero.
    std::uint64_t rest = 0;
    for (int i = 3; i >= 0; --i) {
      const std::uint64_t v = (rest << 32) | limbs_[static_cast<std::size_t>(i)];
      limbs_[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(v / d);
      rest = v % d;
    }
    return static_cast<std::uint32_t>(rest);
  }
  // this = this - 1 (on a nonzero number).
  void Decrement() {
    for (std::uint32_t& limb : limbs_) {
      // A limb that was 0 wraps to all ones and borrows from the next; the first nonzero limb ends
      // the borrow.
      if (limb-- != 0) break;
    }
  }
  void Increment() {
    for (std::uint32_t& limb : limbs_) {
      if (++limb != 0) break;
    }
  }

 private:
  std::array<std::uint32_t, 4> limbs_{};
};

// Gives 1 and 2 for cars across of size 2 and 3, and 3 and 4 for cars down; 0 stays free for an
// empty cell. Decode holds the inverse.
int Digit(int size, bool horizontal) { return horizontal ? size - 1 : size + 1; }

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f'; }

std::string Shown(char ch) {
  // Where char is signed, a byte of 0x80 or more is negative and would index kHex out of range,
  // hence the cast. A tab shows as 0x09, which keeps the message on one line.
  const auto byte = static_cast<unsigned char>(ch);
  if (byte > 0x20 && byte < 0x7f) return std::string("'") + ch + "'";
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string("the byte 0x") + kHex[byte >> 4] + kHex[byte & 15];
}

ShareCodeRead Refuse(ShareCodeRead::Problem problem, std::string text) {
  ShareCodeRead read;
  read.problem = problem;
  read.error = std::move(text);
  return read;
}

// The value that makes the weighted sum of the whole code a multiple of the base, for a check
// character at place `place` (counted from 1) after characters summing to `sum`.
int CheckValue(int sum, int place) {
  // With sum 10 at place 3 the answer is 16, since 10 + 48 = 58 = 2 * 29. A prime base gives
  // exactly one such value.
  for (int v = 0; v < kBase; ++v) {
    if ((sum + place * v) % kBase == 0) return v;
  }
  return 0;  // unreachable: place is not a multiple of the prime base
}

}  // namespace

int LevelShareCode::ValueOf(char ch) {
  if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  const std::size_t at = kAlphabet.find(ch);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::string LevelShareCode::Encode(const CarDataList& level, std::string* error) {
  // The grid writes below have no bounds tests of their own, so they rely on this check coming
  // first.
  const std::string problem = LevelCheck::StartProblem(level);
  if (!problem.empty()) {
    if (error) *error = "not a legal board: " + problem;
    return {};
  }
  const int side = level.wh;
  const int cells = side * side;
  // Per cell: -2 covered by the main car, -1 covered by another car, 0 free, or the value of the
  // car that starts there.
  std::vector<int> grid(static_cast<std::size_t>(cells), 0);
  int mainLeft = 0;
  for (const CarData& car : level.list) {
    const Cell anchor{static_cast<int>(car.pos.x), static_cast<int>(car.pos.y)};
    const Cell topLeft = LevelRules::TopLeftFromAnchor(anchor, car.size, car.dir);
    const bool horizontal = LevelRules::IsHorizontal(car.dir);
    const bool main = LevelRules::IsMainCar(car);
    if (main) mainLeft = topLeft.x;
    for (int k = 0; k < car.size; ++k) {
      const Cell c = horizontal ? Cell{topLeft.x + k, topLeft.y} : Cell{topLeft.x, topLeft.y + k};
      // Both negative marks are skipped when packing, because Decode already knows those cells are
      // covered when it reaches them.
      grid[static_cast<std::size_t>(c.y * side + c.x)] = main ? -2 : (k == 0 ? Digit(car.size, horizontal) : -1);
    }
  }
  // Most significant first: the last cell's value, ..., the first, the main car, the side.
  Wide number;
  for (int i = cells - 1; i >= 0; --i) {
    const int v = grid[static_cast<std::size_t>(i)];
    if (v >= 0) number.MulAdd(kCellValues, static_cast<std::uint32_t>(v));
  }
  // The radix depends on the side, so the side is pushed after it and Decode reads the side first.
  number.MulAdd(static_cast<std::uint32_t>(side - 2), static_cast<std::uint32_t>(mainLeft));
  number.MulAdd(kSides, static_cast<std::uint32_t>(side - LevelRules::kMinSide));

  // Bijective base 29: the digits of number + 1 taken from 1 to 29, written as 0 to 28.
  number.Increment();
  std::string payload;
  while (!number.IsZero()) {
    std::uint32_t d = number.DivMod(kBase);
    // There is no digit 0, so a remainder of 0 becomes digit 29 and borrows one from the quotient:
    // 29 gives the single character Z, while 30 gives "22".
    if (d == 0) {
      d = kBase;
      number.Decrement();
    }
    payload.insert(payload.begin(), kAlphabet[d - 1]);
  }
  std::string code(1, kVersion);
  code += payload;
  int sum = 0;
  // For "A2" the sum is 1 * 8 + 2 * 0 = 8; at place 3 the value 7 makes it 29, so the check
  // character is 9.
  for (std::size_t i = 0; i < code.size(); ++i) sum += static_cast<int>(i + 1) * ValueOf(code[i]);
  code += kAlphabet[static_cast<std::size_t>(CheckValue(sum % kBase, static_cast<int>(code.size() + 1)))];
  if (error) error->clear();
  return code;
}

ShareCodeRead LevelShareCode::Decode(std::string_view code) {
  using Problem = ShareCodeRead::Problem;
  while (!code.empty() && IsBlank(code.front())) code.remove_prefix(1);
  while (!code.empty() && IsBlank(code.back())) code.remove_suffix(1);
  // Tests against the limit for any version, so that a longer code of another version can still be
  // reported as such; it also keeps the length within the values array.
  if (code.size() < static_cast<std::size_t>(kMinLength) || code.size() > static_cast<std::size_t>(kMaxAnyVersion)) {
    return Refuse(Problem::Length, "a level code has " + std::to_string(kMinLength) + " to " +
                                       std::to_string(kMaxAnyVersion) + " characters; this one has " +
                                       std::to_string(code.size()));
  }
  const int length = static_cast<int>(code.size());
  std::array<int, kMaxAnyVersion> values{};
  int sum = 0;
  for (int i = 0; i < length; ++i) {
    const int v = ValueOf(code[static_cast<std::size_t>(i)]);
    if (v < 0) {
      return Refuse(Problem::Character, "character " + std::to_string(i + 1) + " is " +
                                            Shown(code[static_cast<std::size_t>(i)]) +
                                            ", which codes do not use (they use 2-9 and A-Z but I, L, O, U, V)");
    }
    values[static_cast<std::size_t>(i)] = v;
    sum += (i + 1) * v;
  }
  // Comes before the version test, so a mistyped first character is reported as a typing mistake
  // and not as an unknown version.
  if (sum % kBase != 0) {
    return Refuse(Problem::Check, "the check character does not match: a character is mistyped or out of place");
  }
  if (values[0] != ValueOf(kVersion)) {
    return Refuse(Problem::Version, std::string("the code is of version ") + Shown(code[0]) +
                                        ", which this game does not read (it reads version '" + kVersion + "')");
  }
  if (length > kMaxLength) {
    return Refuse(Problem::Length, std::string("a code of version '") + kVersion + "' has at most " +
                                       std::to_string(kMaxLength) + " characters; this one has " +
                                       std::to_string(length));
  }
  // 29^26 is about 2^126.3, so the multiply-adds below cannot overflow.
  static_assert(kMaxPayload <= 26, "the board characters of the longest code fit in 128 bits");

  Wide number;
  // Skips the version and check characters and restores digits 1 to 29: "22" gives 1 * 29 + 1 =
  // 30, and 29 after the decrement.
  for (int i = 1; i + 1 < length; ++i)
    number.MulAdd(kBase, static_cast<std::uint32_t>(values[static_cast<std::size_t>(i)] + 1));
  number.Decrement();  // the board has at least one character, so the number is at least 1

  const int side = LevelRules::kMinSide + static_cast<int>(number.DivMod(kSides));
  const int mainLeft = static_cast<int>(number.DivMod(static_cast<std::uint32_t>(side - 2)));
  const Cell exit = LevelRules::ExitCell(side);
  CarDataList level;
  level.wh = side;
  // The position is the front cell, which for a car facing Right is the right one, hence mainLeft
  // + 1.
  level.list.push_back(CarData{LevelRules::kMainCarSize,
                               {static_cast<float>(mainLeft + 1), static_cast<float>(exit.y)},
                               LevelRules::kMainCarId,
                               static_cast<int>(CarDir::Right)});
  std::array<bool, LevelRules::kMaxSide * LevelRules::kMaxSide> covered{};
  auto cover = [&](int x, int y) {
    // Cells beyond the edge are dropped here; judging a car that sticks out is left to
    // StartProblem below.
    if (x >= 0 && y >= 0 && x < side && y < side) covered[static_cast<std::size_t>(y * side + x)] = true;
  };
  cover(mainLeft, exit.y);
  cover(mainLeft + 1, exit.y);
  int size2 = 0;
  int size3 = 0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Encode wrote no value for a covered cell; taking one here would shift every later cell.
      if (covered[static_cast<std::size_t>(y * side + x)]) continue;
      // Once the number has run down to zero this keeps giving 0, so empty cells after the last
      // car cost no characters.
      const int v = static_cast<int>(number.DivMod(kCellValues));
      if (v == 0) continue;
      CarData car;
      const bool horizontal = v <= 2;
      car.size = horizontal ? v + 1 : v - 1;
      car.dir = static_cast<int>(horizontal ? CarDir::Right : CarDir::Down);
      // Looks in turn, as a board text gives them.
      car.id = car.size == 2 ? 2 + size2++ % 7 : 1 + size3++ % 4;
      const Cell anchor = LevelRules::AnchorFromTopLeft({x, y}, car.size, car.dir);
      car.pos = {static_cast<float>(anchor.x), static_cast<float>(anchor.y)};
      level.list.push_back(car);
      // Cells already taken stay with their first car; the check below names the overlap.
      for (int k = 1; k < car.size; ++k) {
        if (horizontal) {
          cover(x + k, y);
        } else {
          cover(x, y + k);
        }
      }
    }
  }
  // Without this test, codes differing only in the leftover part would read as the same board.
  if (!number.IsZero()) {
    return Refuse(Problem::Board,
                  "not a legal board: the code goes on past the last cell of a board of side " + std::to_string(side));
  }
  const std::string problem = LevelCheck::StartProblem(level);
  if (!problem.empty()) return Refuse(Problem::Board, "not a legal board: " + problem);
  ShareCodeRead read;
  read.level = std::move(level);
  return read;
}
