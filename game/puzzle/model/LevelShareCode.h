#pragma once
// A board written as a short code a player can read out, type and send: "A" + board + check, e.g.
//
//   ..B.../..B.../AAB.../..CCCD/.....D/......   is   A357GC7T2MBB
//
// Every board of side 4, 5 or 6 takes 3 to 19 characters.
//
// Characters: the digits 2-9 and the letters A-Z without I, L, O, U and V, 29 in all, so that no
// two of them are mistaken for each other (0/O, 1/I/L, U/V). Case does not matter, blanks around
// the code are ignored.
//
// The first character is the version of the format ('A'). The last is a check character: with
// the characters' values v (their place in the alphabet) and places i counted from 1 over the
// whole code, the sum of i * v is a multiple of 29. Since 29 is prime and a code is shorter than
// 29 characters, changing any one character, or swapping any two different ones, breaks the sum.
//
// Between them the board is one number written in bijective base 29 (every string of characters
// is exactly one number, so no two codes name one board). The number holds, smallest part first:
//   - the side, 4 to 6 (3 values);
//   - the main car's left column, 0 to side - 3 (side - 2 values; it always lies on the exit row
//     and never already on the exit);
//   - then, for every cell in reading order that no car seen so far covers, one of 5 values:
//     empty, a car of 2 or 3 cells across, a car of 2 or 3 cells down that starts on that cell.
// A level is its cells: the cars' facing and looks are not in the code. A read board gives its
// cars as BoardText::Parse does (the main car first, then in reading order, facing Right or Down,
// looks taken in turn), so a board and its code give the same board text both ways.
//
// Length bound, for any board of side 6 (smaller sides have fewer cells): the number is below the
// product of the radices up to its last nonzero value, which is the last car's cell. The main car
// covers 2 of the 36 cells; c other cars cover at least 2c more, so at most 34 - 2c + c = 34 - c
// cells get a value, and a nonzero one needs c >= 1: the number is below 3 * 4 * 5^33 < 1.4e24,
// about 80.2 bits. Codes of up to 17 characters stand for 29 + 29^2 + ... + 29^17 > 7.5e24
// numbers, so the board takes at most 17 characters and the whole code at most 19.
#include <optional>
#include <string>
#include <string_view>

#include "game/puzzle/model/CarDataList.h"

// What reading a code gives: the board, or the kind of problem and one line saying why.
struct ShareCodeRead {
  enum class Problem {
    None,
    Length,     // shorter than 3 or longer than a code of its version can be
    Character,  // a character that codes do not use
    Check,      // the check character does not match the rest
    Version,    // a first character that names no version this game reads
    Board,      // the code is sound but its board is not a legal one
  };
  std::optional<CarDataList> level;
  Problem problem = Problem::None;
  std::string error;  // one line, empty when the code was read
};

class LevelShareCode {
 public:
  static constexpr std::string_view kAlphabet = "23456789ABCDEFGHJKMNPQRSTWXYZ";
  static constexpr char kVersion = 'A';
  static constexpr int kMinLength = 3;
  // The longest code of the current version (see the bound above) and of any version.
  static constexpr int kMaxLength = 19;
  static constexpr int kMaxAnyVersion = 24;

  // The code of a board, in capitals; empty, with the reason in `error`, when the board is not
  // one a player can start from (LevelCheck::StartProblem). Stored steps are ignored.
  static std::string Encode(const CarDataList& level, std::string* error = nullptr);
  // Reads a code. Never throws; allocates nothing that grows with the input.
  static ShareCodeRead Decode(std::string_view code);
  // The value of a code character (either case), or -1.
  static int ValueOf(char ch);
};
