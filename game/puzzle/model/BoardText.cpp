/*
 * Converts between board text and level records. Parse cuts the text into a square of rows,
 * gathers the cells of each letter, and turns each straight run of 2 or 3 cells into a car,
 * stopping at the first problem. Format goes the other way with the letters from Letters and
 * refuses nothing: cells it cannot draw are skipped. Letters follow list order, so text that is
 * parsed and formatted again may come back with other letters.
 */
#include "game/puzzle/model/BoardText.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "game/puzzle/model/LevelRules.h"

namespace {

std::string At(int x, int y) { return LevelRules::CellText(x, y); }

// The result is false in every case, so a caller can store the message and fail in one return. A
// null `error` just drops the message.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Splits the text into rows of cells, dropping blanks and empty rows.
bool SplitRows(std::string_view text, std::vector<std::string>& rows, std::string* error) {
  std::string current;
  for (char ch : text) {
    if (ch == ' ' || ch == '\t' || ch == '\r') continue;
    if (ch == '/' || ch == '\n') {
      // Pushing only non-empty rows lets doubled or trailing separators pass. The clear() below is
      // needed because a moved-from string has unspecified content.
      if (!current.empty()) rows.push_back(std::move(current));
      current.clear();
      continue;
    }
    current.push_back(ch);
  }
  if (!current.empty()) rows.push_back(std::move(current));
  if (rows.empty()) return Fail(error, "the board is empty");
  if (rows.size() == 1) {
    // One run of cells: it must make a square by itself.
    const std::string all = rows.front();
    // Rounding finds the nearest side and the product confirms it: 36 cells give 6 and pass, while
    // 35 also round to 6 but fail because 36 is not 35.
    const auto side = static_cast<std::size_t>(std::lround(std::sqrt(static_cast<double>(all.size()))));
    if (side * side != all.size()) {
      return Fail(error, std::to_string(all.size()) + " cells do not make a square board");
    }
    rows.clear();
    for (std::size_t r = 0; r < side; ++r) rows.push_back(all.substr(r * side, side));
    return true;
  }
  // The row count is the side, so each row must have as many cells. Parse relies on this when it
  // indexes rows[y][x] up to side - 1.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].size() != rows.size()) {
      return Fail(error, "row " + std::to_string(r) + " has " + std::to_string(rows[r].size()) +
                             " cells; a board of " + std::to_string(rows.size()) + " rows needs " +
                             std::to_string(rows.size()) + " in every row");
    }
  }
  return true;
}

// Only lower-case 'o' and 'x' are excluded; capital 'O' and 'X' are accepted as cars, though
// Letters does not hand them out.
bool IsCarLetter(char ch) {
  return ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) && ch != 'o' && ch != 'x';
}

}  // namespace

std::optional<CarDataList> BoardText::Parse(std::string_view text, std::string* error) {
  std::vector<std::string> rows;
  if (!SplitRows(text, rows, error)) return std::nullopt;
  const int side = static_cast<int>(rows.size());
  if (side < kMinSide || side > kMaxSide) {
    Fail(error, "a board of side " + std::to_string(side) + " is not supported (" + std::to_string(kMinSide) +
                    " to " + std::to_string(kMaxSide) + ")");
    return std::nullopt;
  }

  // Cells of each letter, in reading order; letters in order of first appearance.
  std::map<char, std::vector<Cell>> cells;
  std::vector<char> order;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const char ch = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      if (ch == '.' || ch == 'o') continue;
      if (ch == 'x') {
        Fail(error, "wall 'x' at " + At(x, y) + ": the game has no walls");
        return std::nullopt;
      }
      if (!IsCarLetter(ch)) {
        Fail(error, std::string("unexpected character '") + ch + "' at " + At(x, y));
        return std::nullopt;
      }
      auto& list = cells[ch];
      // The list is empty only at the letter's first cell, so each letter enters `order` once.
      if (list.empty()) order.push_back(ch);
      list.push_back({x, y});
    }
  }
  if (!cells.count('A')) {
    Fail(error, "no main car 'A'");
    return std::nullopt;
  }
  // Moves the main car to the front and keeps the others in reading order: B, A, C becomes A, B,
  // C.
  std::stable_partition(order.begin(), order.end(), [](char ch) { return ch == 'A'; });

  CarDataList level;
  level.wh = side;
  int nextId2 = 0;
  int nextId3 = 0;
  const Cell exit = LevelRules::ExitCell(side);
  for (char ch : order) {
    const std::vector<Cell>& run = cells[ch];
    const std::string name = std::string("car '") + ch + "'";
    const int size = static_cast<int>(run.size());
    // Reading order puts the cells of a straight run first to last.
    bool horizontal = true;
    // Both flags stay true for a single cell, so it passes the straightness test and is refused by
    // the size test below. One letter used for two separate cars breaks both flags.
    bool vertical = true;
    for (int k = 1; k < size; ++k) {
      horizontal = horizontal && run[k].y == run[0].y && run[k].x == run[0].x + k;
      vertical = vertical && run[k].x == run[0].x && run[k].y == run[0].y + k;
    }
    if (!horizontal && !vertical) {
      Fail(error, name + " is not one straight run of cells (from " + At(run.front().x, run.front().y) + " to " +
                      At(run.back().x, run.back().y) + "); every car needs a letter of its own");
      return std::nullopt;
    }
    if (size < 2 || size > 3) {
      Fail(error, name + " covers " + std::to_string(size) + (size == 1 ? " cell" : " cells") +
                      " from " + At(run.front().x, run.front().y) + "; a car covers 2 or 3 cells");
      return std::nullopt;
    }
    CarData car;
    car.size = size;
    car.dir = static_cast<int>(horizontal ? CarDir::Right : CarDir::Down);
    // The anchor depends on the facing, so car.dir must be set before this call.
    const Cell anchor = LevelRules::AnchorFromTopLeft(run.front(), size, car.dir);
    car.pos = {static_cast<float>(anchor.x), static_cast<float>(anchor.y)};
    if (ch == 'A') {
      if (size != LevelRules::kMainCarSize || !horizontal || run.front().y != exit.y) {
        Fail(error, "the main car 'A' must lie across 2 cells of row " + std::to_string(exit.y) + ", the exit row");
        return std::nullopt;
      }
      car.id = LevelRules::kMainCarId;
    } else if (size == 2) {
      // Ids start at 2 because 1 marks the main car. The counter wraps after seven cars: the
      // seventh gets 2 + 6 = 8 and the eighth gets 2 again.
      car.id = 2 + nextId2++ % 7;
    } else {
      // Id 1 is free to use here, since the main car is recognised by size 2 as well as id. The
      // fifth car of size 3 starts again at 1.
      car.id = 1 + nextId3++ % 4;
    }
    level.list.push_back(car);
  }
  if (error) error->clear();
  return level;
}

std::vector<char> BoardText::Letters(const CarDataList& level) {
  static constexpr std::string_view kLetters = "BCDEFGHIJKLMNPQRSTUVWYZbcdefghijklmnpqrstuvwyz";
  std::vector<char> letters;
  bool mainSeen = false;
  std::size_t next = 0;
  for (const CarData& car : level.list) {
    // Only the first main car becomes 'A'; a second one takes an ordinary letter, so the result
    // still has one entry per car.
    if (!mainSeen && LevelRules::IsMainCar(car)) {
      letters.push_back('A');
      mainSeen = true;
    } else {
      letters.push_back(next < kLetters.size() ? kLetters[next] : '?');
      ++next;
    }
  }
  return letters;
}

std::string BoardText::Format(const CarDataList& level, std::string_view rowSeparator) {
  // The clamp keeps a negative or huge side from reaching the string sizes; a negative side gives
  // an empty text.
  const int side = std::clamp(level.wh, 0, 64);
  std::vector<std::string> grid(static_cast<std::size_t>(side), std::string(static_cast<std::size_t>(side), '.'));
  const std::vector<char> letters = Letters(level);
  for (std::size_t i = 0; i < level.list.size(); ++i) {
    for (const glm::vec2& p : LevelRules::GetCarAllPos(level.list[i])) {
      // Both tests must come before the casts below, which are valid indexes only for whole
      // coordinates inside the grid.
      if (std::floor(p.x) != p.x || std::floor(p.y) != p.y) continue;
      if (p.x < 0 || p.y < 0 || p.x >= static_cast<float>(side) || p.y >= static_cast<float>(side)) continue;
      char& cell = grid[static_cast<std::size_t>(p.y)][static_cast<std::size_t>(p.x)];
      // A third car on the same cell finds '#', not '.', so the mark stays.
      cell = cell == '.' ? letters[i] : '#';
    }
  }
  std::string out;
  for (int y = 0; y < side; ++y) {
    if (y > 0) out += rowSeparator;
    out += grid[static_cast<std::size_t>(y)];
  }
  return out;
}
