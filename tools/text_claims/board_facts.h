// What a position shows at a glance, as a text names it: the pawns on a
// file, passed, isolated and doubled pawns, the material of each side and
// the squares a piece reaches.
#pragma once

#include "chess/position.h"

namespace text_claims {

// A side's pawns on a file (0 = a ... 7 = h).
int PawnsOnFile(const chess::Position& position, bool white, int file);

// The pawn of either side on `square` has no enemy pawn before it on its
// own or a neighbouring file.
bool IsPassedPawn(const chess::Position& position, int square);
// No pawn of its own side on a neighbouring file.
bool IsIsolatedPawn(const chess::Position& position, int square);

// Material in pawns (knight and bishop 3, rook 5, queen 9), kings aside.
int Material(const chess::Position& position, bool white);
// The same without the pawns.
int PieceMaterial(const chess::Position& position, bool white);
// How many pieces of a kind ('Q', 'R', 'B', 'N', 'P') a side has.
int CountOf(const chess::Position& position, bool white, char kind);

// The piece on `from` attacks or defends `to`: its move or capture there
// is not blocked, whatever stands on `to` and whatever pins it.
bool Reaches(const chess::Position& position, int from, int to);

// The piece kind on a square ('K' ... 'P', ' ' for none) and its side.
char KindAt(const chess::Position& position, int square);
bool IsWhiteAt(const chess::Position& position, int square);

} // namespace text_claims
